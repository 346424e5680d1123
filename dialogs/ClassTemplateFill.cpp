#include "dialogs/ClassTemplateFill.h"

#include "dialogs/JavaNames.h"
#include "dialogs/NewPackagePath.h"
#include "dialogs/SupertypeRules.h"
#include "dialogs/SupertypeStubs.h"
#include "dialogs/TemplateText.h"
#include "editors/assist/StubGenerator.h"
#include "platform/SingleLock.h"
#include "symbols/SymbolsLockState.h"

#include <algorithm>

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

// java.lang and the new class's own package need no import, unless a class of that package has the
// simple name of java.lang's: there the import says which one is meant.
std::string importLines(const ImportList& imports, const std::string& ownPackage, TypeLookup& types) {
    std::string lines;
    for (const std::string& name : imports) {
        const std::string package = JavaNames::packagePart(name);
        if (package == ownPackage)
            continue;
        if (package == "java.lang") {
            const std::string simple = JavaNames::simpleName(name);
            if (!types.findClass(ownPackage.empty() ? simple : ownPackage + "." + simple))
                continue;
        }
        lines += "import " + name + ";\n";
    }
    return lines.empty() ? lines : lines + "\n";
}

// The new class's own name, as the first entry of the import list: a type of the same simple name is
// then written qualified, as an import of it would not compile (the unnamed package's entry has
// nothing before its dot, and no import line is made of either).
std::string ownEntry(const std::string& ownPackage, const std::string& name) {
    return ownPackage + "." + name;
}

// The new class's package; "" for the unnamed one.
std::string packageOf(const ClassSpec& spec) {
    return spec.packageName == NewPackagePath::defaultPackageText() ? std::string() : spec.packageName;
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
    const std::string ownPackage = packageOf(spec);
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    // javac takes no package named as a class is, nor one below it.
    for (std::size_t dot = 0; dot != std::string::npos && !ownPackage.empty();) {
        dot = ownPackage.find('.', dot + 1);
        const std::string prefix = ownPackage.substr(0, dot);
        if (types.findClass(prefix))
            return fail(error, "The package " + ownPackage + " cannot be made: " + prefix +
                                   " is a class, and a package of its name would clash with it");
    }
    for (const std::string& face : spec.interfaces) {
        const ClassRef found = types.findClass(face);
        if (!found)
            if (const std::string unread = SupertypeStubs::unreadMessage(types, {face}); !unread.empty())
                return fail(error, unread);
        if (!found)
            return fail(error, "\"" + face + "\" is no known interface");
        if (const std::string why = SupertypeRules::whyNotImplemented(*found, ownPackage); !why.empty())
            return fail(error, why);
    }
    if (spec.isInterface || spec.extendsName.empty())
        return true;
    if (const ClassRef super = findTyped(types, spec.extendsName, spec.packageName)) {
        if (const std::string why = SupertypeRules::whyNotExtended(*super, ownPackage); !why.empty())
            return fail(error, why);
    } else {
        // An unknown superclass is the user's to name (it may not exist yet); one that failed to
        // read would silently lose its constructors and abstract methods.
        const std::vector<std::string> names = typedCandidates(spec.extendsName, spec.packageName);
        if (const std::string unread = SupertypeStubs::unreadMessage(types, names); !unread.empty())
            return fail(error, unread);
    }
    return true;
}

bool ClassTemplateFill::expand(const std::string& templateText, const ClassSpec& spec, TypeLookup& types,
                               std::string& text, std::string* error) {
    if (!check(spec, types, error))
        return false;
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    const std::string ownPackage = packageOf(spec);
    std::string result = templateText;
    ImportList imports{ownEntry(ownPackage, spec.name)};
    SupertypeStubs stubs(types, imports, ownPackage, spec.name);
    // The listed interfaces: found (check made sure), held while their members are read.
    std::vector<ClassRef> faces;
    std::vector<ClassInfo*> interfaces;
    for (const std::string& face : spec.interfaces) {
        faces.push_back(types.findClass(face));
        interfaces.push_back(faces.back().get());
    }
    const ClassRef super = spec.isInterface || spec.extendsName.empty()
                               ? ClassRef()
                               : findTyped(types, spec.extendsName, spec.packageName);
    const auto supertypeList = [&] {
        std::string list;
        for (std::size_t i = 0; i < faces.size(); ++i)
            list += ", " + (faces[i] ? stubs.supertypeText(*faces[i], super.get(), interfaces)
                                     : StubGenerator::shortName(spec.interfaces[i], &imports));
        return list.empty() ? list : list.substr(2);
    };
    TemplateText::replaceAll(result, "[$FILEDATE]", spec.fileDate);
    if (spec.isInterface) {
        TemplateText::replaceAll(result, "[$INTERFACENAME]", spec.name);
        const std::string extends = supertypeList();
        TemplateText::replaceAll(result, "[$EXTENDS]",
                                 extends.empty() ? std::string() : " extends " + extends);
    } else {
        TemplateText::replaceAll(result, "[$CLASSNAME]", spec.name);
        std::vector<std::string> pieces;
        if (super) {
            const bool samePackage = JavaNames::packagePart(nameOf(*super)) == ownPackage;
            // Without a constructor the superclass can call with no arguments, the class needs its
            // own: they are written, checked or not.
            if (spec.superclassConstructors || stubs.needsConstructors(*super, samePackage))
                for (std::string& piece : stubs.constructorStubs(*super, spec.name, samePackage))
                    pieces.push_back(std::move(piece));
        }
        const std::string implements = supertypeList();
        if (spec.inheritedAbstractMethods) {
            for (std::string& piece : stubs.abstractMethodStubs(super.get(), interfaces))
                pieces.push_back(std::move(piece));
            if (!stubs.unread().empty())
                return fail(error, stubs.unread());
            if (!spec.isAbstract && !stubs.unimplementable().empty())
                return fail(error, stubs.unimplementable());
        }
        if (spec.createMain)
            pieces.push_back("\tpublic static void main(" +
                             StubGenerator::shortName("java.lang.String", &imports) + "[] args) {\n\t}");
        std::string members;
        for (const std::string& piece : pieces)
            members += "\n\n" + piece;
        TemplateText::replaceAll(result, "[$IMPLEMENTS]",
                                 implements.empty() ? std::string() : " implements " + implements);
        TemplateText::replaceAll(result, "[$METHODS]", members.empty() ? std::string() : members.substr(1));
        std::string extends;
        if (!spec.extendsName.empty())
            extends = " extends " + (super ? stubs.supertypeText(*super)
                                           : StubGenerator::shortName(spec.extendsName, &imports));
        TemplateText::replaceAll(result, "[$EXTENDS]", extends);
    }
    const bool unnamed = ownPackage.empty();
    TemplateText::replaceAll(result, "[$PACKAGE]",
                             unnamed ? std::string() : "package " + spec.packageName + ";\n\n");
    TemplateText::replaceAll(result, "[$IMPORT]", importLines(imports, ownPackage, types));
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
