#include "dialogs/FileAssociationOptions.h"

#include "core/ResourceStrings.h"
#include "resources/StringTable.h"

#include <algorithm>

namespace talvor {

FileAssociationOptions::FileAssociationOptions(AdmFileTypes& liveTypes, DesktopIntegration& desktop)
    : liveTypes_(liveTypes), desktop_(desktop) {}

void FileAssociationOptions::fillFrom(const AdmFileTypes& types) {
    rows_.clear();
    for (const auto& type : types.types()) {
        AdmFileType copy(type->getName(), type->getExtensions());
        rows_.push_back(
            {copy.getName(), copy.getExtensions(), copy.getAssociationState(desktop_), copy.isProductType()});
    }
    std::stable_sort(
        rows_.begin(), rows_.end(),
        [](const FileAssociationRow& a, const FileAssociationRow& b) { return a.name < b.name; });
}

void FileAssociationOptions::fromTypes() {
    fillFrom(liveTypes_);
}

bool FileAssociationOptions::setExtensions(std::size_t row, const std::string& extensions) {
    if (row >= rows_.size() || rows_[row].readOnly)
        return false;
    rows_[row].extensions = extensions;
    return true;
}

void FileAssociationOptions::setState(std::size_t row, int state) {
    if (row < rows_.size() && state >= 0 && state <= 2)
        rows_[row].state = state;
}

void FileAssociationOptions::appendTo(TiXmlElement& options) const {
    TiXmlElement fileTypes("FileTypes");
    for (const FileAssociationRow& row : rows_) {
        TiXmlElement element("FileType");
        element.SetAttribute("name", row.name);
        element.SetAttribute("extensions", row.extensions);
        fileTypes.InsertEndChild(element);
    }
    options.InsertEndChild(fileTypes);
}

unsigned FileAssociationOptions::applyTo(CGlobalSetting&) {
    failures_.clear();
    liveTypes_.clear();
    for (FileAssociationRow& row : rows_) {
        AdmFileType& type = liveTypes_.addType(std::make_unique<AdmFileType>(row.name, row.extensions));
        type.parseExtensions();
        std::string reason;
        bool done = true;
        if (row.state == 1)
            done = type.associateAll(desktop_, &reason);
        else if (row.state == 0)
            done = type.unassociateAll(desktop_);
        if (!done) {
            row.state = type.getAssociationState(desktop_);
            failures_.push_back(
                formatResourceString(resources::IDS_ASSOCIATION_NOT_CHANGED, {row.name, reason}));
        }
    }
    return kOptionsChangeFileTypes;
}

void FileAssociationOptions::restoreDefaults() {
    AdmFileTypes builtIn;
    builtIn.setDefaults();
    fillFrom(builtIn);
}

} // namespace talvor
