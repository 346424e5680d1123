#pragma once

#include "dialogs/ProjectGeneralTexts.h"
#include "ui/wx/DlgWizardPane.h"

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <string>

// The General page of a project's properties and of the new-project wizard: name, folder, output
// folder and (web projects) web folder. Without a project the path follows the name and the output
// and web folders follow the path until the user types into them; the wizard shows the web row
// itself (showWebControls).
namespace talvor {

class DlgProjectGeneral : public DlgWizardPane {
public:
    // projectType: the kind of the project shown (2 shows the web row), or -1 without a project.
    DlgProjectGeneral(wxWindow* parent, const std::string& defaultFolder, int projectType);

    void setProjectName(const std::string& name);
    void setProjectPath(const std::string& path);
    void setOutputPath(const std::string& path);
    void setWebPath(const std::string& path);
    // A project's values: written into the edits, nothing follows anything.
    void setAll(const std::string& name, const std::string& path, const std::string& output,
                const std::string& web);
    // The texts as last read from the edits.
    std::string getProjectName() const { return texts_.name(); }
    std::string getProjectPath() const { return texts_.path(); }
    std::string getOutputPath() const { return texts_.output(); }
    std::string getWebPath() const { return texts_.web(); }
    // Reads the edits into the texts.
    void readControls();
    void showWebControls(bool show);
    // Selects the whole path and gives its edit the focus (an invalid path).
    void focusPath();
    // The red line under the rows that says why OK is greyed; empty hides it.
    void setProblem(const std::string& text);
    wxString problem() const { return problem_->GetLabel(); }
    static wxString getTitle();

    wxTextCtrl* nameEdit() const { return name_; }
    wxTextCtrl* pathEdit() const { return path_; }
    wxTextCtrl* outputEdit() const { return output_; }
    wxTextCtrl* webEdit() const { return web_; }
    const ProjectGeneralTexts& texts() const { return texts_; }

private:
    // Writes the followers into their edits without their change notices.
    void writeFollowers();
    void browse(wxTextCtrl* edit);

    ProjectGeneralTexts texts_;
    wxTextCtrl* name_;
    wxTextCtrl* path_;
    wxTextCtrl* output_;
    wxTextCtrl* web_;
    wxStaticText* webLabel_;
    wxButton* webBrowse_;
    wxStaticText* problem_;
};

} // namespace talvor
