#include "dialogs/ClassTemplateFill.h"

#include "dialogs/JavaNames.h"
#include "dialogs/NewPackagePath.h"
#include "dialogs/SupertypeRules.h"
#include "dialogs/SupertypeStubs.h"
#include "dialogs/TemplateText.h"
#include "dialogs/TypedSupertype.h"
#include "editors/assist/StubGenerator.h"
#include "langservices/GenericMembers.h"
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

// The class name of a typed supertype ("lib.Base" of "lib.Base<String>"); the text itself when it
// is no type.
std::string erasureOf(const std::string& typed) {
    const std::optional<TypedSupertype> type = TypedSupertype::parse(typed);
    return type ? type->name : typed;
}

// A type argument as a type: its class found as a superclass is (the new class's package, then
// java.lang), its own arguments alike. Empty, with the reason, when a class is unknown or the
// arguments do not fit it.
GenericType argumentType(const TypedSupertype& typed, TypeLookup& types, const std::string& packageName,
                         std::string& why) {
    GenericType type;
    const ClassRef cls = findTyped(types, typed.name, packageName);
    if (!cls) {
        why = "\"" + typed.name + "\" is no known class";
        return type;
    }
    const std::size_t parameters = typeParameterNames(*cls).size();
    if (!typed.arguments.empty() && typed.arguments.size() != parameters) {
        why = "\"" + typed.name + "\" takes " + std::to_string(parameters) + " type argument" +
              (parameters == 1 ? "" : "s") + ", not " + std::to_string(typed.arguments.size());
        return type;
    }
    type = GenericType::ofClass(cls);
    type.dimensions = typed.dimensions;
    for (const TypedSupertype& argument : typed.arguments) {
        GenericType inner = argumentType(argument, types, packageName, why);
        if (!inner.known())
            return GenericType();
        type.arguments.push_back(std::move(inner));
    }
    return type;
}

// A supertype the index does not know, as typed, each class name in it by its simple name.
std::string unknownSupertype(const std::string& typed, ImportList& imports) {
    const std::optional<TypedSupertype> type = TypedSupertype::parse(typed);
    return StubGenerator::mapTypeNames(type ? type->text() : typed, [&imports](const std::string& name) {
        return StubGenerator::shortName(name, &imports);
    });
}

// The arguments a typed supertype gives its class; false with the reason when one is unknown or
// their number is not the class's.
bool typedArguments(const std::string& typed, ClassInfo& cls, TypeLookup& types,
                    const std::string& packageName, std::vector<GenericType>& arguments, std::string* error) {
    arguments.clear();
    const std::optional<TypedSupertype> type = TypedSupertype::parse(typed);
    if (!type || type->arguments.empty())
        return true;
    const std::size_t parameters = typeParameterNames(cls).size();
    if (type->arguments.size() != parameters)
        return fail(error, "\"" + type->name + "\" takes " + std::to_string(parameters) + " type argument" +
                               (parameters == 1 ? "" : "s") + ", not " +
                               std::to_string(type->arguments.size()));
    for (const TypedSupertype& argument : type->arguments) {
        std::string why;
        GenericType inner = argumentType(argument, types, packageName, why);
        if (!inner.known())
            return fail(error, why);
        // A type argument is a reference type: an array of any, or a class.
        if (inner.dimensions == 0 && inner.kind != TypeSpec::Reference)
            return fail(error, "\"" + argument.text() + "\" is no class");
        arguments.push_back(std::move(inner));
    }
    return true;
}

} // namespace

bool ClassTemplateFill::check(const ClassSpec& spec, TypeLookup& types, std::string* error) {
    if (!JavaNames::isIdentifier(spec.name))
        return fail(error, "\"" + spec.name + "\" is not a Java identifier");
    if (!spec.packageName.empty() && spec.packageName != NewPackagePath::defaultPackageText() &&
        !JavaNames::isPackageName(spec.packageName))
        return fail(error, "\"" + spec.packageName + "\" is not a package name");
    if (!spec.extendsName.empty() && !TypedSupertype::parse(spec.extendsName))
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
    std::vector<GenericType> arguments;
    for (const std::string& typed : spec.interfaces) {
        const std::string face = erasureOf(typed);
        const ClassRef found = types.findClass(face);
        if (!found)
            if (const std::string unread = SupertypeStubs::unreadMessage(types, {face}); !unread.empty())
                return fail(error, unread);
        if (!found)
            return fail(error, "\"" + face + "\" is no known interface");
        if (const std::string why = SupertypeRules::whyNotImplemented(*found, ownPackage); !why.empty())
            return fail(error, why);
        if (!typedArguments(typed, *found, types, spec.packageName, arguments, error))
            return false;
    }
    if (spec.isInterface || spec.extendsName.empty())
        return true;
    const std::string superName = erasureOf(spec.extendsName);
    if (const ClassRef super = findTyped(types, superName, spec.packageName)) {
        if (const std::string why = SupertypeRules::whyNotExtended(*super, ownPackage); !why.empty())
            return fail(error, why);
        if (!typedArguments(spec.extendsName, *super, types, spec.packageName, arguments, error))
            return false;
    } else {
        // An unknown superclass is the user's to name (it may not exist yet); one that failed to
        // read would silently lose its constructors and abstract methods.
        const std::vector<std::string> names = typedCandidates(superName, spec.packageName);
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
    std::vector<GenericType> arguments;
    for (const std::string& face : spec.interfaces) {
        faces.push_back(types.findClass(erasureOf(face)));
        interfaces.push_back(faces.back().get());
        // Given type arguments name the interface and read its members (check made sure they fit).
        if (faces.back() && typedArguments(face, *faces.back(), types, spec.packageName, arguments, nullptr))
            stubs.give(*faces.back(), arguments);
    }
    const ClassRef super = spec.isInterface || spec.extendsName.empty()
                               ? ClassRef()
                               : findTyped(types, erasureOf(spec.extendsName), spec.packageName);
    if (super && typedArguments(spec.extendsName, *super, types, spec.packageName, arguments, nullptr))
        stubs.give(*super, arguments);
    const auto supertypeList = [&] {
        std::string list;
        for (std::size_t i = 0; i < faces.size(); ++i)
            list += ", " + (faces[i] ? stubs.supertypeText(*faces[i], super.get(), interfaces)
                                     : unknownSupertype(spec.interfaces[i], imports));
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
            extends = " extends " +
                      (super ? stubs.supertypeText(*super) : unknownSupertype(spec.extendsName, imports));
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
