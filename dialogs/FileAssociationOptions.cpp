/*
 * Edits the list of file types and their desktop associations as a table of plain rows.
 * fromTypes() and restoreDefaults() fill the rows, the setters change them, and appendTo() writes
 * names and extensions as XML. applyTo() rebuilds the live list from the rows, changes the
 * desktop, and then reads back the real state where the result may differ from what was asked.
 * Each row keeps both the wanted state and the state last shown, which is how a fresh check is
 * told from an old one.
 */
#include "dialogs/FileAssociationOptions.h"

#include "core/ResourceStrings.h"
#include "resources/StringTable.h"

#include <algorithm>

namespace talvor {

FileAssociationOptions::FileAssociationOptions(AdmFileTypes& liveTypes, DesktopIntegration& desktop)
    : liveTypes_(liveTypes), desktop_(desktop) {}

// Each row is built from a temporary copy of the type and holds its own strings, so it stays valid
// when the source list is cleared or destroyed. Both states start equal, meaning the user has
// changed nothing yet.
void FileAssociationOptions::fillFrom(const AdmFileTypes& types) {
    rows_.clear();
    for (const auto& type : types.types()) {
        AdmFileType copy(type->getName(), type->getExtensions());
        const int state = copy.getAssociationState(desktop_);
        rows_.push_back({copy.getName(), copy.getExtensions(), state, copy.isProductType(), state});
    }
    // A stable sort keeps types of equal name in the order of their list.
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

// A bad index or a state outside 0 to 2 is ignored without notice.
void FileAssociationOptions::setState(std::size_t row, int state) {
    if (row < rows_.size() && state >= 0 && state <= 2)
        rows_[row].state = state;
}

// Association states are not written; they are read from the desktop whenever the rows are filled.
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
    // The old types are destroyed or dropped here, so the new ones are built from the rows alone.
    // From now on types[i] belongs to rows_[i], and the loops below rely on that shared index.
    liveTypes_.clear();
    std::vector<AdmFileType*> types;
    for (FileAssociationRow& row : rows_) {
        AdmFileType& type = liveTypes_.addType(std::make_unique<AdmFileType>(row.name, row.extensions));
        type.parseExtensions();
        types.push_back(&type);
    }
    // Cleared rows first, then checked ones: where two rows share a type of the desktop (XML File
    // and XML Schema Definition both hold application/xml), the checked one is associated whatever
    // the order of the rows.
    std::vector<bool> failed(rows_.size(), false);
    // Rows in state 2 match neither this loop nor the next, so a partial association is left
    // alone.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].state == 0 && !types[i]->unassociateAll(desktop_)) {
            failed[i] = true;
            failures_.push_back(
                formatResourceString(resources::IDS_ASSOCIATION_NOT_CHANGED, {rows_[i].name, ""}));
        }
    }
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        std::string reason;
        if (rows_[i].state == 1 && !types[i]->associateAll(desktop_, &reason)) {
            failed[i] = true;
            failures_.push_back(
                formatResourceString(resources::IDS_ASSOCIATION_NOT_CHANGED, {rows_[i].name, reason}));
        }
    }
    // The rows as the user left them, before the real states replace the cleared ones.
    std::vector<int> asked;
    for (const FileAssociationRow& row : rows_)
        asked.push_back(row.state);
    // Only a row the user checked now: one checked before says nothing new at every OK.
    const auto checkedRowOfType = [&](const std::string& type) -> const FileAssociationRow* {
        // shownState still holds the state from before this apply, so a row that was at 1 already
        // is passed over.
        for (std::size_t j = 0; j < rows_.size(); ++j) {
            const std::vector<std::string>& extensions = types[j]->getExtensionList();
            if (asked[j] == 1 && rows_[j].shownState != 1 &&
                std::any_of(extensions.begin(), extensions.end(),
                            [&](const std::string& e) { return desktop_.fileTypeOf(e) == type; }))
                return &rows_[j];
        }
        return nullptr;
    };
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        FileAssociationRow& row = rows_[i];
        // A checked row that succeeded keeps 1 and an untouched mixed row keeps 2; the others take
        // the state the desktop reports.
        if (failed[i] || asked[i] == 0)
            row.state = types[i]->getAssociationState(desktop_);
        // Failed rows have their message already; what remains are rows cleared without an error
        // that still show an association.
        if (failed[i] || asked[i] != 0 || row.state == 0)
            continue;
        // Cleared, yet associated through the type it shares with a checked row: the user hears why.
        for (const std::string& extension : types[i]->getExtensionList()) {
            // An extension without a desktop type gives an empty name, which must not count as a
            // type shared with another such extension.
            const std::string shared = desktop_.fileTypeOf(extension);
            const FileAssociationRow* checked = shared.empty() ? nullptr : checkedRowOfType(shared);
            if (checked != nullptr) {
                failures_.push_back(formatResourceString(resources::IDS_ASSOCIATION_SHARED_TYPE,
                                                         {row.name, shared, checked->name}));
                // One message per row is enough, even when several of its extensions share a type.
                break;
            }
        }
    }
    // This has to come last, as the search above needs the old shownState; the next apply then
    // compares with what the page shows now.
    for (FileAssociationRow& row : rows_)
        row.shownState = row.state;
    return kOptionsChangeFileTypes;
}

// The built-in list is local and its rows are copies, so the live list stays as it is until
// applyTo().
void FileAssociationOptions::restoreDefaults() {
    AdmFileTypes builtIn;
    builtIn.setDefaults();
    fillFrom(builtIn);
}

} // namespace talvor
