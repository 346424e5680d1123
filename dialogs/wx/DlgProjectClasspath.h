#pragma once

#include "dialogs/wx/ProjectPathListPage.h"

#include <vector>

// The Classpath page: the project's own class-path folders and archives.
namespace talvor {

class DlgProjectClasspath : public ProjectPathListPage {
public:
    DlgProjectClasspath(wxWindow* parent, std::string defaultFolder, UserPrompter& prompter);

    // Add Archive's result: existing files are appended, each missing one is told by name.
    void addArchives(const std::vector<std::string>& paths);
    static wxString getTitle();
};

} // namespace talvor
