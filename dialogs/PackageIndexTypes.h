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
    std::vector<std::string> packageNames() override;
    std::vector<CatalogType> typesOf(const std::string& packageName) override;

private:
    PackageManager& index_;
};

} // namespace talvor
