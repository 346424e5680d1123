#pragma once

#include <string>
#include <vector>

namespace talvor {

// A top-level type of a package as the package trees list it.
struct CatalogType {
    std::string simpleName;
    // Dotted; the simple name for the unnamed package.
    std::string qualifiedName;
    bool isInterface = false;
    // A new class may name it as its supertype: implement the interface or extend the class (what is
    // final, sealed, an enum or an annotation type is not, nor what it could not see, nor a class whose
    // constructors or abstract methods it could not reach). A public type is judged from another
    // package, one that is not public from its own.
    bool usable = true;
};

// What the package browser and the interface page show: the packages of a project's package index
// and, when a package is first opened, its top-level types. The program serves it from the package
// index, the tools and tests from archives.
class PackageCatalog {
public:
    virtual ~PackageCatalog() = default;
    // Dotted package names in the index's order; "" is the unnamed package.
    virtual std::vector<std::string> packageNames() = 0;
    // The package's top-level types (nested ones are left out, and so is a class that cannot be
    // read), in the index's order.
    virtual std::vector<CatalogType> typesOf(const std::string& packageName) = 0;
};

} // namespace talvor
