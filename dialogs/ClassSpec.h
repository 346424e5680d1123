#pragma once

#include <string>
#include <vector>

namespace talvor {

// What the user chose on the class wizard's pages.
struct ClassSpec {
    bool isInterface = false;
    // The simple name of the new type.
    std::string name;
    // Dotted; empty or the default package's text for the unnamed package.
    std::string packageName;
    // Class: the superclass as typed, simple or qualified.
    std::string extendsName;
    // Class: the checked interfaces; interface: the listed super-interfaces. Qualified names.
    std::vector<std::string> interfaces;
    bool isPublic = true;
    bool isAbstract = false;
    bool isFinal = false;
    bool createMain = false;
    bool superclassConstructors = false;
    bool inheritedAbstractMethods = true;
    // The creation time as the header comment shows it.
    std::string fileDate;
};

} // namespace talvor
