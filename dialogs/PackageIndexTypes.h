#pragma once

#include "dialogs/PackageCatalog.h"
#include "dialogs/TypeLookup.h"

namespace talvor {

class PackageManager;

// The class wizard's types and packages as a project's package index knows them: its own packages
// and the core ones, classes read from their class files (or parsed sources) on first use.
class PackageIndexTypes : public TypeLookup, public PackageCatalog {
public:
    explicit PackageIndexTypes(PackageManager& index) : index_(index) {}

    antlr_improved::RefCount<ClassInfo> findClass(const std::string& qualifiedName) override;
    std::string whyUnread(const std::string& qualifiedName) override;
    std::vector<std::string> packageNames() override;
    std::vector<CatalogType> typesOf(const std::string& packageName) override;
    // The top-level class-file names of the index's own packages (the core packages left out), as
    // "package.Name" or "Name" in the unnamed package, in the index's order. Reads no class file.
    std::vector<std::string> ownClassNames();

private:
    PackageManager& index_;
};

} // namespace talvor
