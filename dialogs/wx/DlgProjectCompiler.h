#pragma once

#include "ui/wx/DlgWizardPane.h"
#include "ui/wx/ZemitComboBox.h"

#include <wx/button.h>
#include <wx/textctrl.h>

#include <functional>
#include <vector>

// The JDK page: the JDK profiles of the registry (the project's own selected, else the default),
// the chosen one's summary, the javac command it would run for the project, and Profiles, which
// opens the JDK profiles dialog and lists the profiles again when it ends with OK.
namespace talvor {

class AdmCompiler;
class AdmProject;
class ProfileRegistry;

class DlgProjectCompiler : public DlgWizardPane {
public:
    // assigned: the project's profile; nullptr without a project or when none is assigned.
    DlgProjectCompiler(wxWindow* parent, ProfileRegistry& profiles, AdmCompiler* assigned);

    void fillProfiles();
    void showProfileSummary();
    AdmCompiler* selectedProfile() const;
    // The project the compile preview is built for; nullptr: no preview.
    void setPreviewProject(const AdmProject* project);
    // Opens the JDK profiles dialog; true when it ended with OK. Without one, Profiles is disabled.
    void setProfilesCommand(std::function<bool(wxWindow*)> command);
    static wxString getTitle();

    ZemitComboBox* combo() const { return combo_; }
    wxTextCtrl* summary() const { return summary_; }
    wxTextCtrl* preview() const { return preview_; }
    wxButton* profilesButton() const { return profilesButton_; }

private:
    void showPreview();

    ProfileRegistry& profiles_;
    AdmCompiler* assigned_;
    const AdmProject* previewProject_ = nullptr;
    std::vector<AdmCompiler*> items_;
    ZemitComboBox* combo_;
    wxTextCtrl* summary_;
    wxTextCtrl* preview_;
    wxButton* profilesButton_;
    std::function<bool(wxWindow*)> profilesCommand_;
};

} // namespace talvor
