/*
 * Shows a project's run profiles in the shared list dialog and turns the list's actions into
 * changes of the project. A row's number is also the profile's index in getRunProfiles(), because
 * rows() keeps that order, so the action methods look the profile up directly. Adding, editing,
 * deleting and duplicating follow one path: change the project, call setModified(), refill the
 * list. Except after a deletion, the affected row is then selected again. The editor hands back a
 * new profile through an owning pointer, and the project receives it after OK.
 */
#include "dialogs/wx/DlgRunProfiles.h"

#include "core/ResourceStrings.h"
#include "dialogs/ProfileTraits.h"
#include "dialogs/wx/DlgRunProfile.h"
#include "project/model/AdmJspRunProfile.h"
#include "project/model/UserPrompter.h"
#include "resources/StringTable.h"
#include "ui/wx/ResourceText.h"

namespace talvor {

namespace {

using RunProfileRules = ProfileListRules<AdmRunProfile, RunProfileTraits>;

// The kind of project is read from the type of profile it creates: a throwaway one is made, tested
// and destroyed on return. The const_cast is there because newRunProfile() is not const; the probe
// is never added to the project.
bool webProject(const AdmProject& project) {
    std::unique_ptr<AdmRunProfile> probe = const_cast<AdmProject&>(project).newRunProfile();
    return dynamic_cast<AdmJspRunProfile*>(probe.get()) != nullptr;
}

} // namespace

DlgRunProfiles::DlgRunProfiles(wxWindow* parent, AdmProject& project, UserPrompter& prompter,
                               std::string defaultFolder)
    : ProfileListDialog(
          parent, "Run Profiles",
          {{resourceText(resources::IDS_NAME), 150},
           {webProject(project) ? wxString("Directory Index") : resourceText(resources::IDS_COMMAND), 250}},
          false, prompter),
      project_(project), defaultFolder_(std::move(defaultFolder)) {
    setHelpTopic("RunProfile.html");
    // The list is filled here and not by the base constructor, since the rows() override can be
    // reached, and project_ is set, only once the base part is built.
    fillList();
}

std::vector<ProfileListDialog::Row> DlgRunProfiles::rows() const {
    std::vector<Row> rows;
    const AdmRunProfile* active = project_.getActiveRunProfile();
    for (const auto& profile : project_.getRunProfiles()) {
        std::string second;
        if (const auto* web = dynamic_cast<const AdmJspRunProfile*>(profile.get())) {
            second = web->getDirectoryIndex();
        } else {
            // When no command can be built, the row shows the reason in its place, so the column
            // also tells which profiles cannot run.
            const RunCommand command = profile->getCommandLine(false, false);
            second = command.command ? command.command->quotedForDisplay() : command.error;
        }
        rows.push_back({{profile->getName(), second}, profile.get() == active});
    }
    return rows;
}

// Returns whether the editor ended with OK. created is assigned after Cancel too, so callers must
// test the result first; for an existing profile they ignore it.
bool DlgRunProfiles::edit(AdmRunProfile* profile, std::unique_ptr<AdmRunProfile>& created) {
    if (runEditor)
        return runEditor(profile, created);
    DlgRunProfile editor(this, project_, profile, prompter(), defaultFolder_);
    const bool ok = editor.ShowModal() == wxID_OK;
    created = editor.takeCreated();
    return ok;
}

void DlgRunProfiles::addProfile() {
    std::unique_ptr<AdmRunProfile> created;
    if (!edit(nullptr, created) || created == nullptr)
        return;
    project_.addRunProfile(std::move(created));
    setModified();
    fillList();
    // Relies on addRunProfile() appending: with three profiles before, the new one is at index 3,
    // which is size() - 1.
    selectProfile(project_.getRunProfiles().size() - 1);
}

void DlgRunProfiles::editProfile(std::size_t index) {
    std::unique_ptr<AdmRunProfile> created;
    if (!edit(project_.getRunProfiles()[index].get(), created))
        return;
    setModified();
    fillList();
    selectProfile(index);
}

// Works on the first index alone, so indexes must not be empty. The refusal is tested before the
// question, so nobody confirms a deletion that will not happen. The reference points at the
// project's own profile and is not used after deleteRunProfile().
void DlgRunProfiles::deleteProfiles(const std::vector<std::size_t>& indexes) {
    const AdmRunProfile& profile = *project_.getRunProfiles()[indexes.front()];
    if (!canDelete(indexes.front()))
        return;
    if (prompter().ask(loadResourceString(resources::IDS_CONFIRMATION_ARE_YOU_SURE), PromptButtons::YesNo,
                       PromptIcon::Question) != PromptAnswer::Yes)
        return;
    project_.deleteRunProfile(profile);
    setModified();
    fillList();
}

void DlgRunProfiles::duplicateProfile(std::size_t index) {
    const AdmRunProfile& source = *project_.getRunProfiles()[index];
    std::unique_ptr<AdmRunProfile> copy = source.clone();
    // The name is worked out while the copy is still outside the list, so the copy's own name
    // plays no part in it. No editor opens here.
    copy->setName(RunProfileRules::duplicateName(project_.getRunProfiles(), source,
                                                 loadResourceString(resources::IDS_COPY_D)));
    project_.addRunProfile(std::move(copy));
    setModified();
    fillList();
    selectProfile(project_.getRunProfiles().size() - 1);
}

void DlgRunProfiles::setDefaultProfile(std::size_t index) {
    project_.setActiveRunProfile(project_.getRunProfiles()[index].get());
}

bool DlgRunProfiles::canDelete(std::size_t index) const {
    return RunProfileRules::deleteRefusal(*project_.getRunProfiles()[index], nullptr) == DeleteRefusal::None;
}

void DlgRunProfiles::saveProfiles() {
    // A refusal is told by the project, with its reason.
    project_.save(false);
}

} // namespace talvor
