#pragma once

#include "ui/wx/DlgWizardPane.h"
#include "ui/wx/ZemitComboBox.h"

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <functional>
#include <string>
#include <vector>

// The Web Server page of web projects: a server profile of the registry, or an external server
// known by its address.
namespace talvor {

class AdmServer;
class ProfileRegistry;

class DlgProjectWebServer : public DlgWizardPane {
public:
    // assigned: the project's server profile (nullptr: none); external: it uses the external server.
    DlgProjectWebServer(wxWindow* parent, ProfileRegistry& profiles, AdmServer* assigned, bool external,
                        const std::string& externalServerPath);

    void fillProfiles();
    void showProfileSummary();
    // Enables the profile's controls or the external address's, by the radio checked.
    void updateServerChoice();
    AdmServer* selectedProfile() const;
    bool usesExternalServer() const { return external_->GetValue(); }
    std::string getExternalServerPath() const { return address_->GetValue().utf8_string(); }
    void setProfilesCommand(std::function<bool(wxWindow*)> command);
    static wxString getTitle();

    wxRadioButton* profileRadio() const { return profile_; }
    wxRadioButton* externalRadio() const { return external_; }
    ZemitComboBox* combo() const { return combo_; }
    wxTextCtrl* summary() const { return summary_; }
    wxTextCtrl* addressEdit() const { return address_; }

private:
    ProfileRegistry& profiles_;
    AdmServer* assigned_;
    std::vector<AdmServer*> items_;
    wxRadioButton* profile_;
    wxRadioButton* external_;
    ZemitComboBox* combo_;
    wxTextCtrl* summary_;
    wxButton* profilesButton_;
    wxStaticText* addressLabel_;
    wxTextCtrl* address_;
    wxStaticText* example_;
    std::function<bool(wxWindow*)> profilesCommand_;
};

} // namespace talvor
