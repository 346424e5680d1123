#pragma once

#include "dialogs/ProfileForms.h"
#include "project/model/AdmProject.h"
#include "ui/wx/DlgWizard3.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <atomic>
#include <memory>
#include <thread>

// The editor of one run profile: General (by kind: the main class and arguments; the applet's page or
// class; the web page's running path and directory index), and for applications and applets Advanced
// (launcher, class path) and Command (the command the profile runs, or the user's own). The built-in
// profile is shown read-only. Nothing reaches the profile before OK, and OK checks everything first.
// The main-class list fills from a worker that reads the project's sources; the list shows a busy
// mark until then, and text typed meanwhile stays.
namespace talvor {

class UserPrompter;

class DlgRunProfile : public DlgWizard3 {
public:
    // profile: the one to edit, or nullptr for a new one of the project's kind (takeCreated).
    DlgRunProfile(wxWindow* parent, AdmProject& project, AdmRunProfile* profile, UserPrompter& prompter);
    ~DlgRunProfile() override;

    RunProfileForm form() const;
    bool OnOK();
    std::unique_ptr<AdmRunProfile> takeCreated() { return std::move(created_); }
    void showPage(int index) override;
    void OnCustomEdit();
    // The preview of the Command page from the current inputs.
    std::string buildDefaultCommand() const;
    // Whether the main-class worker has filled the list.
    bool mainClassesFilled() const { return mainClassesFilled_; }

    wxTextCtrl* nameEdit() const { return name_; }
    wxComboBox* mainClassCombo() const { return mainClass_; }
    wxTextCtrl* argumentsEdit() const { return arguments_; }
    wxTextCtrl* directoryIndexEdit() const { return directoryIndex_; }
    wxTextCtrl* commandEdit() const { return command_; }
    wxCheckBox* customEditBox() const { return custom_; }
    wxTextCtrl* launcherEdit() const { return launcher_; }

private:
    void setEditable(bool editable);
    void setKindControlsEnabled(bool enabled);
    void startMainClassFill();
    void fillPageCombo(const std::string& folder);

    AdmProject& project_;
    AdmRunProfile* profile_;
    UserPrompter& prompter_;
    std::unique_ptr<AdmRunProfile> created_;
    int kind_ = 0; // 0 application, 1 applet, 2 web
    wxTextCtrl* name_ = nullptr;
    wxComboBox* mainClass_ = nullptr;
    wxTextCtrl* arguments_ = nullptr;
    wxRadioButton* useUrl_ = nullptr;
    wxRadioButton* useClass_ = nullptr;
    wxComboBox* url_ = nullptr;
    wxComboBox* appletClass_ = nullptr;
    wxTextCtrl* runningPath_ = nullptr;
    wxTextCtrl* directoryIndex_ = nullptr;
    wxTextCtrl* launcher_ = nullptr;
    wxTextCtrl* classpath_ = nullptr;
    DlgWizardPane* commandPage_ = nullptr;
    wxTextCtrl* command_ = nullptr;
    wxCheckBox* custom_ = nullptr;
    std::string customText_;
    bool mainClassesFilled_ = false;
    std::atomic<bool> stop_{false};
    std::thread worker_;
};

} // namespace talvor
