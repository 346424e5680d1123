/*
 * Lets the user pick a JDK profile and shows what the choice means. fillProfiles() loads the
 * registry into the combo and, in the same order, into items_; selectedProfile() maps the combo's
 * index back to a profile. The summary and the preview both start from selectedProfile(), and
 * filling the combo does not refresh them, so they are written again after a new choice or a
 * refill.
 */
#include "dialogs/wx/DlgProjectCompiler.h"

#include "core/ResourceStrings.h"
#include "dialogs/ProjectCompilePreview.h"
#include "platform/wx/AccessibleName.h"
#include "project/model/AdmCompiler.h"
#include "project/settings/ProfileRegistry.h"
#include "resources/StringTable.h"
#include "ui/wx/ResourceText.h"

#include <wx/stattext.h>

namespace talvor {

namespace {

// Anchors for placeControlDlu. kStretch is kLeftTop and kRight together (3 | 6 = 7); kAllSides
// adds 8 to that.
constexpr int kStretch = 7;
constexpr int kAllSides = 15;
constexpr int kRight = 6;
constexpr int kLeftTop = 3;

} // namespace

DlgProjectCompiler::DlgProjectCompiler(wxWindow* parent, ProfileRegistry& profiles, AdmCompiler* assigned)
    : DlgWizardPane(parent), profiles_(profiles), assigned_(assigned) {
    setCaption("JDK");
    setDescription(resourceText(resources::IDS_TO_SPECIFY_THE_JDK_USED));
    setHelpTopic("ProPropJDK.html");
    setClientSizeDlu(300, 200);
    combo_ = new ZemitComboBox(this, 1054);
    placeControlDlu(combo_, 4, 4, 236, 14, kStretch);
    profilesButton_ = new wxButton(this, 1035, "Profiles");
    placeControlDlu(profilesButton_, 246, 4, 50, 14, kRight);
    // Stays disabled until setProfilesCommand() supplies something to run.
    profilesButton_->Disable();
    summary_ = new wxTextCtrl(this, 1009, wxString(), wxDefaultPosition, wxDefaultSize,
                              wxTE_MULTILINE | wxTE_READONLY);
    placeControlDlu(summary_, 4, 22, 292, 70, kStretch);
    AccessibleName::set(*summary_, "Profile details");
    placeControlDlu(new wxStaticText(this, wxID_ANY, "Compile command"), 4, 98, 150, 10, kLeftTop);
    preview_ = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                              wxTE_MULTILINE | wxTE_READONLY);
    placeControlDlu(preview_, 4, 110, 292, 86, kAllSides);
    fillProfiles();
    showProfileSummary();
    combo_->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
        showProfileSummary();
        showPreview();
    });
    profilesButton_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // A false result means the dialog did not end with OK; the list and both texts then stay
        // untouched.
        if (profilesCommand_ && profilesCommand_(this)) {
            fillProfiles();
            showProfileSummary();
            showPreview();
        }
    });
}

wxString DlgProjectCompiler::getTitle() {
    return resourceText(resources::IDS_COMPILER);
}

void DlgProjectCompiler::setProfilesCommand(std::function<bool(wxWindow*)> command) {
    profilesCommand_ = std::move(command);
    profilesButton_->Enable(static_cast<bool>(profilesCommand_));
}

void DlgProjectCompiler::fillProfiles() {
    // The choice is remembered by name, as the index and the pointers in items_ are replaced by
    // the refill.
    wxString kept;
    if (combo_->GetCount() > 0 && combo_->GetSelection() != wxNOT_FOUND)
        kept = combo_->GetString(static_cast<unsigned>(combo_->GetSelection()));
    // Both are emptied together: an index in the combo must name the same profile in items_.
    combo_->Clear();
    items_.clear();
    int selected = wxNOT_FOUND;
    int defaultAt = wxNOT_FOUND;
    for (const auto& profile : profiles_.compilers()) {
        const int at = combo_->Append(wxString::FromUTF8(profile->getName()));
        items_.push_back(profile.get());
        // assigned_ is just compared by address; null matches no profile. With profiles A, B and
        // C, C assigned and A the default, selected becomes 2 and defaultAt 0, so the first fill
        // picks C; with none assigned it picks A.
        if (profile.get() == assigned_)
            selected = at;
        if (profile.get() == profiles_.defaultCompiler())
            defaultAt = at;
    }
    // The user's earlier choice goes before the assigned profile. The name must match in case too.
    if (!kept.empty() && combo_->FindString(kept, true) != wxNOT_FOUND) {
        combo_->SetSelection(combo_->FindString(kept, true));
    } else if (!kept.empty()) {
        // The kept profile is gone (deleted or renamed): the summary must not describe it.
        combo_->SetSelection(selected != wxNOT_FOUND ? selected : defaultAt);
        // showProfileSummary() returns early without a selection, so the old text would otherwise
        // remain if neither an assigned nor a default profile is found.
        summary_->Clear();
    } else {
        combo_->SetSelection(selected != wxNOT_FOUND ? selected : defaultAt);
    }
}

// Null when nothing is selected, as with an empty registry; callers must test for it.
AdmCompiler* DlgProjectCompiler::selectedProfile() const {
    const int at = combo_->GetSelection();
    if (at == wxNOT_FOUND || static_cast<std::size_t>(at) >= items_.size())
        return nullptr;
    return items_[static_cast<std::size_t>(at)];
}

void DlgProjectCompiler::showProfileSummary() {
    const AdmCompiler* profile = selectedProfile();
    if (profile == nullptr)
        return;
    summary_->ChangeValue(wxString::FromUTF8("[" + profile->getName() + "]\n\n" +
                                             loadResourceString(resources::IDS_HOME_PATH) + ":\n" +
                                             profile->getHomePath() + "\n"));
}

// The pointer is kept and read again at each later choice, so the project must outlive the page or
// be replaced by nullptr first.
void DlgProjectCompiler::setPreviewProject(const AdmProject* project) {
    previewProject_ = project;
    showPreview();
}

void DlgProjectCompiler::showPreview() {
    const AdmCompiler* profile = selectedProfile();
    // The command needs both a project and a profile. Lacking either, the old preview is removed,
    // as it would describe another choice.
    if (previewProject_ == nullptr || profile == nullptr) {
        preview_->Clear();
        return;
    }
    // Built from the profile chosen in the combo, not from assigned_, so a choice can be judged
    // before it is applied to the project.
    preview_->ChangeValue(wxString::FromUTF8(ProjectCompilePreview::text(*previewProject_, *profile)));
}

} // namespace talvor
