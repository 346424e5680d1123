#include "dialogs/ClassTemplateFill.h"

#include "dialogs/JavaNames.h"
#include "dialogs/NewPackagePath.h"
#include "dialogs/TemplateText.h"
#include "editors/assist/StubGenerator.h"
#include "platform/SingleLock.h"
#include "symbols/JavaModifiers.h"
#include "symbols/MethodInfo.h"
#include "symbols/SymbolKinds.h"
#include "symbols/SymbolsLockState.h"

#include <algorithm>
#include <set>

namespace talvor {

namespace {

using ImportList = StubGenerator::ImportList;
using ClassRef = antlr_improved::RefCount<ClassInfo>;

std::string nameOf(const ClassInfo& cls) {
    std::string name = utf8OrEmpty(cls.qualifiedName.toString(false));
    std::replace(name.begin(), name.end(), '/', '.');
    return name;
}

// A typed superclass may be simple: then it is looked for in the new class's package and java.lang.
ClassRef findTyped(TypeLookup& types, const std::string& typed, const std::string& packageName) {
    if (ClassRef found = types.findClass(typed))
        return found;
    if (typed.find('.') != std::string::npos)
        return {};
    if (!packageName.empty())
        if (ClassRef found = types.findClass(packageName + "." + typed))
            return found;
    return types.findClass("java.lang." + typed);
}

std::vector<const MethodInfo*> methodsOf(const ClassInfo& cls) {
    std::vector<const MethodInfo*> methods;
    const ArrayBase array = cls.getMethodsArray();
    for (std::int32_t i = 0; i < array.size(); ++i)
        if (const auto* method = dynamic_cast<const MethodInfo*>(array.at(i).get()))
            methods.push_back(method);
    return methods;
}

std::string parameterKey(const MethodInfo& method) {
    std::string key = utf8OrEmpty(method.name) + "(";
    for (int i = 0; i < method.getParameterCount(); ++i) {
        const TypeSpec* type = method.getParameterType(i);
        key += (type != nullptr ? utf8OrEmpty(type->toSourceString()) : std::string("?")) + ",";
    }
    return key + ")";
}

// Object's public methods: every class has them, so an interface's re-declaration needs no stub.
bool isObjectMethod(const std::string& key) {
    return key == "equals(java.lang.Object,)" || key == "hashCode()" || key == "toString()";
}

void addImport(const std::string& qualified, ImportList& imports) {
    StubGenerator::shortName(qualified, &imports);
}

// One stub per accessible constructor: a private one cannot be called from the subclass.
std::string constructorStub(const MethodInfo& constructor, const std::string& className,
                            ImportList& imports) {
    std::string text =
        "\tpublic " + className + "(" + StubGenerator::generateParameterList(constructor, &imports) + ") ";
    std::string thrown;
    for (std::string name : constructor.thrownExceptions()) {
        std::replace(name.begin(), name.end(), '/', '.');
        thrown += ", " + StubGenerator::shortName(name, &imports);
    }
    if (!thrown.empty())
        text += "throws " + thrown.substr(2) + " ";
    text += "{\n";
    const int count = constructor.getParameterCount();
    if (count > 0) {
        text += "\t\tsuper(";
        for (int i = 0; i < count; ++i)
            text += (i > 0 ? ", a" : "a") + std::to_string(i + 1);
        text += ");";
    }
    return text + "\n\t}";
}

// The abstract methods of an interface and of all its super-interfaces, depth first; static,
// default and private methods have bodies, and Object's methods are implemented already.
void collectInterfaceMethods(const ClassInfo& face, TypeLookup& types, std::set<std::string>& seenTypes,
                             std::set<std::string>& seenMethods, std::vector<std::string>& pieces,
                             ImportList& imports) {
    if (!seenTypes.insert(nameOf(face)).second)
        return;
    for (const MethodInfo* method : methodsOf(face)) {
        if (method->isConstructor() || !method->modifiers.test(JavaModifiers::Abstract) ||
            method->modifiers.test(JavaModifiers::Static))
            continue;
        const std::string key = parameterKey(*method);
        if (isObjectMethod(key) || !seenMethods.insert(key).second)
            continue;
        pieces.push_back(
            TemplateText::unixLineEnds(StubGenerator::generateMethodSource(*method, &imports, false)));
    }
    for (const QualifiedName& superName : face.interfaceNames) {
        std::string name = utf8OrEmpty(superName.toString(false));
        std::replace(name.begin(), name.end(), '/', '.');
        if (const ClassRef super = types.findClass(name))
            collectInterfaceMethods(*super, types, seenTypes, seenMethods, pieces, imports);
    }
}

std::string importLines(const ImportList& imports) {
    std::string lines;
    for (const std::string& name : imports)
        if (JavaNames::packagePart(name) != "java.lang")
            lines += "import " + name + ";\n";
    return lines.empty() ? lines : lines + "\n";
}

bool fail(std::string* error, const std::string& message) {
    if (error != nullptr)
        *error = message;
    return false;
}

} // namespace

bool ClassTemplateFill::check(const ClassSpec& spec, TypeLookup& types, std::string* error) {
    if (!JavaNames::isIdentifier(spec.name))
        return fail(error, "\"" + spec.name + "\" is not a Java identifier");
    if (!spec.packageName.empty() && spec.packageName != NewPackagePath::defaultPackageText() &&
        !JavaNames::isPackageName(spec.packageName))
        return fail(error, "\"" + spec.packageName + "\" is not a package name");
    if (!spec.extendsName.empty() && !JavaNames::isQualifiedName(spec.extendsName))
        return fail(error, "\"" + spec.extendsName + "\" is not a type name");
    if (spec.isAbstract && spec.isFinal)
        return fail(error, "a class cannot be both abstract and final");
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    for (const std::string& face : spec.interfaces) {
        const ClassRef found = types.findClass(face);
        if (!found || (found->getKind() & symbolkind::kInterface) == 0)
            return fail(error, "\"" + face + "\" is no known interface");
    }
    return true;
}

bool ClassTemplateFill::expand(const std::string& templateText, const ClassSpec& spec, TypeLookup& types,
                               std::string& text, std::string* error) {
    if (!check(spec, types, error))
        return false;
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    std::string result = templateText;
    ImportList imports;
    TemplateText::replaceAll(result, "[$FILEDATE]", spec.fileDate);
    if (spec.isInterface) {
        TemplateText::replaceAll(result, "[$INTERFACENAME]", spec.name);
        std::string extends;
        for (const std::string& face : spec.interfaces)
            extends += ", " + StubGenerator::shortName(face, &imports);
        TemplateText::replaceAll(result, "[$EXTENDS]",
                                 extends.empty() ? std::string() : " extends " + extends.substr(2));
    } else {
        TemplateText::replaceAll(result, "[$CLASSNAME]", spec.name);
        std::vector<std::string> pieces;
        if (spec.superclassConstructors && !spec.extendsName.empty()) {
            if (const ClassRef super = findTyped(types, spec.extendsName, spec.packageName))
                for (const MethodInfo* method : methodsOf(*super))
                    if (method->isConstructor() && !method->modifiers.test(JavaModifiers::Private))
                        pieces.push_back(constructorStub(*method, spec.name, imports));
        }
        std::string implements;
        std::set<std::string> seenTypes;
        std::set<std::string> seenMethods;
        for (const std::string& face : spec.interfaces) {
            implements += ", " + StubGenerator::shortName(face, &imports);
            if (spec.inheritedAbstractMethods)
                if (const ClassRef found = types.findClass(face))
                    collectInterfaceMethods(*found, types, seenTypes, seenMethods, pieces, imports);
        }
        if (spec.createMain)
            pieces.push_back("\tpublic static void main(String[] args) {\n\t}");
        std::string members;
        for (const std::string& piece : pieces)
            members += "\n\n" + piece;
        TemplateText::replaceAll(result, "[$IMPLEMENTS]",
                                 implements.empty() ? std::string() : " implements " + implements.substr(2));
        TemplateText::replaceAll(result, "[$METHODS]", members.empty() ? std::string() : members.substr(1));
        std::string extends;
        if (!spec.extendsName.empty()) {
            extends = " extends " + JavaNames::simpleName(spec.extendsName);
            addImport(spec.extendsName, imports);
        }
        TemplateText::replaceAll(result, "[$EXTENDS]", extends);
    }
    const bool unnamed = spec.packageName.empty() || spec.packageName == NewPackagePath::defaultPackageText();
    TemplateText::replaceAll(result, "[$PACKAGE]",
                             unnamed ? std::string() : "package " + spec.packageName + ";\n\n");
    TemplateText::replaceAll(result, "[$IMPORT]", importLines(imports));
    std::string modifiers = spec.isPublic ? "public " : "";
    if (!spec.isInterface) {
        modifiers += spec.isAbstract ? "abstract " : "";
        modifiers += spec.isFinal ? "final " : "";
    }
    TemplateText::replaceAll(result, "[$MODIFIERS]", modifiers);
    text = std::move(result);
    return true;
}

std::string ClassTemplateFill::fileDateNow() {
    return TemplateText::dateNow();
}

} // namespace talvor
