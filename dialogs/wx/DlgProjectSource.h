#pragma once

#include "dialogs/SourceListEntries.h"
#include "dialogs/wx/ProjectPathListPage.h"

// The Source page: the project's source folders, relative to the project folder where they lie in
// it. A new project's list starts with a placeholder for its default source folder.
namespace talvor {

class DlgProjectSource : public ProjectPathListPage {
public:
    DlgProjectSource(wxWindow* parent, std::string defaultFolder, UserPrompter& prompter);

    // Keeps the text and puts it in the placeholder's place (still the placeholder).
    void setDefaultSourceText(const std::string& text);
    void removePlaceholder();
    // Add's check and append: refused (and told) when the folder meets a listed one.
    bool addFolder(const std::string& folder);
    // A new project over a tree that is there: the folders that hold its packages stand in the list
    // in place of the default entry, and the page says so; none found, the default entry comes back.
    // Only while the list holds what was offered (the default entry, or folders offered before).
    void offerFolders(const std::vector<std::string>& folders, const std::string& searched);
    // The folder relative entries are taken against: the project's folder.
    void setBaseFolder(std::string folder) {
        list()->setBaseFolder(folder);
        baseFolder_ = std::move(folder);
    }
    static wxString getTitle();

private:
    SourceListEntries entries_;
    std::string baseFolder_;
    std::vector<std::string> offered_;
};

} // namespace talvor
