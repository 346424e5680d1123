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
    static wxString getTitle();

private:
    SourceListEntries entries_;
};

} // namespace talvor
