#pragma once

#include "dialogs/ProfileForms.h"
#include "dialogs/wx/ClasspathPage.h"
#include "project/settings/ProfileRegistry.h"
#include "ui/wx/DlgWizard3.h"

#include <wx/textctrl.h>

// The editor of one web-server profile: General (name, home, the start and stop commands, the port;
// a Tomcat profile also its instance folder, a GlassFish profile its domain and administrator, the
// password masked) and Class Path. A bundled profile is shown read-only. OK checks everything before
// the profile changes.
namespace talvor {

class UserPrompter;

class DlgServerProfile : public DlgWizard3 {
public:
    // profile: the profile to edit, or a new one not yet in the registry's list.
    DlgServerProfile(wxWindow* parent, const ProfileRegistry& registry, AdmServer& profile,
                     UserPrompter& prompter, const std::string& defaultFolder);

    ServerProfileForm form() const;
    bool OnOK();

    wxTextCtrl* nameEdit() const { return name_; }
    wxTextCtrl* homeEdit() const { return home_; }
    wxTextCtrl* startupEdit() const { return startup_; }
    wxTextCtrl* shutdownEdit() const { return shutdown_; }
    wxTextCtrl* portEdit() const { return port_; }
    wxTextCtrl* domainEdit() const { return domain_; }
    wxTextCtrl* userEdit() const { return user_; }
    wxTextCtrl* passwordEdit() const { return password_; }
    // Tomcat only; nullptr for other kinds.
    wxTextCtrl* instanceEdit() const { return instance_; }
    ClasspathPage* classpathPage() const { return classpath_; }

private:
    // The title names the field the chosen program goes into.
    void browseScript(wxTextCtrl* edit, const wxString& title);

    const ProfileRegistry& registry_;
    AdmServer& profile_;
    UserPrompter& prompter_;
    bool inList_;
    wxTextCtrl* name_;
    wxTextCtrl* home_;
    wxTextCtrl* startup_;
    wxTextCtrl* shutdown_;
    wxTextCtrl* port_;
    wxTextCtrl* domain_ = nullptr;
    wxTextCtrl* user_ = nullptr;
    wxTextCtrl* password_ = nullptr;
    wxTextCtrl* instance_ = nullptr;
    ClasspathPage* classpath_;
};

} // namespace talvor
