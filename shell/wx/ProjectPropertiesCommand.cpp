#include "shell/wx/ProjectPropertiesCommand.h"

#include "core/ResourceStrings.h"
#include "dialogs/wx/DlgEditProject.h"
#include "panes/wx/PanProjectManager.h"
#include "project/model/AdmProject.h"
#include "project/settings/CGlobalSetting.h"
#include "project/workspace/AdmWorkspace.h"
#include "resources/StringTable.h"
#include "shell/wx/CMainFrame.h"
#include "shell/wx/ProfileCommands.h"
#include "shell/wx/ProjectTools.h"
#include "ui/CommandIds.h"

#include <wx/menu.h>

namespace talvor {

ProjectPropertiesCommand::ProjectPropertiesCommand(CMainFrame& frame, ShellContext& context)
    : CommandArea(context.commands), frame_(frame), context_(context) {
    addCommand(kCommandId, [this] {
        if (AdmProject* project = targetProject())
            editProject(*project, DlgEditProject::kGeneralPage);
    });
    context_.tools.builder().setEditJdkProfile(
        [this](AdmProject& project) { return editProject(project, DlgEditProject::kJdkPage); });
    if (PanProjectManager* pane = frame_.projectManager()) {
        // A project item's menu offers its properties.
        pane->setContextMenuHandler([this, pane](AdmBase& item, const wxPoint& at) {
            if (dynamic_cast<AdmProject*>(&item) == nullptr)
                return;
            wxMenu menu;
            const int id = windowIdOfCommand(kCommandId);
            menu.Append(id, wxString::FromUTF8(loadResourceString(resources::IDS_PROPERTIES_33434)));
            menu.Bind(
                wxEVT_MENU, [this](wxCommandEvent&) { context_.commands.execute(kCommandId); }, id);
            pane->PopupMenu(&menu, at);
        });
    }
}

ProjectPropertiesCommand::~ProjectPropertiesCommand() {
    context_.tools.builder().setEditJdkProfile({});
    if (PanProjectManager* pane = frame_.projectManager())
        pane->setContextMenuHandler({});
}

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
    dialog.setRefreshTree([this](AdmProject& applied) {
        if (PanProjectManager* pane = frame_.projectManager())
            pane->builder().refreshProject(applied);
    });
    dialog.setProfilesCommands(
        [this](wxWindow* parent) { return frame_.profileCommands().showJdkProfiles(parent); },
        [this](wxWindow* parent) { return frame_.profileCommands().showServerProfiles(parent); });
    const bool ok = dialog.ShowModal() == wxID_OK;
    return ok || dialog.wasApplied();
}

} // namespace talvor
