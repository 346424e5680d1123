/*
 * Edits the list of a project's source folders. The list control holds the text on show, while
 * entries_ also knows which line is the default entry. The methods that change that entry
 * therefore copy lines() into entries_, work on it there and write the items back with setLines.
 * offerFolders also remembers in offered_ what it last put in, so that it can tell its own lines
 * from the user's.
 */
#include "dialogs/wx/DlgProjectSource.h"

#include "core/PathUtils.h"
#include "core/ResourceStrings.h"
#include "platform/wx/AccessibleName.h"
#include "resources/StringTable.h"
#include "ui/wx/ResourceText.h"

#include <wx/dirdlg.h>

namespace talvor {

DlgProjectSource::DlgProjectSource(wxWindow* parent, std::string defaultFolder, UserPrompter& prompter)
    : ProjectPathListPage(parent, {1040, 1043, 1044, 1045, 1046, 1280}, PathListMode::Sources,
                          std::move(defaultFolder), prompter) {
    setCaption(getTitle());
    // No label stands above the list: it is read by the page's caption.
    AccessibleName::set(*list(), caption());
    setDescription(resourceText(resources::IDS_TO_SPECIFY_THE_SOURCE_PATH));
    setHelpTopic("ProPropSrc.html");
    setLines(entries_.items());
    addButton()->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // An existing project's list has no default entry: the chooser opens in the project's folder.
        const std::string& near =
            entries_.defaultSourceText().empty() ? baseFolder_ : entries_.defaultSourceText();
        // The folder asked for may not be on disk yet, so the chooser starts at the nearest one
        // that is.
        const std::string start = getNearestExistingFolder(near);
        wxDirDialog dialog(this, resourceText(resources::IDS_SELECT_THE_FOLDER), wxString::FromUTF8(start),
                           wxDD_DEFAULT_STYLE | wxDD_NEW_DIR_BUTTON);
        if (dialog.ShowModal() == wxID_OK)
            addFolder(dialog.GetPath().utf8_string());
    });
}

wxString DlgProjectSource::getTitle() {
    return resourceText(resources::IDS_TREE_SOURCE);
}

void DlgProjectSource::setDefaultSourceText(const std::string& value) {
    // Lines edited in the control since the last call are read back first; without this setLines
    // below would undo them.
    entries_.items() = lines();
    entries_.setDefaultSourceText(value);
    setLines(entries_.items());
}

void DlgProjectSource::removePlaceholder() {
    entries_.items() = lines();
    entries_.removePlaceholder();
    setLines(entries_.items());
}

void DlgProjectSource::offerFolders(const std::vector<std::string>& folders, const std::string& searched) {
    const std::vector<std::string> shown = lines();
    entries_.items() = shown;
    const bool onlyDefault = entries_.placeholderIndex().has_value() && shown.size() == 1;
    // Text and order must both match: once {src, test} was offered, a list cut down to src counts
    // as the user's and is left alone.
    if (!onlyDefault && (offered_.empty() || shown != offered_))
        return; // the user's own list
    if (!folders.empty()) {
        offered_ = folders;
        setLines(folders);
        setDescription(
            wxString::FromUTF8(formatResourceString(resources::IDS_SOURCE_FOLDERS_FOUND, {searched})));
        return;
    }
    // Nothing was offered before, so the default entry is still the single line and needs no
    // restoring.
    if (offered_.empty())
        return;
    offered_.clear();
    entries_.restorePlaceholder();
    setLines(entries_.items());
    setDescription(resourceText(resources::IDS_TO_SPECIFY_THE_SOURCE_PATH));
}

bool DlgProjectSource::addFolder(const std::string& folder) {
    // Tested against the lines on show rather than entries_, which can lag behind the control.
    if (SourceListEntries::intersects(folder, lines(), baseFolder_)) {
        prompter().inform(loadResourceString(resources::IDS_ERROR_CANNOT_ADD_THE_FOLDER_33458),
                          PromptIcon::Error);
        return false;
    }
    list()->appendItem(folder);
    return true;
}

} // namespace talvor
