/*
 * Judges whether a type can stand as a supertype of a class in a given package, and answers with a
 * sentence for the user, where an empty string means yes. The extend and implement checks look at
 * the kind bits first and then share one helper for sealing, access and the unnamed package;
 * extending goes on to look for a constructor to call. The first test that fails gives the answer,
 * so the order of the tests decides which reason is shown. Nothing is kept between calls: the
 * functions only read the type they are given.
 */
#include "dialogs/SupertypeRules.h"

#include "classpath/AttributeInfo.h"
#include "symbols/ClassInfo.h"
#include "symbols/JavaModifiers.h"
#include "symbols/MethodInfo.h"
#include "symbols/SymbolKinds.h"

#include <algorithm>

namespace talvor {

namespace {

// What both kinds refuse: a sealed type, and one of another package that is not public.
std::string commonReason(const ClassInfo& type, const std::string& newPackage, const std::string& what) {
    const std::string name = "\"" + SupertypeRules::importName(type) + "\"";
    // Sealing refuses the type even to a class of the same package, so it is tested before the
    // packages are compared.
    if (SupertypeRules::isSealed(type))
        return name + " is sealed: only the classes it permits may " + what + " it";
    const std::string package = SupertypeRules::packageName(type);
    // Two classes of the unnamed package both compare as "", so a type there that is not public
    // stays open to a new class there.
    if (!type.getModifiers().test(JavaModifiers::Public) && package != newPackage)
        return name + " is not public: only classes of its own package may " + what + " it";
    // No import names a type of the unnamed package.
    if (package.empty() && !newPackage.empty())
        return name + " is in the unnamed package: only classes of that package may " + what + " it";
    return {};
}

} // namespace

// Turns both separators into dots: java/util/Map$Entry gives java.util.Map.Entry.
std::string SupertypeRules::importName(const ClassInfo& type) {
    std::string name = utf8OrEmpty(type.qualifiedName.toString(false));
    std::replace(name.begin(), name.end(), '/', '.');
    std::replace(name.begin(), name.end(), '$', '.');
    return name;
}

// A type without a package symbol counts as one of the unnamed package.
std::string SupertypeRules::packageName(const ClassInfo& type) {
    const LSymbol* package = type.getPackage();
    return package != nullptr ? utf8OrEmpty(package->name) : std::string();
}

bool SupertypeRules::isSealed(const ClassInfo& type) {
    const ArrayBase& attributes = type.otherAttributes();
    // The null test stands in the loop condition, so a type without further attributes counts as
    // not sealed.
    for (std::int32_t i = 0; !attributes.isNull() && i < attributes.size(); ++i) {
        const auto* attribute = dynamic_cast<const AttributeInfo*>(attributes.at(i).get());
        if (attribute != nullptr && !attribute->name.isNull() &&
            attribute->name.value() == u"PermittedSubclasses")
            return true;
    }
    return false;
}

std::string SupertypeRules::whyNotExtended(const ClassInfo& type, const std::string& newPackage) {
    const std::string name = "\"" + importName(type) + "\"";
    const unsigned kind = type.getKind();
    // Tested before the interface bit, so that a type with both bits set gets the annotation
    // message.
    if ((kind & symbolkind::kAnnotation) != 0)
        return name + " is an annotation type: a class cannot extend it";
    if ((kind & symbolkind::kInterface) != 0)
        return name + " is an interface: a class implements it and cannot extend it";
    if ((kind & symbolkind::kEnum) != 0)
        return name + " is an enum: no class may extend it";
    if (type.getModifiers().test(JavaModifiers::Final))
        return name + " is final: no class may extend it";
    // A subclass's constructor would need an instance of the outer class to call it on.
    if (const auto* outer = dynamic_cast<const ClassInfo*>(type.getParent());
        outer != nullptr && !type.getModifiers().test(JavaModifiers::Static))
        return name + " is an inner class: only code with an instance of \"" + importName(*outer) +
               "\" may extend it";
    // Abstract, with constructors to call, and still only what an enum or a record declaration
    // makes may extend them.
    const std::string qualified = importName(type);
    if (qualified == "java.lang.Enum" || qualified == "java.lang.Record")
        return name + " is extended only by " + (qualified == "java.lang.Enum" ? "enum" : "record") +
               " declarations: no class may extend it";
    if (std::string reason = commonReason(type, newPackage, "extend"); !reason.empty())
        return reason;
    // A subclass's constructor calls one of the superclass's: one it may call must be there.
    bool declared = false;
    // Compared as dotted text, so newPackage must be written with dots, as in org.x.
    const bool samePackage = packageName(type) == newPackage;
    const ArrayBase methods = type.getMethodsArray();
    for (std::int32_t i = 0; !methods.isNull() && i < methods.size(); ++i) {
        const auto* constructor = dynamic_cast<const MethodInfo*>(methods.at(i).get());
        if (constructor == nullptr || !constructor->isConstructor())
            continue;
        declared = true;
        const auto& m = constructor->modifiers;
        // One callable constructor is enough. One without an access word counts only in the same
        // package, while a protected one counts from any package, since a subclass reaches it
        // through super(...).
        if (!m.test(JavaModifiers::Private) &&
            (samePackage || m.test(JavaModifiers::Public) || m.test(JavaModifiers::Protected)))
            return {};
    }
    // With no constructor listed, the type passes: Java gives a class that declares none a default
    // constructor. The reason is given only when constructors were found and none could be called.
    return declared ? name + " has no constructor a subclass in this package may call" : std::string();
}

std::string SupertypeRules::whyNotImplemented(const ClassInfo& type, const std::string& newPackage) {
    const std::string name = "\"" + importName(type) + "\"";
    const unsigned kind = type.getKind();
    if ((kind & symbolkind::kAnnotation) != 0)
        return name + " is an annotation type, not an interface for a class to implement";
    if ((kind & symbolkind::kInterface) == 0)
        return name + " is no known interface";
    return commonReason(type, newPackage, "implement");
}

bool SupertypeRules::usable(const ClassInfo& type, const std::string& newPackage) {
    const bool isInterface = (type.getKind() & symbolkind::kInterface) != 0;
    // An annotation type is refused on either path, whether or not its interface bit is set.
    return (isInterface ? whyNotImplemented(type, newPackage) : whyNotExtended(type, newPackage)).empty();
}

} // namespace talvor
