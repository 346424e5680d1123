#pragma once

#include "ui/wx/DlgWizardPane.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <string>

// The New Project wizard's second page until the project property pages take its place: the
// project's name, its folder (following the name until the user edits it) and, for a web
// application only, its web folder.
namespace talvor {

class DlgProjectBasics : public DlgWizardPane {
public:
    DlgProjectBasics(wxWindow* parent, std::string defaultFolder);

    std::string name() const;
    std::string folder() const;
    std::string webFolder() const;
    void showWebControls(bool shown);
    // Empty when the name may be used, else the reason.
    std::string problem() const;

    wxTextCtrl* nameEdit() const { return name_; }
    wxTextCtrl* folderEdit() const { return folder_; }
    wxTextCtrl* webEdit() const { return web_; }
    wxStaticText* webLabel() const { return webLabel_; }
    wxStaticText* problemText() const { return problem_; }

private:
    std::string defaultFolder_;
    wxTextCtrl* name_;
    wxTextCtrl* folder_;
    wxStaticText* webLabel_;
    wxTextCtrl* web_;
    wxStaticText* problem_;
    bool folderEdited_ = false;
};

} // namespace talvor
