#pragma once

#include <string>

namespace talvor {

class ClassInfo;

// Which types a new class may name as its superclass or among its interfaces, and why not: what
// javac refuses (a final, sealed or enum class, an interface to extend, a class to implement, a type
// of another package that is not public) and annotation types, which no class is written to
// implement.
class SupertypeRules {
public:
    // Empty when a class of package `newPackage` ("" for the unnamed one) may extend `type`; else
    // the reason, naming the type.
    static std::string whyNotExtended(const ClassInfo& type, const std::string& newPackage);
    // The same for a class implementing, or an interface extending, `type`.
    static std::string whyNotImplemented(const ClassInfo& type, const std::string& newPackage);
    // Whether a class of `newPackage` may name it as a supertype of its kind (an interface to
    // implement, or a class to extend).
    static bool usable(const ClassInfo& type, const std::string& newPackage);
    // A class file with a PermittedSubclasses attribute: only the classes it names extend it.
    static bool isSealed(const ClassInfo& type);
    // The dotted name the type is imported by ("java.util.Map.Entry" for a member type).
    static std::string importName(const ClassInfo& type);
    // Its package's dotted name, "" for the unnamed one.
    static std::string packageName(const ClassInfo& type);
};

} // namespace talvor
