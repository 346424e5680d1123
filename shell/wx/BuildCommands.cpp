/*
 * Turns the build, run and Ant commands into work for the project tools and the workspace's task
 * queue, and tells the menus what is under way. The constructor registers the commands and gives
 * hooks to the end router, the tools and the builder; the destructor takes the hooks back. The
 * build and rebuild commands save the open documents first and start nothing when that fails.
 * Stopping a process is only a request: the closing line and the next step come when its end
 * arrives, and restart is built on that.
 */
#include "shell/wx/BuildCommands.h"

#include "core/ResourceStrings.h"
#include "editors/OpenDocumentRegistry.h"
#include "editors/language/CompileFileCommand.h"
#include "project/model/AdmAppProject.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmJspProject.h"
#include "project/model/AdmProject.h"
#include "project/model/AdmRunProfile.h"
#include "project/model/ProjectModelRoot.h"
#include "project/model/UserPrompter.h"
#include "project/settings/CGlobalSetting.h"
#include "project/workspace/AdmWorkspace.h"
#include "project/workspace/WorkspaceTaskQueue.h"
#include "resources/CommandId.h"
#include "resources/StringTable.h"
#include "shell/FrameCommandRules.h"
#include "shell/wx/CMainFrame.h"
#include "shell/wx/FileCommands.h"
#include "shell/wx/ProjectTools.h"
#include "shell/wx/ShellContext.h"
#include "ui/CommandIds.h"
#include "ui/wx/DlgProjectList.h"

#include <algorithm>
#include <filesystem>

namespace talvor {

BuildCommands::BuildCommands(CMainFrame& frame, ShellContext& context, FileCommands& files)
    : CommandArea(context.commands), frame_(frame), context_(context), files_(files),
      consent_(context.profile, context.prompter) {
    // Given a command id, this yields the handler that enables or disables it, so the entries
    // below name their id twice: once to register it and once for its rule.
    const auto rule = &FrameCommandRules::update;
    addCommand(
        resources::kCmdBuildProject, [this] { buildProject(); }, rule(resources::kCmdBuildProject));
    addCommand(
        resources::kCmdRebuildProject, [this] { rebuildProject(); }, rule(resources::kCmdRebuildProject));
    addCommand(
        resources::kCmdCleanProject, [this] { cleanProject(); }, rule(resources::kCmdCleanProject));
    addCommand(
        resources::kCmdBuildWorkspace, [this] { buildWorkspace(false); },
        rule(resources::kCmdBuildWorkspace));
    addCommand(
        resources::kCmdRebuildWorkspace, [this] { buildWorkspace(true); },
        rule(resources::kCmdRebuildWorkspace));
    addCommand(
        resources::kCmdCleanWorkspace, [this] { cleanWorkspace(); }, rule(resources::kCmdCleanWorkspace));
    addCommand(
        resources::kCmdCompileFile, [this] { compileFile(); }, rule(resources::kCmdCompileFile));
    addCommand(
        resources::kCmdCancelBuild, [this] { cancelBuild(); }, rule(resources::kCmdCancelBuild));
    // A negative profile index makes execute take the project's active run profile.
    addCommand(
        resources::kCmdExecute, [this] { execute(-1, false); }, rule(resources::kCmdExecute));
    addCommand(
        resources::kCmdRun, [this] { execute(-1, false); }, rule(resources::kCmdRun));
    // Registered without an enabling rule: whether Execute is allowed is tested when the command
    // runs, and if it is not, nothing happens.
    addCommand(resources::kCmdExecuteWhenEnabled, [this] {
        if (FrameCommandRules::state(resources::kCmdExecute, frame_.uiState()).enabled) {
            execute(-1, false);
        }
    });
    addCommand(
        resources::kCmdExecuteLastBuild, [this] { execute(-1, true); },
        rule(resources::kCmdExecuteLastBuild));
    addCommand(
        resources::kCmdTerminate, [this] { terminate(); }, rule(resources::kCmdTerminate));
    addCommand(
        resources::kCmdRestart, [this] { restart(); }, rule(resources::kCmdRestart));
    addCommand(
        resources::kCmdDebugTerminate, [this] { terminate(); }, rule(resources::kCmdDebugTerminate));
    addCommand(
        resources::kCmdDebugRestart, [this] { restart(); }, rule(resources::kCmdDebugRestart));
    addCommand(
        resources::kCmdExecuteAntScript, [this] { runAnt(); }, rule(resources::kCmdExecuteAntScript));
    addCommand(
        resources::kCmdStopAnt, [this] { stopAnt(); }, rule(resources::kCmdStopAnt));
    ProcessEndRouter::Frame ends;
    ends.closing = [this] { return frame_.isClosing(); };
    ends.workspace = [this] { return frame_.workspace(); };
    // Loads the normal layout only when another one is showing, so an end that finds it in place
    // leaves the panes alone.
    ends.restoreNormalLayout = [this] {
        if (frame_.layoutId() != DockLayout::kNormal) {
            frame_.loadDockingLayout(DockLayout::kNormal);
        }
    };
    // The end and the start, set below, find their status bar job from the output pane, so both
    // speak of the same job.
    ends.reported = [this](const ToolEnd& end) {
        frame_.statusBar().jobEnded(JobStatus::jobOfPane(end.pane), JobStatus::endText(end));
    };
    context_.tools.ends().setFrame(std::move(ends));
    context_.tools.setToolStarting([this](OutputPane pane) {
        frame_.statusBar().jobStarted(JobStatus::jobOfPane(pane), JobStatus::runningText(pane));
    });

    ProjectBuilder::Hooks run;
    run.saveAll = [this] { files_.saveAll(true); };
    run.activate = [this](AdmProject& project) {
        if (AdmWorkspace* workspace = frame_.workspace())
            workspace->setActiveProject(&project);
    };
    // A run of an application or applet shows the run layout until it ends.
    run.showRunLayout = [this] {
        // A maximized editor stays as it is, and a run layout already showing is not loaded again.
        if (frame_.layoutId() != DockLayout::kRun && !frame_.isMaximizedEdit())
            frame_.loadDockingLayout(DockLayout::kRun);
    };
    // The values are the kind of task, the project, the run profile, the file (set only when a
    // single file is compiled) and a last pointer that the tasks made here leave null.
    const auto runTask = [](AdmProject& project, AdmRunProfile& profile, bool debug) {
        return WorkspaceTask{debug ? WorkspaceTask::kDebug : WorkspaceTask::kRun, &project, &profile, nullptr,
                             nullptr};
    };
    // The compile and the run after it go through the workspace's queue: the compile's end starts
    // the run, a failed compile drops it. The clean before it has just emptied the build pane and
    // written its own line there, which stays.
    run.queueRebuildAndRun = [this, runTask](AdmProject& project, AdmRunProfile& profile, bool debug) {
        AdmWorkspace* workspace = frame_.workspace();
        if (workspace == nullptr)
            return;
        context_.tools.output().show(OutputPane::Build);
        // The compile is queued before the run, since the run needs the classes it makes.
        workspace->tasks().append({WorkspaceTask::kCompileProject, &project, nullptr, nullptr, nullptr});
        workspace->tasks().submit(runTask(project, profile, debug));
    };
    context_.tools.builder().setRunHooks(std::move(run));
}

// The hooks capture this object, so empty ones take their place before it goes; a process that
// ends later would otherwise call into a destroyed object.
BuildCommands::~BuildCommands() {
    // Ends after the frame only show their pane.
    context_.tools.ends().setFrame({});
    context_.tools.setToolStarting({});
    context_.tools.builder().setRunHooks({});
}

// Null both without a workspace and when the workspace has no active project, so callers test only
// the project.
AdmProject* BuildCommands::activeProject() const {
    AdmWorkspace* workspace = frame_.workspace();
    return workspace != nullptr ? workspace->getActiveProject() : nullptr;
}

// Looks for a class file anywhere under the project's backup folder. An answer for the same folder
// is reused for less than one second, so that frequent state updates do not walk the tree each
// time: a look at 0.0 s still serves a call at 0.9 s, while a call at 1.0 s reads again. Asking
// for another folder also reads again.
bool BuildCommands::backupHasClasses(const AdmProject& project) {
    const std::string folder = project.getProjectFolder() + "/backupBuild";
    const auto now = std::chrono::steady_clock::now();
    if (folder == backupChecked_ && now - backupCheckedAt_ < std::chrono::seconds(1)) {
        return backupHadClasses_;
    }
    backupChecked_ = folder;
    backupCheckedAt_ = now;
    backupHadClasses_ = false;
    std::error_code error;
    namespace fs = std::filesystem;
    // A folder that does not exist sets the error code, which ends the loop at once with the
    // answer no; an error on the way ends it too. These overloads report through the code instead
    // of throwing.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->path().extension() == ".class") {
            backupHadClasses_ = true;
            break;
        }
    }
    return backupHadClasses_;
}

// Covers a build of several steps as a whole, so that the state and the Cancel Build entry do not
// flicker between two steps.
bool BuildCommands::building() const {
    ProjectTools& tools = context_.tools;
    // Between two steps of a build the pane is idle while the index reads the last one's classes.
    return tools.runner().isRunning(OutputPane::Build) || tools.builder().waitsForIndex();
}

// Keeps Cancel Build in the menu only while a build is under way. The entry is taken out and put
// back, not disabled: cancelEntry_ owns it while it is out, and the menu owns it while it is in.
void BuildCommands::updateBuildMenu(wxMenuBar& bar) {
    if (buildMenuOpen_)
        return;
    // The Build menu is the one that holds Compile File.
    for (std::size_t index = 0; index < bar.GetMenuCount(); ++index) {
        wxMenu* menu = bar.GetMenu(index);
        if (menu == nullptr || menu->FindChildItem(windowIdOfCommand(resources::kCmdCompileFile)) == nullptr)
            continue;
        const bool building = this->building();
        std::size_t position = 0;
        wxMenuItem* cancel = menu->FindChildItem(windowIdOfCommand(resources::kCmdCancelBuild), &position);
        // The entry is present during a build or absent without one, so the menu is already right.
        if ((cancel != nullptr) == building)
            return;
        // Changed only while the menu is closed: a menu's window keeps the size it was shown with.
        if (cancel != nullptr) {
            // The entry above is remembered by its id, because a bare position would be wrong once
            // other entries come or go. A separator has no id of its own to be found by, so then
            // only the position counts.
            const wxMenuItem* before = position > 0 ? menu->FindItemByPosition(position - 1) : nullptr;
            cancelFollows_ = before != nullptr && !before->IsSeparator() ? before->GetId() : wxID_NONE;
            cancelPosition_ = position;
            cancelEntry_.reset(menu->Remove(cancel));
            return;
        }
        // A build is under way, but no entry was ever taken out, so there is none to put back.
        if (!cancelEntry_)
            return;
        // A neighbour found at position 4 puts the entry at 5. Without the neighbour the old
        // position is used, capped at the number of entries: 6 in a menu of 4 becomes 4, which is
        // the end.
        std::size_t follows = 0;
        if (cancelFollows_ != wxID_NONE && menu->FindChildItem(cancelFollows_, &follows) != nullptr)
            position = follows + 1;
        else
            position = std::min(cancelPosition_, menu->GetMenuItemCount());
        // The menu takes ownership, so the pointer is released here and cancelEntry_ is empty
        // until the next removal.
        menu->Insert(position, cancelEntry_.release());
        return;
    }
}

// The Build menu is recognised by its Compile File entry, as in updateBuildMenu. Other menus
// opening or closing leave the flag alone.
void BuildCommands::menuShown(wxMenu& menu, bool shown) {
    if (menu.FindChildItem(windowIdOfCommand(resources::kCmdCompileFile)) != nullptr)
        buildMenuOpen_ = shown;
}

// Fills in the part of the state that the tools, the workspace and the active project decide.
// Without a workspace or a project, the fields that depend on it keep the values the caller passed
// in.
void BuildCommands::fillState(UiState& state) {
    ProjectTools& tools = context_.tools;
    state.building = building();
    state.running = tools.runner().isRunning(OutputPane::Run);
    state.antRunning = tools.runner().isRunning(OutputPane::Ant);
    // Called with 0 to ask and not to wait; a false answer means that the copy is still going on.
    state.backupRunning = !tools.builder().waitForBackup(0);
    if (AdmWorkspace* workspace = frame_.workspace()) {
        state.workspaceHasProjects = !workspace->getProjects().empty();
    }
    if (AdmProject* project = activeProject()) {
        state.projectReadOnly = project->isReadOnly();
        const auto* web = dynamic_cast<const AdmJspProject*>(project);
        state.projectIsWeb = web != nullptr;
        state.webLaunching = web != nullptr && web->isRunInProgress();
        state.projectIsApplication = dynamic_cast<const AdmAppProject*>(project) != nullptr;
        state.projectHasRunProfile = project->getActiveRunProfile() != nullptr;
        // The folder is searched for applications only, as the test on the left comes first.
        // During a build or copy the remembered folder is forgotten after this look, so the next
        // call reads the disk again.
        state.backupHasClasses = state.projectIsApplication && backupHasClasses(*project);
        // A build or copy under way changes the folder: the first look after it reads it again.
        if (state.building || state.backupRunning)
            backupChecked_.clear();
    }
}

void BuildCommands::appendBuildLine(const std::string& line, bool failure) {
    context_.tools.output().append(OutputPane::Build, ">" + line + "\n",
                                   failure ? TextKind::Notice : TextKind::Success);
}

// Saves the open documents before a build. When some could not be saved, it replaces the pane's
// text with the reason and returns false, and the caller must then start nothing. With A.java and
// B.java unsaved, the line names them as "A.java, B.java".
bool BuildCommands::savedForBuild() {
    std::vector<std::string> unsaved;
    if (files_.saveAll(true, &unsaved)) {
        return true;
    }
    // The pane and the field would still speak of the last build: they say why none started.
    std::string names;
    for (const std::string& name : unsaved) {
        names += (names.empty() ? "" : ", ") + name;
    }
    const std::string said = formatResourceString(resources::IDS_BUILD_NOT_STARTED, {names});
    context_.tools.output().show(OutputPane::Build);
    context_.tools.output().clear(OutputPane::Build);
    appendBuildLine(said, true);
    frame_.statusBar().jobEnded(JobStatus::Job::Build, said);
    return false;
}

// The project is tested first, so nothing is saved when there is nothing to build. The pane is
// cleared only after the save, because a failed save writes its own line there.
void BuildCommands::buildProject() {
    AdmProject* project = activeProject();
    if (project == nullptr || !savedForBuild()) {
        return;
    }
    context_.tools.output().clear(OutputPane::Build);
    context_.tools.builder().compile(*project);
}

void BuildCommands::rebuildProject() {
    AdmProject* project = activeProject();
    if (project == nullptr || !savedForBuild()) {
        return;
    }
    context_.tools.output().show(OutputPane::Build);
    context_.tools.output().clear(OutputPane::Build);
    // Cleans without the question that cleanProject asks, since the compile that follows makes the
    // classes again.
    context_.tools.builder().clean(*project);
    context_.tools.builder().compile(*project);
}

void BuildCommands::cleanProject() {
    AdmProject* project = activeProject();
    // The question is asked only when there is a project, and any answer but Yes leaves the class
    // files alone.
    if (project == nullptr ||
        context_.prompter.ask(loadResourceString(resources::IDS_CONFIRMATION_ALL_CLASS_FILES_UNDER),
                              PromptButtons::YesNo, PromptIcon::Question) != PromptAnswer::Yes) {
        return;
    }
    const bool cleaned = context_.tools.builder().clean(*project);
    appendBuildLine(
        loadResourceString(cleaned ? resources::IDS_PROCESS_COMPLETED : resources::IDS_PROCESS_FAILED),
        !cleaned);
}

// Build and rebuild differ only in the clean, which has to run before the builds are queued. It
// asks no question, unlike cleanWorkspace.
void BuildCommands::buildWorkspace(bool rebuild) {
    AdmWorkspace* workspace = frame_.workspace();
    if (workspace == nullptr || !savedForBuild()) {
        return;
    }
    context_.tools.output().show(OutputPane::Build);
    context_.tools.output().clear(OutputPane::Build);
    if (rebuild) {
        workspace->tasks().cleanAll();
    }
    workspace->tasks().buildAll();
}

void BuildCommands::cleanWorkspace() {
    AdmWorkspace* workspace = frame_.workspace();
    if (workspace == nullptr ||
        context_.prompter.ask(loadResourceString(resources::IDS_CONFIRMATION_ALL_CLASS_FILES_UNDER),
                              PromptButtons::YesNo, PromptIcon::Question) != PromptAnswer::Yes) {
        return;
    }
    const bool cleaned = workspace->tasks().cleanAll();
    appendBuildLine(
        loadResourceString(cleaned ? resources::IDS_PROCESS_COMPLETED : resources::IDS_PROCESS_FAILED),
        !cleaned);
}

// Compiles the active document alone. If it belongs to a project, the workspace's queue compiles
// it as an item of that project; otherwise the default JDK compiles it by its path.
void BuildCommands::compileFile() {
    OpenDocumentRegistry& documents = context_.documents;
    context_.tools.output().show(OutputPane::Build);
    context_.tools.output().clear(OutputPane::Build);
    // 0 stands for no active document and leads to the same message as a document that is not
    // Java.
    DocumentHost::DocumentId active = 0;
    for (DocumentHost::DocumentId id : documents.documents()) {
        if (documents.isActive(id)) {
            active = id;
        }
    }
    const UiState& state = frame_.uiState();
    if (active == 0 || !state.document.isJava) {
        context_.prompter.inform(loadResourceString(resources::IDS_ERROR_NOT_A_COMPILABLE_DOCUMENT),
                                 PromptIcon::Error);
        return;
    }
    if (!documents.save(active, false)) {
        return; // the save said why; nothing is compiled from an old file
    }
    // One file can be an item of several projects. Only source file items that belong to a project
    // count here.
    std::vector<AdmFile*> items;
    for (AdmFile* item : documents.linkedItems(active)) {
        if (item->getKind() == AdmFile::kSourceFile && item->getProject() != nullptr) {
            items.push_back(item);
        }
    }
    // One item is taken as it is, and with two or more the user picks one; leaving that dialog
    // compiles nothing. With none, chosen stays null and the code goes on to the default JDK
    // below.
    AdmFile* chosen = items.size() == 1 ? items.front() : nullptr;
    if (items.size() > 1) {
        DlgProjectList dialog(&frame_, DlgProjectList::entriesOf(items));
        if (dialog.ShowModal() != wxID_OK || dialog.chosenItem() == nullptr) {
            return;
        }
        chosen = dialog.chosenItem();
    }
    AdmWorkspace* workspace = frame_.workspace();
    if (chosen != nullptr && workspace != nullptr) {
        workspace->tasks().submit(
            {WorkspaceTask::kCompileItem, chosen->getProject(), nullptr, chosen, nullptr});
        return;
    }
    AdmCompiler* jdk = context_.model.profiles().defaultCompiler();
    if (jdk == nullptr) {
        context_.prompter.inform(loadResourceString(resources::IDS_ERROR_NO_DEFAULT_JDK_IS),
                                 PromptIcon::Error);
        return;
    }
    CompileFileCommand::start(*jdk, documents.path(active), context_.tools.runner(), context_.prompter);
}

// With a build process running, this only asks it to stop. While the builder waits for the index
// there is no process whose end could clear up, so the queue is emptied and the line written here.
// In any other case there is nothing to cancel.
void BuildCommands::cancelBuild() {
    if (!context_.tools.runner().isRunning(OutputPane::Build)) {
        // Between two steps, while the index reads the last one's classes: no step follows it.
        AdmWorkspace* workspace = frame_.workspace();
        if (workspace != nullptr && context_.tools.builder().waitsForIndex()) {
            workspace->tasks().purgeAll();
            appendBuildLine(loadResourceString(resources::IDS_BUILD_CANCELLED), false);
        }
        return;
    }
    // The end arrives marked as stopped: the end router writes the line and drops the queue.
    context_.tools.runner().stop(OutputPane::Build);
}

// The run pane is cleared and shown before the project is looked at, so it comes up empty even
// when nothing can run.
void BuildCommands::execute(int profileIndex, bool lastBuild) {
    AdmProject* project = activeProject();
    context_.tools.output().clear(OutputPane::Run);
    context_.tools.output().show(OutputPane::Run);
    if (project == nullptr) {
        return;
    }
    AdmRunProfile* profile = project->getActiveRunProfile();
    // An index replaces the active profile: with two profiles, 1 picks the second, while 2 is out
    // of range and gives null, so nothing runs.
    if (profileIndex >= 0) {
        const auto& profiles = project->getRunProfiles();
        profile = static_cast<std::size_t>(profileIndex) < profiles.size()
                      ? profiles[static_cast<std::size_t>(profileIndex)].get()
                      : nullptr;
    }
    // A command of the project file's own runs only once the user has seen and confirmed it.
    if (profile != nullptr && profile->customCommandSpec(false) &&
        !consent_.allow(project->getPath(), profile->getName(), profile->getCustomCommand())) {
        return;
    }
    if (profile != nullptr) {
        // The last build's copy runs as it is: no check of the classes against the sources.
        context_.tools.builder().execute(*project, *profile, false, lastBuild);
    }
}

void BuildCommands::terminate() {
    // The end arrives marked as stopped: the end router writes the terminated line.
    context_.tools.runner().stop(OutputPane::Run);
}

// Needs a workspace and an active run profile; without them the current run goes on untouched.
void BuildCommands::restart() {
    AdmProject* project = activeProject();
    AdmWorkspace* workspace = frame_.workspace();
    if (project == nullptr || workspace == nullptr || project->getActiveRunProfile() == nullptr) {
        return;
    }
    context_.tools.output().clear(OutputPane::Run);
    context_.tools.output().append(OutputPane::Run, loadResourceString(resources::IDS_RESTARTING) + "\n",
                                   TextKind::Success);
    // Queued before the stop, so that the new run is already waiting when the old process's end
    // arrives.
    workspace->tasks().append(
        {WorkspaceTask::kRun, project, project->getActiveRunProfile(), nullptr, nullptr});
    terminate();
}

void BuildCommands::runAnt() {
    runAntTarget("");
}

// The pane is shown even when nothing starts, which brings the output of an Ant already running
// into view. A second Ant is not started beside it.
void BuildCommands::runAntTarget(const std::string& target) {
    context_.tools.output().show(OutputPane::Ant);
    AdmProject* project = activeProject();
    if (project == nullptr || context_.tools.runner().isRunning(OutputPane::Ant)) {
        return;
    }
    // The Ant settings are taken at each start, so a change applies from the next run.
    context_.tools.ant().runAnt(*project, target, AntSettings::of(context_.settings));
}

void BuildCommands::stopAnt() {
    // The runner ends Ant's whole process group; the end writes the terminated line.
    context_.tools.runner().stop(OutputPane::Ant);
}

} // namespace talvor
