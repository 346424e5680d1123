/*
 * Lists the registry's compilers and carries out the list dialog's actions on them. A row's index
 * is the profile's position in registry_.compilers(), so adding, editing, deleting and duplicating
 * refill the list afterwards. Add and Edit share one call to the editor, then let the common rules
 * settle the default before the settings are written.
 */
#include "dialogs/wx/DlgJDKProfiles.h"

#include "core/ResourceStrings.h"
#include "dialogs/ProfileTraits.h"
#include "dialogs/wx/DlgJDKProfile.h"
#include "project/model/UserPrompter.h"
#include "project/settings/JdkProfileActivation.h"
#include "resources/StringTable.h"
#include "ui/wx/ResourceText.h"

namespace talvor {

namespace {

using Rules = ProfileListRules<AdmCompiler, JdkProfileTraits>;

} // namespace

DlgJDKProfiles::DlgJDKProfiles(wxWindow* parent, ProfileRegistry& registry, CGlobalSetting& settings,
                               UserPrompter& prompter)
    : ProfileListDialog(
          parent, resourceText(resources::IDS_JDK_PROFILES_33653),
          {{resourceText(resources::IDS_NAME), 100}, {resourceText(resources::IDS_HOME_PATH), 0}}, true,
          prompter),
      registry_(registry), settings_(settings) {
    setHelpTopic("JDKProfile.html");
    // Done before the list is filled so that a profile made here is shown at once; the dialog
    // counts as modified only if one was made.
    if (registry_.compilers().empty() && createDefaultJdkProfile(registry_, settings_) != nullptr)
        setModified();
    fillList();
}

std::vector<ProfileListDialog::Row> DlgJDKProfiles::rows() const {
    std::vector<Row> rows;
    for (const auto& profile : registry_.compilers())
        rows.push_back(
            {{profile->getName(), profile->getHomePath()}, profile.get() == registry_.defaultCompiler()});
    return rows;
}

// created stays null after a cancel and after the edit of an existing profile, which the editor
// changes in place.
bool DlgJDKProfiles::edit(AdmCompiler* profile, std::unique_ptr<AdmCompiler>& created) {
    if (runEditor)
        return runEditor(profile, created);
    DlgJDKProfile editor(this, registry_, profile, prompter(), settings_.getDefaultFolder());
    const bool ok = editor.ShowModal() == wxID_OK;
    created = editor.takeCreated();
    return ok;
}

void DlgJDKProfiles::addProfile() {
    std::unique_ptr<AdmCompiler> created;
    if (!edit(nullptr, created) || created == nullptr)
        return;
    AdmCompiler& added = registry_.addCompiler(std::move(created));
    // The rules run after the profile has joined the list, so they take it into account too.
    registry_.setDefaultCompiler(
        Rules::defaultAfterChange(registry_.compilers(), registry_.defaultCompiler()));
    saveProfiles();
    fillList();
    // The added profile is taken to be the last one in the registry.
    selectProfile(registry_.compilers().size() - 1);
    (void)added;
}

void DlgJDKProfiles::editProfile(std::size_t index) {
    AdmCompiler* profile = registry_.compilers()[index].get();
    std::unique_ptr<AdmCompiler> created;
    if (!edit(profile, created))
        return;
    registry_.setDefaultCompiler(
        Rules::defaultAfterChange(registry_.compilers(), registry_.defaultCompiler()));
    if (reactivate)
        reactivate();
    saveProfiles();
    fillList();
    selectProfile(index);
}

void DlgJDKProfiles::deleteProfiles(const std::vector<std::size_t>& indexes) {
    // Pointers are collected before anything is removed, because each removal shifts the later
    // indexes: with 1 and 2 selected, removing 1 would move the other profile to 1.
    std::vector<AdmCompiler*> doomed;
    for (std::size_t index : indexes) {
        AdmCompiler* profile = registry_.compilers()[index].get();
        // A refused profile is reported and passed over; the rest of the selection is still
        // deleted.
        if (Rules::deleteRefusal(*profile, registry_.defaultCompiler()) != DeleteRefusal::None) {
            showError(resources::IDS_ERROR_DEFAULT_JDK_PROFILE_CANNOT);
            continue;
        }
        doomed.push_back(profile);
    }
    for (AdmCompiler* profile : doomed) {
        // Users of the profile must let go while it still exists, so this comes before the
        // removal.
        if (forgetProfile)
            forgetProfile(*profile);
        registry_.removeCompiler(*profile);
    }
    if (!doomed.empty())
        saveProfiles();
    fillList();
}

void DlgJDKProfiles::duplicateProfile(std::size_t index) {
    const AdmCompiler& source = *registry_.compilers()[index];
    std::unique_ptr<AdmCompiler> copy = source.clone();
    // Named before it is added, so the name is chosen against a list that does not yet hold the
    // copy.
    copy->setName(
        Rules::duplicateName(registry_.compilers(), source, loadResourceString(resources::IDS_COPY_D)));
    registry_.addCompiler(std::move(copy));
    setModified();
    fillList();
    selectProfile(registry_.compilers().size() - 1);
}

void DlgJDKProfiles::setDefaultProfile(std::size_t index) {
    registry_.setDefaultCompiler(registry_.compilers()[index].get());
}

void DlgJDKProfiles::saveProfiles() {
    std::string error;
    if (!settings_.saveCompilers(registry_, &error))
        showError(resources::IDS_SETTINGS_WRITE_FAILED, error);
}

} // namespace talvor
