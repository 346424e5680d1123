#include "dialogs/ClassTemplateFill.h"

#include "dialogs/JavaNames.h"
#include "dialogs/NewPackagePath.h"
#include "dialogs/TemplateText.h"
#include "editors/assist/StubGenerator.h"
#include "platform/SingleLock.h"
#include "symbols/ImportDeclaration.h"
#include "symbols/JavaModifiers.h"
#include "symbols/MethodInfo.h"
#include "symbols/SourceFileInfo.h"
#include "symbols/SymbolKinds.h"
#include "symbols/SymbolsDatabase.h"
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

// The names a typed superclass may stand for: a simple one is looked for in the new class's package
// and java.lang too.
std::vector<std::string> typedCandidates(const std::string& typed, const std::string& packageName) {
    std::vector<std::string> names{typed};
    if (typed.find('.') == std::string::npos) {
        if (!packageName.empty())
            names.push_back(packageName + "." + typed);
        names.push_back("java.lang." + typed);
    }
    return names;
}

ClassRef findTyped(TypeLookup& types, const std::string& typed, const std::string& packageName) {
    for (const std::string& name : typedCandidates(typed, packageName))
        if (ClassRef found = types.findClass(name))
            return found;
    return {};
}

// Why a class the new one is made from could not be read: without it the file would lack its
// constructors or stubs, so nothing is written.
std::string unreadMessage(TypeLookup& types, const std::vector<std::string>& names) {
    for (const std::string& name : names)
        if (const std::string why = types.whyUnread(name); !why.empty())
            return "The class " + name + " could not be read (" + why +
                   "); the new class would lack what it takes from it, so nothing was written.";
    return {};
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

// A type as written where the superclass declares it, with each class name written by its simple
// name and imported by the one it stands for there: a class read from source names its types as
// its own imports let it ("File"), a class file by their qualified names. A name that names no
// class (a primitive, a type variable, an unknown class) stays as written.
// The name a single-type import of the context's source file gives the simple name; empty when
// none does.
std::string importedName(const CodeUnit* context, const std::string& simpleName) {
    const SourceFileInfo* file = context != nullptr ? context->getSourceFile() : nullptr;
    if (file == nullptr)
        return {};
    for (const auto& import : file->importDeclarations) {
        if (!import || import->isStatic() || import->isOnDemand() || import->getNameParts().empty())
            continue;
        if (utf8OrEmpty(import->getNameParts().back()) == simpleName)
            return utf8OrEmpty(import->getName());
    }
    return {};
}

std::string writtenType(std::string text, CodeUnit* context, ImportList& imports) {
    // A class file's internal names ("java/io/IOException") as source writes them.
    std::replace(text.begin(), text.end(), '/', '.');
    return StubGenerator::mapTypeNames(text, [context, &imports](std::string name) {
        if (const ClassRef cls =
                resolveQualifiedTypeName(context, QualifiedName(String(name), false), nullptr)) {
            name = nameOf(*cls);
            // A member class is imported by its outer class's name and its own.
            std::replace(name.begin(), name.end(), '$', '.');
        } else if (name.find('.') == std::string::npos) {
            // Not in the index (yet): the file's own import still says what the name stands for.
            if (std::string imported = importedName(context, name); !imported.empty())
                name = std::move(imported);
        }
        return StubGenerator::shortName(name, &imports);
    });
}

// "Type a1, Type a2": the parameters' types as writtenType writes them, named by their position.
std::string writtenParameters(const MethodInfo& method, ImportList& imports) {
    auto* context = const_cast<MethodInfo*>(&method);
    std::string parameters;
    for (int i = 0; i < method.getParameterCount(); ++i) {
        const TypeSpec* type = method.getParameterType(i);
        parameters += (i > 0 ? ", " : "") +
                      (type != nullptr ? writtenType(utf8OrEmpty(type->toSourceString()), context, imports)
                                       : std::string("Object")) +
                      " a" + std::to_string(i + 1);
    }
    return parameters;
}

// A method of an interface read from source: public, its types written as its file names them,
// its body returning the type's default value.
std::string sourceMethodStub(const MethodInfo& method, ImportList& imports) {
    auto* context = const_cast<MethodInfo*>(&method);
    const std::string parameters = writtenParameters(method, imports);
    const std::string result = writtenType(utf8OrEmpty(method.returnType.toSourceString()), context, imports);
    return "\tpublic " + result + " " + utf8OrEmpty(method.name) + "(" + parameters + ") {\n\t\treturn " +
           utf8OrEmpty(TypeSpec::defaultValueText(method.returnType.kind())) + ";\n\t}";
}

// A subclass calls its superclass's public and protected constructors, and those without an access
// word only from the superclass's own package; never a private one.
bool callableFromSubclass(const MethodInfo& constructor, bool samePackage) {
    const auto& m = constructor.modifiers;
    if (m.test(JavaModifiers::Private))
        return false;
    return samePackage || m.test(JavaModifiers::Public) || m.test(JavaModifiers::Protected);
}

// One stub per accessible constructor.
std::string constructorStub(const MethodInfo& constructor, const std::string& className,
                            ImportList& imports) {
    auto* context = const_cast<MethodInfo*>(&constructor);
    std::string text = "\tpublic " + className + "(" + writtenParameters(constructor, imports) + ") ";
    std::string thrown;
    for (const std::string& name : constructor.thrownExceptions())
        thrown += ", " + writtenType(name, context, imports);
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

// A class file marks every abstract method; source carries only the modifiers written, and an
// interface's method without a body that is neither static nor private is abstract all the same.
bool isAbstractMember(const ClassInfo& owner, const MethodInfo& method) {
    if (method.modifiers.test(JavaModifiers::Abstract))
        return true;
    return !owner.fromClassFile && (owner.getKind() & symbolkind::kInterface) != 0 && !method.body &&
           !method.modifiers.test(JavaModifiers::Static) && !method.modifiers.test(JavaModifiers::Private);
}

// The abstract methods of an interface and of all its super-interfaces, depth first; static,
// default and private methods have bodies, and Object's methods are implemented already.
// A super-interface that cannot be read is noted in `unread` (the first one only).
void collectInterfaceMethods(const ClassInfo& face, TypeLookup& types, std::set<std::string>& seenTypes,
                             std::set<std::string>& seenMethods, std::vector<std::string>& pieces,
                             ImportList& imports, std::string& unread) {
    if (!seenTypes.insert(nameOf(face)).second)
        return;
    for (const MethodInfo* method : methodsOf(face)) {
        if (method->isConstructor() || !isAbstractMember(face, *method) ||
            method->modifiers.test(JavaModifiers::Static))
            continue;
        const std::string key = parameterKey(*method);
        if (isObjectMethod(key) || !seenMethods.insert(key).second)
            continue;
        pieces.push_back(face.fromClassFile ? TemplateText::unixLineEnds(StubGenerator::generateMethodSource(
                                                  *method, &imports, false))
                                            : sourceMethodStub(*method, imports));
    }
    for (const QualifiedName& superName : face.interfaceNames) {
        std::string name = utf8OrEmpty(superName.toString(false));
        std::replace(name.begin(), name.end(), '/', '.');
        if (const ClassRef super = types.findClass(name))
            collectInterfaceMethods(*super, types, seenTypes, seenMethods, pieces, imports, unread);
        else if (unread.empty())
            unread = unreadMessage(types, {name});
    }
}

// java.lang and the new class's own package need no import.
std::string importLines(const ImportList& imports, const std::string& ownPackage) {
    std::string lines;
    for (const std::string& name : imports) {
        const std::string package = JavaNames::packagePart(name);
        if (package != "java.lang" && package != ownPackage)
            lines += "import " + name + ";\n";
    }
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
        if (!found)
            if (const std::string unread = unreadMessage(types, {face}); !unread.empty())
                return fail(error, unread);
        if (!found || (found->getKind() & symbolkind::kInterface) == 0)
            return fail(error, "\"" + face + "\" is no known interface");
    }
    if (spec.superclassConstructors && !spec.isInterface && !spec.extendsName.empty() &&
        !findTyped(types, spec.extendsName, spec.packageName)) {
        const std::vector<std::string> names = typedCandidates(spec.extendsName, spec.packageName);
        // An unknown superclass is the user's to name (it may not exist yet); one that failed to
        // read would silently lose its constructors.
        if (const std::string unread = unreadMessage(types, names); !unread.empty())
            return fail(error, unread);
    }
    return true;
}

bool ClassTemplateFill::expand(const std::string& templateText, const ClassSpec& spec, TypeLookup& types,
                               std::string& text, std::string* error) {
    if (!check(spec, types, error))
        return false;
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    const bool unnamed = spec.packageName.empty() || spec.packageName == NewPackagePath::defaultPackageText();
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
            if (const ClassRef super = findTyped(types, spec.extendsName, spec.packageName)) {
                const bool samePackage =
                    JavaNames::packagePart(nameOf(*super)) == (unnamed ? std::string() : spec.packageName);
                for (const MethodInfo* method : methodsOf(*super))
                    if (method->isConstructor() && callableFromSubclass(*method, samePackage))
                        pieces.push_back(constructorStub(*method, spec.name, imports));
            }
        }
        std::string implements;
        std::set<std::string> seenTypes;
        std::set<std::string> seenMethods;
        std::string unread;
        for (const std::string& face : spec.interfaces) {
            implements += ", " + StubGenerator::shortName(face, &imports);
            if (spec.inheritedAbstractMethods)
                if (const ClassRef found = types.findClass(face))
                    collectInterfaceMethods(*found, types, seenTypes, seenMethods, pieces, imports, unread);
        }
        if (!unread.empty())
            return fail(error, unread);
        if (spec.createMain)
            pieces.push_back("\tpublic static void main(String[] args) {\n\t}");
        std::string members;
        for (const std::string& piece : pieces)
            members += "\n\n" + piece;
        TemplateText::replaceAll(result, "[$IMPLEMENTS]",
                                 implements.empty() ? std::string() : " implements " + implements.substr(2));
        TemplateText::replaceAll(result, "[$METHODS]", members.empty() ? std::string() : members.substr(1));
        std::string extends;
        if (!spec.extendsName.empty())
            extends = " extends " + StubGenerator::shortName(spec.extendsName, &imports);
        TemplateText::replaceAll(result, "[$EXTENDS]", extends);
    }
    TemplateText::replaceAll(result, "[$PACKAGE]",
                             unnamed ? std::string() : "package " + spec.packageName + ";\n\n");
    TemplateText::replaceAll(result, "[$IMPORT]",
                             importLines(imports, unnamed ? std::string() : spec.packageName));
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
