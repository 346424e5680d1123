/*
 * Lists the registry's server profiles and carries out the user's changes to them, saving after
 * each add, edit or delete. New profiles, whether created from the Add menu or cloned from an
 * existing one, meet in addNew(), which opens the editor and hands the profile to the registry
 * only after OK. Rows follow the order of registry_.servers(), so a row's number serves as the
 * index there. The optional callbacks let the owner block an edit, release a profile about to be
 * deleted, or react to a change; each is tested before it is called.
 */
#include "dialogs/wx/DlgServerProfiles.h"

#include "core/ResourceStrings.h"
#include "dialogs/ProfileTraits.h"
#include "dialogs/wx/DlgServerProfile.h"
#include "resources/StringTable.h"
#include "ui/CommandIds.h"
#include "ui/wx/MenuFirstEntry.h"
#include "ui/wx/ResourceText.h"

#include <wx/menu.h>

namespace talvor {

namespace {

using ServerProfileRules = ProfileListRules<AdmServer, ServerProfileTraits>;

std::string typeText(int type) {
    switch (type) {
    case AdmServer::kTomcat:
        return "Tomcat";
    case AdmServer::kGlassFish:
        return "GlassFish";
    default:
        return "Other";
    }
}

} // namespace

DlgServerProfiles::DlgServerProfiles(wxWindow* parent, ProfileRegistry& registry, CGlobalSetting& settings,
                                     UserPrompter& prompter)
    : ProfileListDialog(parent, resourceText(resources::IDS_SERVER_PROFILES),
                        {{resourceText(resources::IDS_NAME), 100},
                         {resourceText(resources::IDS_TYPE), 70},
                         {resourceText(resources::IDS_HOME_PATH), 0}},
                        true, prompter),
      registry_(registry), settings_(settings) {
    setHelpTopic("ServerProfile.html");
    // The Add menu is popped up on this dialog, so the choice arrives here as a menu event with
    // the command's window id. The ids must match those in buildAddMenu().
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnAddTomcat(); }, windowIdOfCommand(kAddTomcat));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnAddGlassFish(); }, windowIdOfCommand(kAddGlassFish));
    fillList();
}

std::vector<ProfileListDialog::Row> DlgServerProfiles::rows() const {
    std::vector<Row> rows;
    for (const auto& profile : registry_.servers())
        rows.push_back({{profile->getName(), typeText(profile->getServerType()), profile->getHomePath()},
                        profile.get() == registry_.defaultServer()});
    return rows;
}

// The caller owns the returned menu and must delete it, as addProfile() does.
wxMenu* DlgServerProfiles::buildAddMenu() {
    auto* menu = new wxMenu;
    menu->Append(windowIdOfCommand(kAddTomcat), resourceText(resources::IDS_TOMCAT));
    menu->Append(windowIdOfCommand(kAddGlassFish), resourceText(resources::IDS_GLASSFISH));
    return menu;
}

void DlgServerProfiles::addProfile() {
    wxMenu* menu = buildAddMenu();
    MenuFirstEntry::choose(*menu);
    const wxRect button = addButton()->GetRect();
    // PopupMenu() returns once the menu is closed, which is why the menu can be deleted on the
    // next line.
    PopupMenu(menu, button.GetBottomLeft());
    delete menu;
}

void DlgServerProfiles::OnAddTomcat() {
    addNew(registry_.newServer(AdmServer::kTomcat));
}

void DlgServerProfiles::OnAddGlassFish() {
    std::unique_ptr<AdmServer> profile = registry_.newServer(AdmServer::kGlassFish);
    // Added before the editor opens, so the user sees the entry on the class path page and can
    // remove it there.
    profile->addClasspathEntry("./lib/javaee.jar");
    addNew(std::move(profile));
}

// The editor changes the profile in place, so true means the object already holds the new values
// and the caller still has to save them.
bool DlgServerProfiles::edit(AdmServer& profile) {
    if (runEditor)
        return runEditor(profile);
    DlgServerProfile editor(this, registry_, profile, prompter(), settings_.getDefaultFolder());
    return editor.ShowModal() == wxID_OK;
}

// Owns the profile until the registry takes it: if the editor is cancelled, the profile is
// destroyed on return and the registry never sees it.
void DlgServerProfiles::addNew(std::unique_ptr<AdmServer> profile) {
    if (!edit(*profile))
        return;
    registry_.addServer(std::move(profile));
    // The first profile of an empty list becomes the default.
    registry_.setDefaultServer(
        ServerProfileRules::defaultAfterChange(registry_.servers(), registry_.defaultServer()));
    if (reactivate)
        reactivate();
    saveProfiles();
    fillList();
    // The new profile is expected at the end of the list: in a list grown from two to three, index
    // 2 is selected.
    selectProfile(registry_.servers().size() - 1);
}

void DlgServerProfiles::editProfile(std::size_t index) {
    AdmServer& profile = *registry_.servers()[index];
    // Asked before the editor opens, so the user does not fill in a form that would then be
    // refused. Without the callback, editing is allowed.
    if (inUse && inUse(profile)) {
        showError(resources::IDS_ERROR_SERVER_IN_USE);
        return;
    }
    if (!edit(profile))
        return;
    if (reactivate)
        reactivate();
    saveProfiles();
    fillList();
    selectProfile(index);
}

void DlgServerProfiles::deleteProfiles(const std::vector<std::size_t>& indexes) {
    // Indexes are turned into pointers first because each removal shifts the later ones. With 1
    // and 2 chosen, removing 1 moves the old 2 to position 1, and index 2 would then name a
    // different profile.
    std::vector<AdmServer*> doomed;
    for (std::size_t index : indexes)
        doomed.push_back(registry_.servers()[index].get());
    bool changed = false;
    for (AdmServer* profile : doomed) {
        const DeleteRefusal refusal = ServerProfileRules::deleteRefusal(*profile, registry_.defaultServer());
        if (refusal != DeleteRefusal::None) {
            showError(refusal == DeleteRefusal::Default ? resources::IDS_DEFAULT_SERVER_CANNOT_BE_DELETED
                                                        : resources::IDS_ERROR_PREINSTALLED_SERVER_CANNOT);
            // The first refusal ends the whole run. If the second of three chosen profiles is the
            // default, the first is already deleted and gets saved below, and the third stays.
            break;
        }
        // Must come before removeServer(), while the profile still exists and its users can let go
        // of it.
        if (forgetProfile)
            forgetProfile(*profile);
        registry_.removeServer(*profile);
        changed = true;
    }
    if (changed)
        saveProfiles();
    fillList();
}

void DlgServerProfiles::duplicateProfile(std::size_t index) {
    const AdmServer& source = *registry_.servers()[index];
    std::unique_ptr<AdmServer> copy = source.clone();
    copy->setName(ServerProfileRules::duplicateName(registry_.servers(), source,
                                                    loadResourceString(resources::IDS_COPY_D)));
    // The copy takes the same path as a new profile: the editor opens on it, and Cancel discards
    // it.
    addNew(std::move(copy));
}

void DlgServerProfiles::setDefaultProfile(std::size_t index) {
    registry_.setDefaultServer(registry_.servers()[index].get());
}

// A failed write is shown with the reason, but the change is not rolled back: the registry in
// memory keeps it.
void DlgServerProfiles::saveProfiles() {
    std::string error;
    if (!settings_.saveServers(registry_, &error))
        showError(resources::IDS_SETTINGS_WRITE_FAILED, error);
}

} // namespace talvor
