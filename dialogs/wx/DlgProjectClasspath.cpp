/*
 * Sets up the shared path-list page for class-path entries. Add takes one path from a dialog that
 * shows folders and files, while Add Archive takes several files at once and passes them through
 * addArchives(), which checks each before it reaches the list.
 */
#include "dialogs/wx/DlgProjectClasspath.h"

#include "core/FileUtils.h"
#include "core/PathUtils.h"
#include "core/ResourceStrings.h"
#include "platform/wx/AccessibleName.h"
#include "resources/StringTable.h"
#include "ui/wx/ChosenPaths.h"
#include "ui/wx/FolderOrFileDialog.h"
#include "ui/wx/ResourceText.h"

#include <wx/filedlg.h>

namespace talvor {

// defaultFolder is moved into the base here and must not be read afterwards. The handlers below
// write this->defaultFolder() and this->prompter() to reach the base's accessors, which the
// parameters of the same names hide.
DlgProjectClasspath::DlgProjectClasspath(wxWindow* parent, std::string defaultFolder, UserPrompter& prompter)
    : ProjectPathListPage(parent, {1047, 1048, 1049, 1050, 1051, 1282}, PathListMode::Classpath,
                          std::move(defaultFolder), prompter) {
    setCaption(getTitle());
    // The list is read by the page it fills.
    AccessibleName::set(*list(), getTitle());
    setDescription(resourceText(resources::IDS_TO_SPECIFY_THE_ADDITIONAL_CLASS));
    setHelpTopic("ProPropClass.html");
    auto* archive = new wxButton(this, 1034, "Add Archive");
    placeButton(archive, 1);
    // A class-path entry is a folder or an archive: the dialog shows both.
    addButton()->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        FolderOrFileDialog dialog(this, resourceText(resources::IDS_SELECT_THE_FOLDER),
                                  getNearestExistingFolder(this->defaultFolder()), &this->prompter());
        if (dialog.ShowModal() == wxID_OK)
            list()->appendItem(dialog.path());
    });
    archive->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        wxFileDialog dialog(this, resourceText(resources::IDS_SELECT_THE_ARCHIVE),
                            wxString::FromUTF8(this->defaultFolder()), wxString(),
                            "Archive Files(*.jar;*.zip)|*.jar;*.zip",
                            wxFD_OPEN | wxFD_MULTIPLE | wxFD_FILE_MUST_EXIST);
        // Cancel leaves the list as it was.
        if (dialog.ShowModal() != wxID_OK)
            return;
        addArchives(chosenPaths(dialog));
    });
}

wxString DlgProjectClasspath::getTitle() {
    return resourceText(resources::IDS_TREE_CLASSPATH);
}

// Each path is judged alone, so one failure does not stop the rest: of a.jar, gone.jar and b.jar,
// the first and last are appended and gone.jar is reported.
void DlgProjectClasspath::addArchives(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        // A folder is refused here even if its name ends in .jar, and gets the same message as a
        // missing file.
        if (fileExists(path) && !isDirectory(path))
            list()->appendItem(path);
        else
            prompter().inform(formatResourceString(resources::IDS_ARCHIVE_NOT_FOUND, {path}),
                              PromptIcon::Error);
    }
}

} // namespace talvor
