/*
 * Fills three wizard pages from a form of plain values and reads the controls back into such a
 * form for the preview and for OK. Two things are derived while the user works: the class-path
 * lines follow the home as long as they are still the ones the dialog offered, and the command is
 * a preview of the other pages until Custom Edit is checked. That box decides which side can be
 * edited, the home and class path or the command. OK validates the form before it touches the
 * given profile or makes a new one.
 */
#include "dialogs/wx/DlgJDKProfile.h"

#include "core/PathUtils.h"
#include "core/ResourceStrings.h"
#include "project/model/UserPrompter.h"
#include "resources/StringTable.h"
#include "ui/wx/ResourceText.h"

#include <wx/dirdlg.h>
#include <wx/stattext.h>

namespace talvor {

DlgJDKProfile::DlgJDKProfile(wxWindow* parent, const ProfileRegistry& registry, AdmCompiler* profile,
                             UserPrompter& prompter, const std::string& defaultFolder)
    : DlgWizard3(parent, resourceText(resources::IDS_JDK_PROFILE)), registry_(registry), profile_(profile),
      prompter_(prompter) {
    const JdkProfileForm initial =
        profile != nullptr ? JdkProfileForm::of(*profile) : JdkProfileForm::blank(registry.defaultCompiler());

    general_ = new DlgWizardPane(pageParent());
    general_->setCaption(resourceText(resources::IDS_GENERAL));
    general_->setHelpTopic("JDKProGen.html");
    general_->setClientSizeDlu(288, 166);
    auto* nameLabel = new wxStaticText(general_, 209, "Name");
    auto* homeLabel = new wxStaticText(general_, 207, "Home");
    name_ = new wxTextCtrl(general_, 186, wxString::FromUTF8(initial.name));
    home_ = new wxTextCtrl(general_, 198, wxString::FromUTF8(initial.home));
    browse_ = new wxButton(general_, 1026, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    general_->placeControlDlu(nameLabel, 4, 4, 76, 14, kKeepLeft | kKeepTop);
    general_->placeControlDlu(name_, 80, 4, 188, 14, kKeepLeft | kKeepTop);
    general_->placeControlDlu(homeLabel, 4, 22, 76, 14, kKeepLeft | kKeepTop);
    general_->placeControlDlu(home_, 80, 22, 188, 14, kKeepLeft | kKeepTop);
    general_->placeControlDlu(browse_, 268, 22, 16, 14, kKeepLeft | kKeepTop);
    // The folder is captured by value because the reference parameter may be gone by the time the
    // button is clicked.
    browse_->Bind(wxEVT_BUTTON, [this, defaultFolder](wxCommandEvent&) {
        wxDirDialog chooser(this, resourceText(resources::IDS_SELECT_THE_FOLDER),
                            wxString::FromUTF8(getNearestExistingFolder(defaultFolder)));
        // SetValue sends a text event, so a chosen folder goes through followHome just as typing
        // does.
        if (chooser.ShowModal() == wxID_OK)
            home_->SetValue(chooser.GetPath());
    });
    addPage(general_);

    classpath_ = new ClasspathPage(pageParent(), defaultFolder);
    classpath_->setLines(initial.classpathLines);
    // The baseline for followHome: lines that differ from these count as the user's own and are
    // left alone.
    offeredLines_ = initial.classpathLines;
    offeredHome_ = initial.home;
    addPage(classpath_);
    // Whatever page the user opens first (or none before OK), a new home brings its own classes.
    home_->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
        event.Skip();
        followHome();
    });

    commandPage_ = new CommandPage(pageParent(), 279, 261, "JDKProCom.html", [this] { OnCustomEdit(); });
    command_ = commandPage_->edit();
    custom_ = commandPage_->box();
    addPage(commandPage_);
    // Kept even when Custom Edit is off, so that checking the box later can bring the stored
    // command back.
    customText_ = initial.customCommand;
    custom_->SetValue(initial.customEdit);
    // Setting the box from code sends no click event, so the edit state has to be set here as
    // well.
    enableCommandEditing(initial.customEdit);
    command_->SetValue(
        wxString::FromUTF8(initial.customEdit ? initial.customCommand : buildDefaultCompileCommand()));

    // The event is not skipped, so wxDialog does not close by itself and a refused OK leaves the
    // editor open.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    showPage(-1);
}

// With Custom Edit off, customCommand holds the preview shown in the box, which OnOK replaces
// before storing.
JdkProfileForm DlgJDKProfile::form() const {
    JdkProfileForm form;
    form.name = name_->GetValue().utf8_string();
    form.home = home_->GetValue().utf8_string();
    form.classpathLines = classpath_->lines();
    form.customEdit = custom_->GetValue();
    form.customCommand = command_->GetValue().utf8_string();
    return form;
}

std::string DlgJDKProfile::buildDefaultCompileCommand() const {
    return jdkCommandPreview(form()).display;
}

void DlgJDKProfile::followHome() {
    const std::string home = home_->GetValue().utf8_string();
    // With home /a and its lines offered, typing /b swaps in the lines of /b; had the user added a
    // line, the comparison would fail and the page would stay as it is.
    if (home == offeredHome_ || classpath_->lines() != offeredLines_)
        return;
    // Noted even when no lines are found for this home, as with a half-typed path; the old lines
    // still count as offered, so a later home can replace them.
    offeredHome_ = home;
    if (std::optional<std::vector<std::string>> lines = JdkProfileForm::classpathLinesOf(home)) {
        offeredLines_ = std::move(*lines);
        classpath_->setLines(offeredLines_);
    }
}

void DlgJDKProfile::enableCommandEditing(bool on) {
    classpath_->setEditingEnabled(!on);
    home_->SetEditable(!on);
    browse_->Enable(!on);
    command_->SetEditable(on);
}

void DlgJDKProfile::showPage(int index) {
    // The base switches first, so that GetCurrentPage below gives the new page.
    DlgWizard3::showPage(index);
    // The preview follows the other pages whenever the Command page comes up.
    if (tabs()->GetCurrentPage() == commandPage_ && !custom_->GetValue())
        command_->SetValue(wxString::FromUTF8(buildDefaultCompileCommand()));
}

void DlgJDKProfile::OnCustomEdit() {
    if (custom_->GetValue()) {
        enableCommandEditing(true);
        const bool blank = customText_.find_first_not_of(" \t\r\n") == std::string::npos;
        command_->SetValue(wxString::FromUTF8(blank ? buildDefaultCompileCommand() : customText_));
        return;
    }
    // The box is already unchecked here, so a refusal checks it again; the command text and its
    // editing are still untouched.
    if (prompter_.ask(loadResourceString(resources::IDS_CONFIRMATION_ARE_YOU_SURE_RESTORE),
                      PromptButtons::YesNo, PromptIcon::Question) != PromptAnswer::Yes) {
        custom_->SetValue(true);
        return;
    }
    // Must be read before the preview overwrites the box below, or the user's command would be
    // lost.
    customText_ = command_->GetValue().utf8_string();
    enableCommandEditing(false);
    command_->SetValue(wxString::FromUTF8(buildDefaultCompileCommand()));
}

bool DlgJDKProfile::OnOK() {
    // Catches a home that was typed while the lines were edited, when those lines have since been
    // put back to the offered ones.
    followHome();
    JdkProfileForm values = form();
    // The box shows the preview in this case, and that must not be stored as a hand-written
    // command.
    if (!values.customEdit)
        values.customCommand = customText_;
    if (const std::optional<ProfileProblem> problem = validateJdkProfile(values, profile_, registry_)) {
        prompter_.inform(problem->text(), PromptIcon::Error);
        return false;
    }
    AdmCompiler* target = profile_;
    if (target == nullptr) {
        created_ = std::make_unique<AdmCompiler>();
        target = created_.get();
    }
    applyJdkProfile(values, *target);
    // The hand-written command stays with the profile for a later check of Custom Edit.
    target->setCustomCommand(values.customCommand);
    endDialog(wxID_OK);
    return true;
}

} // namespace talvor
