#pragma once

#include "project/model/AdmFileType.h"

#include <memory>
#include <string>
#include <vector>

// The program's list of file types: which files the project pane shows under its filter and which
// extensions the program registers with the desktop.
namespace talvor {

class AdmFileTypes {
public:
    AdmFileTypes() = default;
    AdmFileTypes(const AdmFileTypes&) = delete;
    AdmFileTypes& operator=(const AdmFileTypes&) = delete;

    const std::vector<std::unique_ptr<AdmFileType>>& types() const { return types_; }
    AdmFileType& addType(std::unique_ptr<AdmFileType> type);
    void clear() { types_.clear(); }

    // The built-in thirteen types, names from the string table.
    void setDefaults();

    // The first type holding the extension as a whole entry of its list ("htm" finds "html;htm",
    // "ml" finds nothing), case included.
    AdmFileType* findByExtension(const std::string& extension) const;
    bool hasExtension(const std::string& extension) const { return findByExtension(extension) != nullptr; }

private:
    std::vector<std::unique_ptr<AdmFileType>> types_;
};

} // namespace talvor
