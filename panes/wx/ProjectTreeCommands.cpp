/*
 * Decides which project tree commands are available and carries them out. Update events, the
 * context menu and the tree's delete handler all rely on state(), which first asks handles()
 * whether the command can be served and then puts a fresh context from the pane to
 * ProjectCommandRules. run() repeats that check, then dispatches to a host hook, the model or one
 * of the private methods below. The multi-item commands make a plan from the selection, let
 * ProjectItemWalks execute it and write failures to the build output. The constructor installs
 * callbacks in the pane that the destructor takes out, so the pane must outlive this object.
 */
#include "panes/wx/ProjectTreeCommands.h"

#include "core/PathUtils.h"
#include "core/ResourceStrings.h"
#include "panes/ProjectItemWalks.h"
#include "panes/ProjectMenuBuilder.h"
#include "panes/ProjectTreeRules.h"
#include "panes/wx/PanProjectManager.h"
#include "panes/wx/ProjectManagerTreeCtrl.h"
#include "panes/wx/WxTreePort.h"
#include "project/build/AppletPageWriter.h"
#include "project/build/ToolRunner.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmFolder.h"
#include "project/model/AdmJspProject.h"
#include "project/model/AdmProject.h"
#include "project/model/AdmSource.h"
#include "project/model/DesktopIntegration.h"
#include "project/model/ProjectServices.h"
#include "project/model/UserPrompter.h"
#include "project/output/OutputSink.h"
#include "project/settings/CGlobalSetting.h"
#include "project/workspace/AdmWorkspace.h"
#include "resources/StringTable.h"
#include "ui/CommandIds.h"
#include "ui/wx/ChosenPaths.h"
#include "ui/wx/CommandBars.h"

#include <wx/clipbrd.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/utils.h>

#include <filesystem>
#include <set>
#include <system_error>

namespace talvor {

namespace {

// Every command a menu of the tree may hold.
bool isTreeCommand(unsigned command) {
    // Built once, on the first call. A new command needs an entry here as well as a case in run():
    // without the entry onUpdate() passes its event on, and handles() refuses it unless it has a
    // hook case there.
    static const std::set<unsigned> all = {kCmdRemoveProject,
                                           kCmdCompileFile,
                                           kCmdNewFolder,
                                           kCmdExclude,
                                           kCmdHideExternalFiles,
                                           kCmdProperties,
                                           kCmdSetAsActive,
                                           kCmdSaveProject,
                                           kCmdSaveProjectAs,
                                           kCmdCompileProject,
                                           kCmdExcludeClasspath,
                                           kCmdCloseWorkspace,
                                           kCmdSaveWorkspaceAs,
                                           kCmdSaveWorkspace,
                                           kCmdAddNewProject,
                                           kCmdAddExistingProject,
                                           kCmdCopy,
                                           kCmdPaste,
                                           kCmdDelete,
                                           kCmdCut,
                                           kCmdRefreshWorkspace,
                                           kCmdNewFile,
                                           kCmdNewClass,
                                           kCmdNewInterface,
                                           kCmdRename,
                                           kCmdImportFolder,
                                           kCmdImportFiles,
                                           kCmdCreatePackage,
                                           kCmdRun,
                                           kCmdOpenAndShowOutline,
                                           kCmdLocateInPackageView,
                                           kCmdOpenInBrowser,
                                           kCmdGenerateHtmlFile,
                                           kCmdRunDefaultTarget,
                                           kCmdViewDynamicPage,
                                           kCmdGenerateAntScript};
    return all.contains(command);
}

// Asks only whether the file format is offered and reads no data. False also means that the
// clipboard could not be opened, for instance while another program holds it. After a successful
// Open() the Close() must follow, or the clipboard stays locked.
bool clipboardHasFiles() {
    if (wxTheClipboard == nullptr || !wxTheClipboard->Open())
        return false;
    const bool files = wxTheClipboard->IsSupported(wxDataFormat(wxDF_FILENAME));
    wxTheClipboard->Close();
    return files;
}

} // namespace

// The parameter is moved into host_ before the body runs, so the body must read host_ and not
// host.
ProjectTreeCommands::ProjectTreeCommands(PanProjectManager& pane, Host host)
    : pane_(pane), host_(std::move(host)) {
    // The tree shows what the workspace options say from the first workspace on.
    pane_.builder().setShowCompatibleOnly(host_.settings.showCompatibleFiles);
    pane_.builder().setShowExternalFiles(host_.settings.showExternalFiles);
    // Update events travel up from child windows, so this one handler on the pane also answers for
    // its children. The destructor must unbind with the same event, method and object.
    pane_.Bind(wxEVT_UPDATE_UI, &ProjectTreeCommands::onUpdate, this);
    // The item handed over is ignored, because createMenu() works from the tree's whole selection.
    pane_.setContextMenuHandler([this](AdmBase&, const wxPoint& point) {
        // The tree's point, in the pane that shows the menu.
        showMenu(pane_.ScreenToClient(pane_.tree().ClientToScreen(point)));
    });
    // deleteSelection() does not consult the rules itself, and this path does not go through
    // run(), so the state is checked here. Otherwise the handler could delete where the menu shows
    // Delete disabled.
    pane_.setDeleteHandler([this] {
        if (state(kCmdDelete).enabled)
            deleteSelection();
    });
    // A background copy that went wrong says so where the build's lines go, not in a message box.
    pane_.transfer().setBackgroundFailureHandler(
        [this](const std::string& source, const std::vector<std::string>& failures) {
            // The pane is shown once, before the lines. Each failure gets its own line, which
            // repeats the source so that lines of different copies can be told apart.
            host_.output.show(OutputPane::Build);
            for (const std::string& failure : failures)
                host_.output.append(
                    OutputPane::Build,
                    ">" + formatResourceString(resources::IDS_TRANSFER_FAILED, {source, failure}) + "\n",
                    TextKind::Notice);
        });
}

// The pane keeps callbacks that capture this object. Empty ones replace them here, so that a later
// click, key or finished copy does not call into a destroyed object.
ProjectTreeCommands::~ProjectTreeCommands() {
    pane_.Unbind(wxEVT_UPDATE_UI, &ProjectTreeCommands::onUpdate, this);
    pane_.setContextMenuHandler({});
    pane_.setDeleteHandler({});
    pane_.transfer().setBackgroundFailureHandler({});
}

// A snapshot for one decision: it holds plain pointers into the model and the host's state, so use
// it at once and do not store it. The ui and workspace fields are null when the host gave no hook
// for them.
ProjectCommandContext ProjectTreeCommands::context(bool withClipboard) const {
    ProjectCommandContext c;
    c.ui = host_.uiState ? &host_.uiState() : nullptr;
    c.workspace = host_.workspace ? host_.workspace() : nullptr;
    c.caretProject = pane_.getSelectedProject();
    c.caretItem = pane_.getSelectedItem();
    c.selected = pane_.builder().selectedItems();
    c.onDisk = pane_.isSelectionOnDisk();
    // The order matters: the clipboard is opened only when withClipboard is true. Otherwise the
    // field is false whatever the clipboard holds, so rules that depend on it need a context made
    // with true.
    c.clipboardHasFiles = withClipboard && clipboardHasFiles();
    return c;
}

// For a command that cannot work without its hook, the answer is whether the hook is set. run()
// and locateInPackageView() rely on this and call those hooks untested; calling an empty
// std::function would throw. A command that gets such a hook belongs in this switch.
bool ProjectTreeCommands::handles(unsigned command) const {
    switch (command) {
    case kCmdAddExistingProject:
        return static_cast<bool>(host_.addExistingProjects);
    case kCmdAddNewProject:
        return static_cast<bool>(host_.addNewProject);
    case kCmdCloseWorkspace:
        return static_cast<bool>(host_.closeWorkspace);
    case kCmdRefreshWorkspace:
        return static_cast<bool>(host_.reopenWorkspace);
    case kCmdNewClass:
    case kCmdNewInterface:
        return static_cast<bool>(host_.newType);
    case kCmdCreatePackage:
        return static_cast<bool>(host_.newPackage);
    case kCmdProperties:
        return static_cast<bool>(host_.properties);
    case kCmdLocateInPackageView:
        return static_cast<bool>(host_.locateInPackages);
    // Opening in the browser and opening with the outline also use hooks but are not listed above,
    // because run() can do them without: it falls back to the desktop, or opens the file and shows
    // no outline.
    default:
        return isTreeCommand(command);
    }
}

CommandState ProjectTreeCommands::state(unsigned command) const {
    // A command without a handler is disabled before the rules are asked, so they cannot enable
    // it. The missing text leaves the entry's caption as it was.
    if (!handles(command))
        return CommandState{.enabled = false, .checked = false, .text = std::nullopt};
    // Update events come often and for many commands, so only Paste bears the cost of opening the
    // clipboard.
    return ProjectCommandRules::state(command, context(command == kCmdPaste));
}

void ProjectTreeCommands::onUpdate(wxUpdateUIEvent& event) {
    const unsigned command = commandOfWindowId(event.GetId());
    if (!isTreeCommand(command)) {
        // Skipping lets other handlers answer for commands that are not the tree's; without it
        // this handler would swallow their updates.
        event.Skip();
        return;
    }
    const CommandState now = state(command);
    event.Enable(now.enabled);
    // Only a text chosen by the rules replaces the caption; otherwise the label that createMenu()
    // loaded remains.
    if (now.text)
        event.SetText(wxString::FromUTF8(*now.text));
}

std::unique_ptr<wxMenu> ProjectTreeCommands::createMenu() const {
    // The entries depend on the kinds of the selected items alone. Whether an entry is enabled is
    // settled later, in showMenu().
    const auto entries =
        ProjectMenuBuilder::buildMenu(ProjectSelectionFacts::of(pane_.builder().selectedItems()));
    if (entries.empty())
        return nullptr;
    auto menu = std::make_unique<wxMenu>();
    // Entries are added under window ids, not command numbers. onUpdate() and showMenu() turn them
    // back with commandOfWindowId(), so an entry added with a raw command number would not be
    // recognised.
    for (const auto& entry : entries) {
        // Command 0 marks a separator, so no real command may have that number.
        if (entry.command == 0)
            menu->AppendSeparator();
        else
            menu->Append(CommandBars::windowId(entry.command),
                         wxString::FromUTF8(loadResourceString(entry.label)));
    }
    return menu;
}

void ProjectTreeCommands::showMenu(const wxPoint& point) {
    std::unique_ptr<wxMenu> menu = createMenu();
    if (menu == nullptr)
        return;
    // The rules decide each entry's state and text before the menu opens: the toolkit's popup on
    // GTK runs no update pass of its own that reaches the pane.
    menu->UpdateUI(&pane_);
    // This call returns the chosen id instead of sending a menu event, so the command is run here.
    // A menu closed without a choice gives wxID_NONE and runs nothing.
    const int chosen = pane_.GetPopupMenuSelectionFromUser(*menu, point);
    if (chosen != wxID_NONE)
        run(commandOfWindowId(chosen));
}

// Checks the state again, since it may have changed after the menu was drawn and callers need not
// have asked. True means that the command was dispatched, not that it succeeded: a failed save or
// a deletion the user declined also returns true.
bool ProjectTreeCommands::run(unsigned command) {
    if (!handles(command) || !state(command).enabled)
        return false;
    ProjectServices& services = host_.services;
    // These pointers are read before the action. An action that closes, reloads or removes
    // something can leave them outdated, so the cases below do not use the affected pointer
    // afterwards.
    AdmWorkspace* workspace = host_.workspace ? host_.workspace() : nullptr;
    AdmProject* project = pane_.getSelectedProject();
    AdmBase* caret = pane_.getSelectedItem();
    ProjectTreeBuilder& builder = pane_.builder();
    switch (command) {
    case kCmdAddExistingProject:
        host_.addExistingProjects();
        break;
    case kCmdAddNewProject:
        host_.addNewProject();
        break;
    case kCmdCloseWorkspace:
        host_.closeWorkspace();
        break;
    case kCmdRefreshWorkspace:
        host_.reopenWorkspace();
        pane_.builder().selectRoot();
        break;
    case kCmdNewClass:
    case kCmdNewInterface:
        host_.newType(command == kCmdNewInterface);
        break;
    case kCmdCreatePackage:
        if (project != nullptr)
            host_.newPackage(*project);
        break;
    case kCmdProperties:
        host_.properties();
        break;
    case kCmdSaveWorkspace:
        // A plain save only tells the builder about the workspace's own item, while Save As below
        // refreshes the whole tree. When save() returns false the tree is left alone in both
        // cases.
        if (workspace != nullptr && workspace->save(false))
            builder.renamed(*workspace);
        break;
    case kCmdSaveWorkspaceAs:
        if (workspace != nullptr && workspace->save(true))
            pane_.refreshTree(workspace);
        break;
    case kCmdHideExternalFiles:
        // The setting is what the constructor reads for the next tree, and the builder's flag
        // serves the present one. The refresh comes last so that it works with the new flag.
        host_.settings.showExternalFiles = false;
        builder.setShowExternalFiles(false);
        pane_.refreshExternalFiles();
        break;
    case kCmdSetAsActive:
        if (project != nullptr)
            setAsActive(*project);
        break;
    case kCmdRemoveProject:
        // Once the removal has succeeded, project is not touched again; the refresh needs only the
        // workspace.
        if (workspace != nullptr && project != nullptr && workspace->removeProject(*project))
            pane_.refreshTree(workspace);
        break;
    case kCmdSaveProject:
        if (project != nullptr)
            project->save(false);
        break;
    case kCmdSaveProjectAs:
        if (project != nullptr && project->save(true))
            pane_.refreshTree(workspace);
        break;
    case kCmdCompileProject:
        // The output is cleared only when a build is really handed over, so without task actions
        // the earlier lines stay.
        if (project != nullptr && services.taskActions != nullptr) {
            host_.output.clear(OutputPane::Build);
            services.taskActions->compileProject(*project);
        }
        break;
    case kCmdRun:
        // A project may have no active run profile, and the call below dereferences it. As the
        // output is cleared after all three checks, a run that cannot start keeps the previous
        // output.
        if (project != nullptr && services.taskActions != nullptr &&
            project->getActiveRunProfile() != nullptr) {
            host_.output.clear(OutputPane::Run);
            services.taskActions->runProfile(*project->getActiveRunProfile(), false);
        }
        break;
    case kCmdGenerateAntScript:
        // The caret must be on the project item itself: unlike the cases that use
        // getSelectedProject(), an item inside the project does not count. The null test must come
        // before writeBuildXml(), which takes a reference.
        if (auto* shown = dynamic_cast<AdmProject*>(caret);
            shown != nullptr && host_.ant.writeBuildXml(*shown)) {
            // The watcher awaits a missing output folder and misses what was written into it before
            // it watched: the folder is listed now, and its items come in through the model.
            shown->getOutput().loadFromDisk();
            // The output folder may have had no tree item until now, so one is ensured before it
            // is expanded.
            builder.expandNode(builder.ensureTreeItem(shown->getOutput()));
        }
        break;
    case kCmdCopy:
    case kCmdCut:
        pane_.copyToClipboard(command == kCmdCut);
        break;
    case kCmdPaste:
        pane_.pasteFromClipboard();
        break;
    case kCmdRename:
        // Only the first selected item is renamed. EditLabel() just opens the editor in the row;
        // the new name arrives when the editing ends, after run() has returned.
        if (!builder.selectedItems().empty())
            pane_.tree().EditLabel(WxTreePort::itemOf(builder.nodeOf(*builder.selectedItems().front())));
        break;
    case kCmdNewFolder:
    case kCmdNewFile:
        newItem(command == kCmdNewFile);
        break;
    case kCmdImportFolder:
        importFolder();
        break;
    case kCmdImportFiles:
        importFiles();
        break;
    case kCmdDelete:
        deleteSelection();
        break;
    case kCmdExclude:
        excludeSelection();
        break;
    case kCmdExcludeClasspath:
        excludeClasspath();
        break;
    case kCmdCompileFile:
        compileSelection();
        break;
    case kCmdOpenAndShowOutline:
        // A result of 0 from open() counts as not opened, and then no outline is shown. A missing
        // outline hook still leaves the file open.
        if (auto* file = dynamic_cast<AdmFile*>(caret);
            file != nullptr && file->open(services) != 0 && host_.showOutline)
            host_.showOutline();
        break;
    case kCmdOpenInBrowser:
        // The host's page hook has priority. Without it the desktop opens the path as a file URL,
        // and a failure is reported in a message with the path and the reason. An item that is not
        // a file does nothing.
        if (auto* file = dynamic_cast<AdmFile*>(caret); file != nullptr && host_.openPage) {
            host_.openPage(file->getPath());
        } else if (file != nullptr && services.desktop != nullptr) {
            std::string error;
            if (!services.desktop->openUrl(fileUrlOfPath(file->getPath()), &error))
                services.prompter.inform(file->getPath() + ": " + error, PromptIcon::Error);
        }
        break;
    case kCmdViewDynamicPage:
        viewDynamicPage();
        break;
    case kCmdGenerateHtmlFile:
        generateHtmlFile();
        break;
    case kCmdRunDefaultTarget:
        runDefaultTarget();
        break;
    case kCmdLocateInPackageView:
        locateInPackageView();
        break;
    // Reached by a command that isTreeCommand() lists but that has no case here.
    default:
        return false;
    }
    return true;
}

// An already active project returns true at once, without refreshing or expanding the tree, so
// callers may use this just to make sure.
bool ProjectTreeCommands::setAsActive(AdmProject& project) {
    AdmWorkspace* workspace = host_.workspace ? host_.workspace() : nullptr;
    if (workspace == nullptr)
        return false;
    if (project.isActiveProject())
        return true;
    workspace->setActiveProject(&project);
    // The active project is read back because setActiveProject() may leave the old one in place;
    // the tree and the package pane change only after a real switch.
    if (workspace->getActiveProject() != &project)
        return false; // refused while debugging
    pane_.refreshTree(workspace);
    if (host_.showProjectInPackages)
        host_.showProjectInPackages(&project);
    // Nodes are looked up after refreshTree(), because nodes fetched before it might belong to
    // items the refresh replaced. The project is expanded before its source roots, from the
    // outside in.
    ProjectTreeBuilder& builder = pane_.builder();
    builder.expandNode(builder.nodeOf(project));
    for (const auto& root : project.getSourceRoots())
        builder.expandNode(builder.nodeOf(*root));
    return true;
}

void ProjectTreeCommands::locateInPackageView() {
    // The project item, or a source root or a folder of a source tree.
    AdmBase* caret = pane_.getSelectedItem();
    AdmProject* project = pane_.getSelectedProject();
    if (project == nullptr || !project->isAvailable())
        return;
    // With the caret on the project itself, folder stays null, and the hook takes that to mean the
    // project's item. With the caret on anything that is neither a folder nor this project,
    // nothing happens and the active project stays as it was.
    const auto* folder = dynamic_cast<const AdmFolder*>(caret);
    if (folder == nullptr && caret != project)
        return;
    // The model's items outlive the tree's refresh that comes with a new active project.
    if (!setAsActive(*project))
        return;
    // The hook is not tested here because handles() refuses the command when it is empty.
    host_.locateInPackages(*project, folder);
}

void ProjectTreeCommands::newItem(bool file) {
    const std::vector<AdmBase*> selected = pane_.builder().selectedItems();
    if (selected.empty())
        return;
    // The first selected item decides where the new one goes. A project stands for its first
    // source root; a project without source roots gives no folder, unless it is one itself, and
    // the command then does nothing.
    auto* folder = dynamic_cast<AdmFolder*>(selected.front());
    if (auto* project = dynamic_cast<AdmProject*>(selected.front());
        project != nullptr && !project->getSourceRoots().empty())
        folder = project->getSourceRoots().front().get();
    if (folder == nullptr)
        return;
    const std::string base = file ? "NewFile" : "NewFolder";
    // No value means that no candidate name was free. For a new folder the message then names the
    // tried range, from NewFolder to NewFolder99.
    const std::optional<std::string> name = freeNewItemName(folder->getPath(), base, file);
    if (!name) {
        host_.services.prompter.inform(formatResourceString(resources::IDS_NO_FREE_NEW_ITEM_NAME,
                                                            {folder->getPath(), base, base + "99"}),
                                       PromptIcon::Error);
        return;
    }
    // The builder supplies a node for the proposed name, and its label is opened for editing at
    // once so that the user can replace the name. Without a node there is nothing to edit.
    const TreePort::Node node = pane_.builder().beginNewItem(*folder, file, *name);
    if (node != TreePort::kNone)
        pane_.tree().EditLabel(WxTreePort::itemOf(node));
}

void ProjectTreeCommands::importFolder() {
    const std::vector<AdmBase*> selected = pane_.builder().selectedItems();
    auto* folder = selected.empty() ? nullptr : dynamic_cast<AdmFolder*>(selected.front());
    if (folder == nullptr)
        return;
    // The default folder in the settings may no longer exist, so the choice starts at the nearest
    // folder that does.
    const std::string start = getNearestExistingFolder(host_.settings.getDefaultFolder());
    std::string chosen;
    // An injected chooser replaces the dialog entirely. On both ways an empty path means
    // cancelled.
    if (chooseFolder_) {
        chosen = chooseFolder_(start);
    } else {
        wxDirDialog dialog(&pane_, wxString::FromUTF8(loadResourceString(resources::IDS_SELECT_THE_FOLDER)),
                           wxString::FromUTF8(start), wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
        if (dialog.ShowModal() == wxID_OK)
            chosen = dialog.GetPath().utf8_string();
    }
    if (chosen.empty())
        return;
    // Refuses a folder that holds the destination; the copy runs in the background and its files
    // reach the tree through the folder watcher.
    pane_.transfer().copyDroppedItems({chosen}, folder->getPath());
}

void ProjectTreeCommands::importFiles() {
    const std::vector<AdmBase*> selected = pane_.builder().selectedItems();
    auto* folder = selected.empty() ? nullptr : dynamic_cast<AdmFolder*>(selected.front());
    if (folder == nullptr)
        return;
    wxFileDialog dialog(&pane_, wxString::FromUTF8(loadResourceString(resources::IDS_IMPORT_FILES_33423)),
                        wxString::FromUTF8(getNearestExistingFolder(host_.settings.getDefaultFolder())),
                        wxEmptyString, "All Files (*)|*", wxFD_OPEN | wxFD_MULTIPLE | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return;
    // Failures come back from this call and are written at once, whereas those of importFolder()
    // arrive later through the handler that the constructor installed.
    buildLines(pane_.transfer().importFiles(chosenPaths(dialog), folder->getPath()));
}

void ProjectTreeCommands::deleteSelection() {
    AdmWorkspace* workspace = host_.workspace ? host_.workspace() : nullptr;
    // The plan is made before the question, so the user is asked only when there is something to
    // delete, and the removal covers the items that were selected when the command came.
    const auto plan = ProjectItemWalks::deletePlan(pane_.builder().selectedItems());
    if (workspace == nullptr || plan.empty())
        return;
    // Any answer other than Yes, such as closing the message box, cancels the deletion.
    if (host_.services.prompter.ask(loadResourceString(resources::IDS_CONFIRMATION_SEND_THE_SELECTED_OBJECTS),
                                    PromptButtons::YesNo, PromptIcon::Question) != PromptAnswer::Yes)
        return;
    // Declared outside the block so that the busy cursor, which lasts as long as its object, is
    // gone before the refresh and the report.
    ProjectItemWalks::Outcome outcome;
    {
        wxBusyCursor wait;
        outcome = ProjectItemWalks::remove(plan, *workspace, host_.services);
    }
    // The refresh does not depend on success: after a partial removal the tree is still brought up
    // to date, and what failed is listed below.
    if (outcome.externalFilesChanged)
        pane_.refreshExternalFiles();
    buildLines(outcome.failures);
}

// Follows deleteSelection() in planning, refreshing and reporting, but asks for no confirmation.
void ProjectTreeCommands::excludeSelection() {
    AdmWorkspace* workspace = host_.workspace ? host_.workspace() : nullptr;
    const auto plan = ProjectItemWalks::excludePlan(pane_.builder().selectedItems());
    if (workspace == nullptr || plan.empty())
        return;
    const ProjectItemWalks::Outcome outcome = ProjectItemWalks::exclude(plan, *workspace, host_.services);
    if (outcome.externalFilesChanged)
        pane_.refreshExternalFiles();
    buildLines(outcome.failures);
}

// The walk needs only the services, so unlike its neighbours this works without looking up the
// workspace.
void ProjectTreeCommands::excludeClasspath() {
    const auto plan = ProjectItemWalks::excludeClasspathPlan(pane_.builder().selectedItems());
    buildLines(ProjectItemWalks::excludeClasspath(plan, host_.services).failures);
}

void ProjectTreeCommands::compileSelection() {
    AdmWorkspace* workspace = host_.workspace ? host_.workspace() : nullptr;
    if (workspace == nullptr)
        return;
    // Cleared before the walk starts, so that the lines of this compilation are not wiped or mixed
    // with earlier ones.
    host_.output.clear(OutputPane::Build);
    ProjectItemWalks::compile(ProjectItemWalks::compilePlan(pane_.builder().selectedItems()), *workspace);
}

void ProjectTreeCommands::viewDynamicPage() {
    auto* file = dynamic_cast<AdmFile*>(pane_.getSelectedItem());
    // web is null when the caret is not on a file, too, so the test of web below also covers file.
    auto* web = file != nullptr ? dynamic_cast<AdmJspProject*>(file->getProject()) : nullptr;
    if (web == nullptr || web->getActiveRunProfile() == nullptr || host_.services.taskActions == nullptr)
        return;
    const std::string root = web->webRootPath();
    // The length test excludes the web root itself and guarantees that the substr() below starts
    // inside the path.
    if (!isPathWithin(file->getPath(), root) || file->getPath().size() <= root.size())
        return;
    // Passes the path relative to the web root, without a leading slash. For /p/web/a/b.jsp, the
    // root /p/web has 6 characters and 1 is added for the slash, while /p/web/ has 7 and nothing
    // is added; both cut at 7 and give a/b.jsp. The page must be set before the profile runs.
    web->setPageToOpen(file->getPath().substr(root.size() + (root.back() == '/' ? 0 : 1)));
    host_.services.taskActions->runProfile(*web->getActiveRunProfile(), false);
}

void ProjectTreeCommands::generateHtmlFile() {
    auto* file = dynamic_cast<AdmFile*>(pane_.getSelectedItem());
    AdmProject* project = file != nullptr ? file->getProject() : nullptr;
    if (project == nullptr)
        return;
    host_.output.show(OutputPane::Build);
    host_.output.clear(OutputPane::Build);
    const std::string page = project->getOutputPath() + "/" + getFileBaseName(file->getFileName()) + ".html";
    // With the error code exists() does not throw. If the check itself fails it returns false, so
    // no question is asked and the generation goes ahead.
    std::error_code error;
    if (std::filesystem::exists(page, error) &&
        host_.services.prompter.ask(loadResourceStringWithName(resources::IDS_CONFIRMATION_OVERWRITE_S, page),
                                    PromptButtons::YesNo, PromptIcon::Question) != PromptAnswer::Yes)
        return;
    // Classes lie below the classes folder; the package is the path from there.
    std::string className = appletClassName(project->getClassesDir(), file->getPath());
    // A file outside the classes folder gives an empty name; the output folder is then tried as
    // the root of the packages.
    if (className.empty())
        className = appletClassName(project->getOutputPath(), file->getPath());
    std::string reason;
    // An empty result means that no page was written, and reason then supplies the text of the
    // output line. Otherwise the result is the path of the page, which the lookup below uses.
    const std::string written = AppletPageWriter().generate(*project, className, false, &reason);
    host_.output.append(OutputPane::Build,
                        ">" +
                            (written.empty()
                                 ? reason
                                 : written + loadResourceString(resources::IDS_IS_GENERATED_SUCCESSFULLY)) +
                            "\n",
                        TextKind::Success);
    // Without a page the output folder is not read again and the selection stays where it is.
    if (written.empty())
        return;
    // The page is listed now (the watcher may not watch a folder the write made) and becomes the
    // tree's selection.
    project->getOutput().loadFromDisk();
    if (AdmCustomFile* item = project->getOutput().findChild(written)) {
        ProjectTreeBuilder& builder = pane_.builder();
        // The page can be selected only once it has a tree item; if the builder gives none, the
        // selection is left unchanged.
        if (builder.ensureTreeItem(*item) != TreePort::kNone)
            pane_.selectItemOf(*item);
    }
}

void ProjectTreeCommands::runDefaultTarget() {
    auto* file = dynamic_cast<AdmFile*>(pane_.getSelectedItem());
    // The whole name must match, but case does not matter: Build.XML is accepted and build2.xml is
    // not.
    if (file == nullptr || lowerAscii(file->getFileName()) != "build.xml")
        return;
    // The Ant settings are taken from the global ones at each run, so a changed option applies
    // from the next run on.
    host_.ant.runBuildFile(file->getPath(), AntSettings::of(host_.settings));
}

// An empty list leaves the output as it is, so callers can pass their result without testing it.
// The pane is not cleared first: the lines follow what it already holds.
void ProjectTreeCommands::buildLines(const std::vector<std::string>& failures) {
    if (failures.empty())
        return;
    host_.output.show(OutputPane::Build);
    for (const std::string& failure : failures)
        host_.output.append(OutputPane::Build, ">Error: " + failure + "\n", TextKind::Notice);
}

} // namespace talvor
