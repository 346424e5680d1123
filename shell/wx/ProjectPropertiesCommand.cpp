/*
 * Opens the project properties dialog from two entry points that share one method: the registered
 * command, which starts on the general page, and a callback given to the builder, which starts on
 * the JDK page. The callback returns the dialog's outcome to the builder.
 */
#include "shell/wx/ProjectPropertiesCommand.h"

#include "dialogs/wx/DlgEditProject.h"
#include "panes/wx/PanProjectManager.h"
#include "project/model/AdmProject.h"
#include "project/settings/CGlobalSetting.h"
#include "project/workspace/AdmWorkspace.h"
#include "shell/wx/CMainFrame.h"
#include "shell/wx/ProfileCommands.h"
#include "shell/wx/ProjectTools.h"

namespace talvor {

ProjectPropertiesCommand::ProjectPropertiesCommand(CMainFrame& frame, ShellContext& context)
    : CommandArea(context.commands), frame_(frame), context_(context) {
    addCommand(kCommandId, [this] {
        if (AdmProject* project = targetProject())
            editProject(*project, DlgEditProject::kGeneralPage);
    });
    context_.tools.builder().setEditJdkProfile(
        [this](AdmProject& project) { return editProject(project, DlgEditProject::kJdkPage); });
}

ProjectPropertiesCommand::~ProjectPropertiesCommand() {
    // The builder's callback captures this object, so it is emptied before the object goes.
    context_.tools.builder().setEditJdkProfile({});
}

// A project selected in the tree wins over the active one; without a pane or a selection the
// active project is used.
AdmProject* ProjectPropertiesCommand::targetProject() const {
    if (PanProjectManager* pane = frame_.projectManager()) {
        if (AdmProject* selected = pane->getSelectedProject())
            return selected;
    }
    AdmWorkspace* workspace = frame_.workspace();
    return workspace != nullptr ? workspace->getActiveProject() : nullptr;
}

bool ProjectPropertiesCommand::editProject(AdmProject& project, int startPage) {
    DlgEditProject dialog(&frame_, project, startPage, context_.settings.getDefaultFolder());
    // The pane is looked up at each refresh, as the frame may have none.
    dialog.setRefreshTree([this](AdmProject& applied) {
        if (PanProjectManager* pane = frame_.projectManager())
            pane->builder().refreshProject(applied);
    });
    dialog.setProfilesCommands(
        [this](wxWindow* parent) { return frame_.profileCommands().showJdkProfiles(parent); },
        [this](wxWindow* parent) { return frame_.profileCommands().showServerProfiles(parent); });
    // Changes applied before the dialog is cancelled still count, so Apply followed by Cancel
    // gives true.
    const bool ok = dialog.ShowModal() == wxID_OK;
    return ok || dialog.wasApplied();
}

} // namespace talvor
