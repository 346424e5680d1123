#pragma once

#include "dialogs/PackageCatalog.h"
#include "dialogs/TypeLookup.h"

#include <map>
#include <string>
#include <vector>

namespace talvor {

// The classes of archives and class folders, read once through the class-file reader and found by
// their dotted names; their packages in name order.
class ArchiveTypeLookup : public TypeLookup, public PackageCatalog {
public:
    // Reads every class of a jar or zip archive, or every ".class" below a folder. False with a
    // message when the path cannot be read; classes that fail are skipped and counted.
    bool add(const std::string& path, std::string* error);
    antlr_improved::RefCount<ClassInfo> findClass(const std::string& qualifiedName) override;
    std::vector<std::string> packageNames() override;
    std::vector<CatalogType> typesOf(const std::string& packageName) override;
    std::size_t classCount() const { return classes_.size(); }
    int failedCount() const { return failed_; }

private:
    void readClass(std::istream& in);

    std::map<std::string, antlr_improved::RefCount<ClassInfo>> classes_;
    int failed_ = 0;
};

} // namespace talvor
