/*
 * Edits one web-server profile through a form: the constructor fills the controls from a
 * ServerProfileForm, form() reads them back, and OnOK() validates that form and applies it to the
 * profile. Which fields exist depends on the server type, so the pointers of the optional controls
 * stay null for other types and must be tested before use. The profile is changed in place, and
 * only after validation, so a cancelled or refused edit leaves it as it was. A pre-installed
 * profile can be looked at but not changed.
 */
#include "dialogs/wx/DlgServerProfile.h"

#include "core/PathUtils.h"
#include "core/ProcessHelpers.h"
#include "core/ResourceStrings.h"
#include "project/model/UserPrompter.h"
#include "resources/StringTable.h"
#include "ui/wx/ResourceText.h"

#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/stattext.h>
#include <wx/valnum.h>

#include <algorithm>

namespace talvor {

DlgServerProfile::DlgServerProfile(wxWindow* parent, const ProfileRegistry& registry, AdmServer& profile,
                                   UserPrompter& prompter, const std::string& defaultFolder)
    : DlgWizard3(parent, wxString()), registry_(registry), profile_(profile), prompter_(prompter) {
    // Membership is decided by address, not by name. The answer picks the title here and later
    // tells OnOK() whether the profile is already one of the registry's.
    inList_ = std::any_of(registry.servers().begin(), registry.servers().end(),
                          [&](const auto& server) { return server.get() == &profile; });
    SetTitle(resourceText(inList_ ? resources::IDS_EDIT_SERVER_PROFILE : resources::IDS_ADD_SERVER_PROFILE));
    setHelpTopic("ServerProfile.html");
    const ServerProfileForm initial = ServerProfileForm::of(profile);
    const bool glassFish = initial.type == AdmServer::kGlassFish;

    auto* general = new DlgWizardPane(pageParent());
    general->setCaption(resourceText(resources::IDS_GENERAL));
    general->setHelpTopic("JDKProGen.html");
    general->setClientSizeDlu(288, 166);
    const auto label = [&](int id, const wxString& caption, int y) {
        general->placeControlDlu(new wxStaticText(general, id, caption), 4, y, 74, 14, kKeepLeft | kKeepTop);
    };
    // Creates a text control and returns it so the caller can keep the pointer; form() reads the
    // values through those pointers later. The style argument serves the masked password.
    const auto edit = [&](int id, const std::string& value, int x, int y, int width, long style = 0) {
        auto* control =
            new wxTextCtrl(general, id, wxString::FromUTF8(value), wxDefaultPosition, wxDefaultSize, style);
        general->placeControlDlu(control, x, y, width, 14, kKeepLeft | kKeepTop);
        return control;
    };
    label(209, "Name", 4);
    name_ = edit(186, initial.name, 80, 4, 188);
    label(207, "Home", 22);
    home_ = edit(198, initial.home, 80, 22, 188);
    auto* browseHome = new wxButton(general, 1026, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    general->placeControlDlu(browseHome, 268, 22, 16, 14, kKeepLeft | kKeepTop);
    // y is the top of the next row, in dialog units, and moves on only when a row is placed.
    // GlassFish gets domain 40, startup 58, shutdown 76, port 94, user 112 and password 130,
    // ending at 144 of the page's 166. Tomcat starts with startup at 40, has its port at 76, the
    // instance label at 94 and its field at 106. A new row must advance y and still fit that
    // height.
    int y = 40;
    if (glassFish) {
        label(1403, resourceText(resources::IDS_DOMAIN), y);
        domain_ = edit(268, initial.domain, 80, y, 188);
        y += 18;
    }
    label(1391, resourceText(resources::IDS_SERVER_STARTUP), y);
    startup_ = edit(1343, initial.startup, 80, y, 188);
    auto* browseStartup = new wxButton(general, 1404, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    general->placeControlDlu(browseStartup, 268, y, 16, 14, kKeepLeft | kKeepTop);
    y += 18;
    label(1392, resourceText(resources::IDS_SERVER_SHUTDOWN), y);
    shutdown_ = edit(330, initial.shutdown, 80, y, 188);
    auto* browseShutdown =
        new wxButton(general, 1264, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    general->placeControlDlu(browseShutdown, 268, y, 16, 14, kKeepLeft | kKeepTop);
    y += 18;
    label(1393, resourceText(resources::IDS_PORT), y);
    port_ = edit(332, initial.port, 80, y, 30);
    // The validator has no variable to transfer to (nullptr): it restricts the input, while form()
    // takes the port as text from the control.
    port_->SetValidator(wxIntegerValidator<int>(nullptr, 1, 65535));
    y += 18;
    // Stays null unless the profile is a Tomcat one; the read-only pass and the Bind below both
    // test for that.
    wxButton* browseInstance = nullptr;
    if (initial.type == AdmServer::kTomcat) {
        // A distribution's Tomcat keeps its base apart from its install; empty: the home is the base.
        general->placeControlDlu(new wxStaticText(general, 1419, "Instance folder (CATALINA_BASE)"), 4, y,
                                 140, 10, kKeepLeft | kKeepTop);
        y += 12;
        instance_ = edit(1420, initial.instance, 80, y, 188);
        browseInstance = new wxButton(general, 1421, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        general->placeControlDlu(browseInstance, 268, y, 16, 14, kKeepLeft | kKeepTop);
        y += 18;
    }
    if (glassFish) {
        label(1394, resourceText(resources::IDS_USER), y);
        user_ = edit(333, initial.user, 80, y, 100);
        y += 18;
        label(1395, resourceText(resources::IDS_PASSWORD), y);
        password_ = edit(334, initial.password, 80, y, 100, wxTE_PASSWORD);
    }
    // The text fields become read-only instead of disabled, so their contents can still be
    // selected and copied. The lists name the optional controls as well, hence the null tests; a
    // control added to the page belongs in one of them.
    if (profile.isPreInstalled()) {
        for (wxTextCtrl* control :
             {name_, home_, startup_, shutdown_, port_, domain_, user_, password_, instance_})
            if (control != nullptr)
                control->SetEditable(false);
        for (wxButton* button : {browseHome, browseStartup, browseShutdown, browseInstance})
            if (button != nullptr)
                button->Disable();
    }
    // defaultFolder is captured by value because the constructor's reference parameter may be gone
    // by the time the button is pressed. The chooser opens at the folder already entered, or at
    // the default folder when the field is empty, and in both cases at the nearest one that
    // exists.
    if (browseInstance != nullptr)
        browseInstance->Bind(wxEVT_BUTTON, [this, defaultFolder](wxCommandEvent&) {
            const std::string start =
                instance_->IsEmpty() ? defaultFolder : instance_->GetValue().utf8_string();
            wxDirDialog chooser(this, resourceText(resources::IDS_SELECT_THE_FOLDER),
                                wxString::FromUTF8(getNearestExistingFolder(start)));
            if (chooser.ShowModal() == wxID_OK)
                instance_->SetValue(chooser.GetPath());
        });
    // Unlike the instance button, this one starts from the default folder whatever the field
    // holds.
    browseHome->Bind(wxEVT_BUTTON, [this, defaultFolder](wxCommandEvent&) {
        wxDirDialog chooser(this, resourceText(resources::IDS_SELECT_THE_FOLDER),
                            wxString::FromUTF8(getNearestExistingFolder(defaultFolder)));
        if (chooser.ShowModal() == wxID_OK)
            home_->SetValue(chooser.GetPath());
    });
    browseStartup->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        browseScript(startup_, resourceText(resources::IDS_SERVER_STARTUP));
    });
    browseShutdown->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        browseScript(shutdown_, resourceText(resources::IDS_SERVER_SHUTDOWN));
    });
    addPage(general);

    classpath_ = new ClasspathPage(pageParent(), defaultFolder);
    classpath_->setLines(initial.classpathLines);
    classpath_->setEditingEnabled(!profile.isPreInstalled());
    addPage(classpath_);

    // The event is not skipped, so the dialog's standard OK handling does not run after this
    // handler. That lets OnOK() keep the dialog open when validation fails.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    showPage(-1);
}

// Replaces the program in a command line and leaves its arguments. Cancelling the chooser leaves
// the field untouched.
void DlgServerProfile::browseScript(wxTextCtrl* edit, const wxString& title) {
    wxFileDialog chooser(this, title, wxString(), wxString(), "(*.*)|*", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (chooser.ShowModal() != wxID_OK)
        return;
    // The new program keeps the old command's arguments (" start-domain [$DOMAIN]").
    std::vector<std::string> argv = splitCommandLine(edit->GetValue().utf8_string(), 4096);
    std::string command = quoteWith(chooser.GetPath().utf8_string(), '"');
    // Starts at 1 because argv[0] is the program being replaced. From "asadmin start-domain
    // [$DOMAIN]" the last two parts are appended after the newly chosen, quoted path; a field
    // holding just a program gives the new path alone.
    for (std::size_t i = 1; i < argv.size(); ++i)
        command += " " + argv[i];
    edit->SetValue(wxString::FromUTF8(command));
}

ServerProfileForm DlgServerProfile::form() const {
    // Starting from the profile's current values means that whatever has no control here passes
    // through unchanged. A Tomcat profile, for example, keeps its domain, user and password
    // values, since those controls were not created.
    ServerProfileForm form = ServerProfileForm::of(profile_);
    form.name = name_->GetValue().utf8_string();
    form.home = home_->GetValue().utf8_string();
    form.startup = startup_->GetValue().utf8_string();
    form.shutdown = shutdown_->GetValue().utf8_string();
    form.port = port_->GetValue().utf8_string();
    if (domain_ != nullptr)
        form.domain = domain_->GetValue().utf8_string();
    if (user_ != nullptr)
        form.user = user_->GetValue().utf8_string();
    if (password_ != nullptr)
        form.password = password_->GetValue().utf8_string();
    if (instance_ != nullptr)
        form.instance = instance_->GetValue().utf8_string();
    form.classpathLines = classpath_->lines();
    return form;
}

// Returns true only when the profile was changed.
bool DlgServerProfile::OnOK() {
    if (profile_.isPreInstalled()) {
        // Ending with Cancel tells the caller that nothing changed, so a look at a pre-installed
        // profile does not set off the saving that follows an OK.
        endDialog(wxID_CANCEL);
        return false;
    }
    const ServerProfileForm values = form();
    // A profile already in the registry is passed along as itself, a new one as nullptr. On a
    // problem the dialog stays open with the input intact, so the user can correct it.
    if (const std::optional<ProfileProblem> problem =
            validateServerProfile(values, inList_ ? &profile_ : nullptr, registry_)) {
        prompter_.inform(problem->text(), PromptIcon::Error);
        return false;
    }
    // The one place where this dialog writes to the profile. It has to stay behind the validation
    // above.
    applyServerProfile(values, profile_);
    endDialog(wxID_OK);
    return true;
}

} // namespace talvor
