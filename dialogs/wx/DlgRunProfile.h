#pragma once

#include "core/BackgroundFill.h"
#include "dialogs/ProfileForms.h"
#include "dialogs/wx/CommandPage.h"
#include "platform/wx/WxUiPoster.h"
#include "project/model/AdmProject.h"
#include "ui/wx/DlgWizard3.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The editor of one run profile: General (by kind: the main class and arguments; the applet's page or
// class; the web page's running path and directory index), and for applications and applets Advanced
// (launcher, class path) and Command (the command the profile runs, or the user's own). The built-in
// profile is shown read-only. Nothing reaches the profile before OK, and OK checks everything first.
// The main-class list fills from a worker that reads the project's source files, an applet's class list
// from the project's package index; each shows a busy mark until then. While the project's sources are
// still parsed into the index the applet's list says so under it and fills again once they are read.
// A fill keeps what the user chose or typed, and never moves the keyboard focus.
namespace talvor {

class UserPrompter;

class DlgRunProfile : public DlgWizard3 {
public:
    // profile: the one to edit, or nullptr for a new one of the project's kind (takeCreated).
    // defaultFolder: where the applet page's "..." opens (the settings' default folder).
    DlgRunProfile(wxWindow* parent, AdmProject& project, AdmRunProfile* profile, UserPrompter& prompter,
                  std::string defaultFolder = {});
    ~DlgRunProfile() override;

    RunProfileForm form() const;
    bool OnOK();
    std::unique_ptr<AdmRunProfile> takeCreated() { return std::move(created_); }
    void showPage(int index) override;
    void OnCustomEdit();
    // The preview of the Command page from the current inputs.
    std::string buildDefaultCommand() const;
    // Whether the worker has filled the main-class (or applet-class) list.
    bool mainClassesFilled() const { return mainClassesFilled_; }
    // The applet page's "...": an HTML page chosen from the disk becomes the URL.
    void OnBrowse();
    // The file dialog of OnBrowse: the chosen path or nothing; tests answer it themselves.
    std::function<std::optional<std::string>(const std::string& startFolder)> chooseHtmlFile;

    wxTextCtrl* nameEdit() const { return name_; }
    wxComboBox* mainClassCombo() const { return mainClass_; }
    wxTextCtrl* argumentsEdit() const { return arguments_; }
    wxTextCtrl* directoryIndexEdit() const { return directoryIndex_; }
    wxTextCtrl* commandEdit() const { return command_; }
    wxCheckBox* customEditBox() const { return custom_; }
    wxTextCtrl* launcherEdit() const { return launcher_; }
    wxComboBox* urlCombo() const { return url_; }
    wxComboBox* appletClassCombo() const { return appletClass_; }
    wxRadioButton* useClassRadio() const { return useClass_; }
    wxButton* browseButton() const { return browse_; }

private:
    void setEditable(bool editable);
    void setKindControlsEnabled(bool enabled);
    // Fills the combo from what collect (run on a worker) answers, after its fixed first entries.
    void startListFill(wxComboBox* combo, std::vector<wxString> first, BackgroundFill::Collect collect);
    // Puts the fixed first entries and what was found into the combo, keeping its text, caret and
    // choice; a busy mark chosen meanwhile becomes the first entry (or nothing).
    static void fillCombo(wxComboBox& combo, const std::vector<wxString>& first,
                          const std::vector<std::string>& found);
    // The watch's tick: once the project's sources are read the applet-class list fills again.
    void sourcesWatched();
    void fillPageCombo(const std::string& folder);

    AdmProject& project_;
    AdmRunProfile* profile_;
    UserPrompter& prompter_;
    std::string defaultFolder_;
    std::unique_ptr<AdmRunProfile> created_;
    int kind_ = 0; // 0 application, 1 applet, 2 web
    wxTextCtrl* name_ = nullptr;
    wxComboBox* mainClass_ = nullptr;
    wxTextCtrl* arguments_ = nullptr;
    wxRadioButton* useUrl_ = nullptr;
    wxRadioButton* useClass_ = nullptr;
    wxComboBox* url_ = nullptr;
    wxComboBox* appletClass_ = nullptr;
    wxButton* browse_ = nullptr;
    wxTextCtrl* runningPath_ = nullptr;
    wxTextCtrl* directoryIndex_ = nullptr;
    wxTextCtrl* launcher_ = nullptr;
    wxTextCtrl* classpath_ = nullptr;
    CommandPage* commandPage_ = nullptr;
    wxTextCtrl* command_ = nullptr;
    wxCheckBox* custom_ = nullptr;
    std::string customText_;
    bool mainClassesFilled_ = false;
    BackgroundFill::Collect appletClasses_;
    wxStaticText* readingNote_ = nullptr;
    wxTimer sourcesWatch_;
    static constexpr int kSourcesWatchMs = 200;
    // Declared last: the fill goes (its worker joined) before the poster and the controls.
    platform::WxUiPoster poster_;
    BackgroundFill fill_{poster_};
};

} // namespace talvor
