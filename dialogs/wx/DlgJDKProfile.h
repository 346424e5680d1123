#pragma once

#include "dialogs/ProfileForms.h"
#include "dialogs/wx/ClasspathPage.h"
#include "dialogs/wx/CommandPage.h"
#include "project/settings/ProfileRegistry.h"
#include "ui/wx/DlgWizard3.h"

#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include <memory>

// The editor of one JDK profile: General (name, home), Class Path and Command (the compile command
// the profile gives, or the user's own when Custom Edit is checked). Nothing reaches the profile
// before OK, and OK checks everything first.
namespace talvor {

class UserPrompter;

class DlgJDKProfile : public DlgWizard3 {
public:
    // profile: the one to edit, or nullptr for a new one (made on OK; takeCreated hands it over).
    DlgJDKProfile(wxWindow* parent, const ProfileRegistry& registry, AdmCompiler* profile,
                  UserPrompter& prompter, const std::string& defaultFolder);

    JdkProfileForm form() const;
    // Checks the pages and applies them; true when the dialog ended with OK.
    bool OnOK();
    std::unique_ptr<AdmCompiler> takeCreated() { return std::move(created_); }
    void showPage(int index) override;
    // Custom Edit was clicked (after the box toggled).
    void OnCustomEdit();

    wxTextCtrl* nameEdit() const { return name_; }
    wxTextCtrl* homeEdit() const { return home_; }
    ClasspathPage* classpathPage() const { return classpath_; }
    wxTextCtrl* commandEdit() const { return command_; }
    wxCheckBox* customEditBox() const { return custom_; }

private:
    // Class-path lines the user has not changed follow the home: they are the lines of the JDK there.
    void followHome();
    void enableCommandEditing(bool on);
    std::string buildDefaultCompileCommand() const;

    const ProfileRegistry& registry_;
    AdmCompiler* profile_;
    UserPrompter& prompter_;
    std::unique_ptr<AdmCompiler> created_;
    DlgWizardPane* general_;
    wxTextCtrl* name_;
    wxTextCtrl* home_;
    wxButton* browse_;
    ClasspathPage* classpath_;
    CommandPage* commandPage_;
    wxTextCtrl* command_;
    wxCheckBox* custom_;
    // The text a custom command had, so a re-check offers it again.
    std::string customText_;
    // The class-path lines last put on the page by the dialog, and the home they were for.
    std::vector<std::string> offeredLines_;
    std::string offeredHome_;
};

} // namespace talvor
