/*
 * Runs the modal wizards that write new classes, interfaces, packages and projects, and brings the
 * result into the frame. Each run method hands its dialog a callback that records success in a
 * local variable, so the return value tells whether something was made, not how the dialog was
 * closed. Menu commands choose their target folder through newTypeTarget, while the package pane
 * passes its own. For a new project the files are written first, and the workspace then takes in
 * or opens the result.
 */
#include "shell/wx/WizardCommands.h"

#include "classpath/PackageManager.h"
#include "core/ResourceStrings.h"
#include "dialogs/PackageIndexTypes.h"
#include "dialogs/wx/DlgNewClass.h"
#include "dialogs/wx/DlgNewPackage.h"
#include "dialogs/wx/DlgNewProject.h"
#include "panes/wx/PanPackageFrame.h"
#include "panes/wx/PanPackageView.h"
#include "panes/wx/PanProjectManager.h"
#include "project/model/AdmProject.h"
#include "project/model/AdmSource.h"
#include "project/settings/CGlobalSetting.h"
#include "project/workspace/AdmWorkspace.h"
#include "resources/CommandId.h"
#include "resources/StringTable.h"
#include "shell/FrameCommandRules.h"
#include "shell/wx/CMainFrame.h"
#include "shell/wx/ProfileCommands.h"
#include "shell/wx/ShellContext.h"
#include "ui/DataFolder.h"
#include "ui/wx/CMessageBoxDialog.h"

namespace talvor {

WizardCommands::WizardCommands(CMainFrame& frame, ShellContext& context)
    : CommandArea(context.commands), frame_(frame), context_(context), templateFolder_(dataFolder()) {
    // Both commands share one handler. The id is captured by value because the handler runs long
    // after the loop has ended.
    for (const unsigned id : {resources::kCmdCreateNewClass, resources::kCmdCreateNewInterface}) {
        addCommand(
            id,
            [this, id] {
                if (AdmFolder* target = newTypeTarget())
                    runNewClassDialog(id == resources::kCmdCreateNewInterface, *target);
                else
                    CMessageBoxDialog(
                        &frame_, "The project has no source folder.",
                        wxString::FromUTF8(loadResourceString(id == resources::IDS_CREATE_NEW_INTERFACE
                                                                  ? resources::IDS_NEW_INTERFACE
                                                                  : resources::IDS_NEW_CLASS)),
                        PromptIcon::Error, MessageBoxButtons::Ok)
                        .ShowModal();
            },
            FrameCommandRules::update(id));
    }
    // Passing false asks for a project that replaces the open workspace instead of joining it.
    addCommand(
        resources::kCmdNewProject, [this] { frame_.runNewProjectDialog(false); },
        FrameCommandRules::update(resources::kCmdNewProject));
}

void WizardCommands::attachPackagePane(PanPackageFrame& pane) {
    // The handler holds this object's address, so the pane must not call it once this object is
    // gone.
    pane.packageView().setNewTypeHandler(
        [this](bool isInterface, AdmFolder& target) { runNewClassDialog(isInterface, target); });
}

AdmFolder* WizardCommands::newTypeTarget() const {
    if (frame_.workspace() == nullptr)
        return nullptr;
    // A selection counts when it is a source folder that belongs to a project. With any other
    // selection, or no tree, the active project's first source root is used.
    if (PanProjectManager* tree = frame_.projectManager())
        if (AdmFolder* folder = tree->getSelectedFolder(); folder != nullptr &&
                                                           folder->getProject() != nullptr &&
                                                           folder->getKind() == AdmFolder::kSourceFolder)
            return folder;
    AdmProject* project = frame_.workspace()->getActiveProject();
    return project != nullptr && !project->getSourceRoots().empty() ? project->getSourceRoots().front().get()
                                                                    : nullptr;
}

bool WizardCommands::runNewClassDialog(bool isInterface, AdmFolder& target) {
    AdmProject* project = target.getProject();
    if (project == nullptr)
        return false;
    // The dialog is given this index by reference and by pointer, so it is declared before the
    // dialog and destroyed after it.
    PackageIndexTypes types(project->getPackageManager());
    // Doubles as the success flag: it stays empty until the dialog reports a file.
    std::string written;
    DlgNewClass dialog(&frame_, isInterface, target, types, &types, templateFolder_,
                       [&written](const std::string& file) { written = file; });
    // Gives the dialog the string id of what is still being read, or 0 when reading is done. The
    // class path is asked about first, and wait(0) polls without blocking the UI thread.
    dialog.setReading([project] {
        if (!project->getPackageManager().getCorePackagesReady().wait(0))
            return static_cast<int>(resources::IDS_READING_CLASS_PATH);
        return project->sourcesRead() ? 0 : static_cast<int>(resources::IDS_READING_PROJECT_SOURCES);
    });
    dialog.ShowModal();
    if (written.empty())
        return false;
    // The file opens after the modal loop has ended. The result stays true whatever comes of
    // opening it, since the file exists by then.
    frame_.openPath(written);
    return true;
}

bool WizardCommands::runNewPackageDialog(AdmProject& project) {
    // Refused before the dialog is made, as a package needs a source root to go into.
    if (project.getSourceRoots().empty()) {
        context_.prompter.inform(loadResourceString(resources::IDS_ERROR_CANNOT_CREATE_PACKAGE_WITHOUT),
                                 PromptIcon::Error);
        return false;
    }
    bool made = false;
    DlgNewPackage dialog(&frame_, project, [this, &project, &made](AdmSource& root, const std::string&) {
        // Set before the tree is looked up, so a missing project tree does not turn a made package
        // into a failure.
        made = true;
        PanProjectManager* tree = frame_.projectManager();
        if (tree == nullptr)
            return;
        ProjectTreeBuilder& builder = tree->builder();
        // The project comes before its source folder, so the parent is expanded before the child.
        // An item for which the tree gives no node is passed over.
        for (const AdmBase* item : std::initializer_list<const AdmBase*>{&project, &root})
            if (const TreePort::Node node = builder.ensureTreeItem(*item); node != TreePort::kNone)
                builder.expandNode(node);
    });
    dialog.ShowModal();
    return made;
}

bool WizardCommands::runNewProjectDialog(bool addToWorkspace) {
    // With addToWorkspace but no open workspace this is null, and the wizard takes the replacing
    // path.
    AdmWorkspace* open = addToWorkspace ? frame_.workspace() : nullptr;
    bool made = false;
    // Runs while the dialog is still up. It returns false when the project was not made; an
    // emptied error text leaves the dialog no message from here.
    const auto create = [this, open, &made](const NewProjectPlan& plan, bool replaceExisting,
                                            std::string* error) {
        // The plan is checked; a name the workspace has is refused before anything is written, and
        // only now does the open workspace close.
        if (open != nullptr) {
            if (open->findProject(plan.name()) != nullptr) {
                *error = loadResourceString(resources::IDS_PROJECT_SAME_NAME);
                return false;
            }
        } else if (!frame_.agreesToCloseWorkspace() || !frame_.closeWorkspace()) {
            error->clear();
            return false;
        }
        if (!plan.write(replaceExisting, error))
            return false;
        std::unique_ptr<AdmProject> project = plan.makeProject(context_.services);
        // The new file holds the project's settings; the save adds its server profile. A refusal
        // was told, with its reason, by the project itself.
        if (!project->createNew(plan.projectFile()) || !project->save(false)) {
            error->clear();
            return false;
        }
        // The raw pointer is taken before the unique_ptr is handed to the frame, so it need not be
        // read from there afterwards.
        AdmProject* shown = project.get();
        if (open != nullptr) {
            if (!frame_.addProjectToWorkspace(project))
                return false;
        } else {
            // Here the workspace is opened from the file just written. The local project was not
            // handed over and dies when this callback returns, so the pane must be shown the
            // workspace's active project instead.
            if (!frame_.openWorkspaceFile(plan.projectFile()))
                return false;
            shown = frame_.workspace() != nullptr ? frame_.workspace()->getActiveProject() : nullptr;
        }
        if (PanPackageFrame* pane = frame_.packagePane(); pane != nullptr && shown != nullptr)
            pane->packageView().showProject(shown);
        // Reached after the last step that can fail. If the frame refuses the project, the files
        // are already on disk but the wizard still reports false.
        made = true;
        return true;
    };
    DlgNewProject dialog(&frame_, templateFolder_ + "/pTemplates", context_.settings.getDefaultFolder(),
                         context_.services, create);
    // The profile dialogs get the window passed in as parent, so they can open above this modal
    // dialog instead of behind it.
    dialog.setProfilesCommands(
        [this](wxWindow* parent) { return frame_.profileCommands().showJdkProfiles(parent); },
        [this](wxWindow* parent) { return frame_.profileCommands().showServerProfiles(parent); });
    dialog.ShowModal();
    return made;
}

} // namespace talvor
