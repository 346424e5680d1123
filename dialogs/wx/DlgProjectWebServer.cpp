/*
 * Lets a web project choose between a server profile from the registry and an external server's
 * address. The two radio buttons hold the choice, and updateServerChoice enables the controls that
 * belong to the checked one. fillProfiles builds the combo and items_ side by side, so that
 * selectedProfile can turn a combo position into a server, which showProfileSummary then
 * describes. The page itself writes nothing to the project: the choice is read through its
 * getters.
 */
#include "dialogs/wx/DlgProjectWebServer.h"

#include "core/ResourceStrings.h"
#include "platform/wx/AccessibleName.h"
#include "project/servers/AdmServer.h"
#include "project/settings/ProfileRegistry.h"
#include "resources/StringTable.h"
#include "ui/wx/ResourceText.h"

namespace talvor {

namespace {

constexpr int kFixed = 3;

// Any type other than the two named ones reads as "Others", so the summary has a text for each
// value.
std::string serverTypeName(int type) {
    switch (type) {
    case AdmServer::kTomcat:
        return "Tomcat";
    case AdmServer::kGlassFish:
        return "GlassFish";
    default:
        return "Others";
    }
}

} // namespace

DlgProjectWebServer::DlgProjectWebServer(wxWindow* parent, ProfileRegistry& profiles, AdmServer* assigned,
                                         bool external, const std::string& externalServerPath)
    : DlgWizardPane(parent), profiles_(profiles), assigned_(assigned) {
    setCaption("Web Server");
    setDescription(resourceText(resources::IDS_TO_SPECIFY_THE_WEB_SERVER));
    // Laid out within the wizard's page area (the properties dialog gives more room below).
    setClientSizeDlu(300, 136);
    // wxRB_GROUP starts the group; the external radio is created later without it and so joins the
    // same group, which makes the two exclude each other.
    profile_ = new wxRadioButton(this, 1415, "Server Profile in TALVOR", wxDefaultPosition, wxDefaultSize,
                                 wxRB_GROUP);
    placeControlDlu(profile_, 4, 4, 200, 12, kFixed);
    combo_ = new ZemitComboBox(this, 1401);
    placeControlDlu(combo_, 16, 18, 220, 14, kFixed);
    profilesButton_ = new wxButton(this, 313, "Profiles");
    placeControlDlu(profilesButton_, 242, 18, 50, 14, kFixed);
    // Stays off until a command is there for it, see updateServerChoice.
    profilesButton_->Disable();
    summary_ = new wxTextCtrl(this, 1402, wxString(), wxDefaultPosition, wxDefaultSize,
                              wxTE_MULTILINE | wxTE_READONLY);
    placeControlDlu(summary_, 16, 36, 276, 48, kFixed);
    // The list and the profile's details stand under the choice that offers them, not beside a label.
    AccessibleName::set(*combo_, profile_->GetLabel());
    AccessibleName::set(*summary_, "Profile details");
    external_ = new wxRadioButton(this, 1416, "External Server ");
    placeControlDlu(external_, 4, 90, 200, 12, kFixed);
    addressLabel_ = new wxStaticText(this, 1417, "Domain Address:");
    placeControlDlu(addressLabel_, 16, 106, 70, 10, kFixed);
    address_ = new wxTextCtrl(this, 1343);
    placeControlDlu(address_, 90, 104, 202, 13, kFixed);
    example_ = new wxStaticText(this, 1418, "E.g. http://localhost:8080");
    placeControlDlu(example_, 90, 120, 202, 10, kFixed);

    // The combo must be filled before the summary is shown, which reads its selection.
    fillProfiles();
    if (external) {
        external_->SetValue(true);
        address_->ChangeValue(wxString::FromUTF8(externalServerPath));
    } else {
        profile_->SetValue(true);
        showProfileSummary();
    }
    // Setting a radio from code sends no event, so the controls are brought in line by hand here.
    updateServerChoice();
    profile_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { updateServerChoice(); });
    external_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { updateServerChoice(); });
    combo_->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { showProfileSummary(); });
    profilesButton_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // The command returns true when the profiles have to be read again; on false the combo and
        // its selection stay untouched.
        if (profilesCommand_ && profilesCommand_(this)) {
            fillProfiles();
            showProfileSummary();
        }
    });
}

wxString DlgProjectWebServer::getTitle() {
    return resourceText(resources::IDS_WEB_SERVER);
}

void DlgProjectWebServer::setProfilesCommand(std::function<bool(wxWindow*)> command) {
    profilesCommand_ = std::move(command);
    // The button's state depends on whether a command is set, so it is worked out again.
    updateServerChoice();
}

// items_ holds plain pointers to servers the registry owns, so this has to run again after servers
// are added or removed. Only the assigned server is selected; with none assigned, nothing is.
void DlgProjectWebServer::fillProfiles() {
    combo_->Clear();
    items_.clear();
    for (const auto& server : profiles_.servers()) {
        const int at = combo_->Append(wxString::FromUTF8(server->getName()));
        items_.push_back(server.get());
        if (server.get() == assigned_)
            combo_->SetSelection(at);
    }
}

AdmServer* DlgProjectWebServer::selectedProfile() const {
    const int at = combo_->GetSelection();
    // wxNOT_FOUND is tested first, since -1 cast to size_t would become a huge index.
    if (at == wxNOT_FOUND || static_cast<std::size_t>(at) >= items_.size())
        return nullptr;
    return items_[static_cast<std::size_t>(at)];
}

void DlgProjectWebServer::showProfileSummary() {
    const AdmServer* server = selectedProfile();
    if (server == nullptr)
        return;
    // For a Tomcat server on port 8080 the last two lines end in "Tomcat" and "8080". ChangeValue
    // sets the text without sending a text event.
    summary_->ChangeValue(wxString::FromUTF8(
        "[" + server->getName() + "]\n\n" + loadResourceString(resources::IDS_HOME_PATH) + ":\n" +
        server->getHomePath() + "\n" + loadResourceString(resources::IDS_SERVER_TYPE) + ": " +
        serverTypeName(server->getServerType()) + "\n" + loadResourceString(resources::IDS_PORT) + ": " +
        std::to_string(server->getPort())));
}

void DlgProjectWebServer::updateServerChoice() {
    const bool useProfile = profile_->GetValue();
    combo_->Enable(useProfile);
    summary_->Enable(useProfile);
    profilesButton_->Enable(useProfile && static_cast<bool>(profilesCommand_));
    address_->Enable(!useProfile);
    addressLabel_->Enable(!useProfile);
    example_->Enable(!useProfile);
}

} // namespace talvor
