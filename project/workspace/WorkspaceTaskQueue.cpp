/*
 * Runs follow-up steps one after another, driven by the ends of processes. New steps and process
 * ends lead to runNextTask, which takes steps from the head and has perform start them. The pane
 * perform answers is kept in inFlight_ until onProcessEnded hears that a tool of that pane ended.
 * An archive step with a project waits outside the deque and holds back a deploy of the same
 * project. A failed compile or packaging empties the queue, and the purge methods clear pointers
 * to targets that are going away.
 */
#include "project/workspace/WorkspaceTaskQueue.h"

#include "classpath/PackageInfo.h"
#include "core/ResourceStrings.h"
#include "platform/SingleLock.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmFolder.h"
#include "project/model/AdmJspProject.h"
#include "project/model/AdmProject.h"
#include "project/model/AdmRunProfile.h"
#include "project/model/ProjectServices.h"
#include "project/servers/AdmServer.h"
#include "project/workspace/AdmWorkspace.h"
#include "resources/StringTable.h"
#include "symbols/SymbolsLockState.h"

#include <algorithm>

namespace talvor {

namespace {

bool isCompile(int kind) {
    return kind == WorkspaceTask::kCompileProject || kind == WorkspaceTask::kCompileItem;
}

// The package of the compiled item reads its classes again from the new class files.
void unloadPackageOf(AdmCustomFile& item) {
    // A folder stands for itself, another item for its parent folder; an item with neither has no
    // package to refresh.
    AdmFolder* folder = dynamic_cast<AdmFolder*>(&item);
    if (folder == nullptr)
        folder = item.getParentFolder();
    if (folder == nullptr)
        return;
    if (auto package = folder->getPackageInfo()) {
        // The write lock covers the marking alone; its scope ends before the walk over the
        // folder's files.
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        package->markUnloaded();
    }
    folder->walkFiles(AdmFolder::kWalkUnloadPackages, std::string(), false, false);
}

} // namespace

WorkspaceTaskQueue::WorkspaceTaskQueue(AdmWorkspace& workspace) : workspace_(workspace) {}

WorkspaceTaskQueue::~WorkspaceTaskQueue() {
    self_.reset(); // calls still pending find no queue
}

std::function<void()> WorkspaceTaskQueue::whileAlive(std::function<void(WorkspaceTaskQueue&)> call) {
    // The weak pointer expires when the destructor resets self_, the one lasting owner; the shared
    // pointer taken inside lives only for the call.
    return [queue = std::weak_ptr<WorkspaceTaskQueue*>(self_), call = std::move(call)] {
        if (const std::shared_ptr<WorkspaceTaskQueue*> alive = queue.lock())
            call(**alive);
    };
}

void WorkspaceTaskQueue::append(OutputPane pane, const std::string& line, TextKind kind) {
    if (OutputSink* output = workspace_.services().output)
        output->append(pane, line, kind);
}

void WorkspaceTaskQueue::append(const WorkspaceTask& task) {
    // There is room for one waiting archive step, so a later one takes its place. One without a
    // project goes through the deque instead and marks the active project when its turn comes.
    if (task.kind == WorkspaceTask::kArchiveReady && task.project != nullptr)
        archiveStep_ = task;
    else
        tasks_.push_back(task);
}

void WorkspaceTaskQueue::submit(const WorkspaceTask& task) {
    append(task);
    if (!inFlight_)
        runNextTask();
}

int WorkspaceTaskQueue::getPendingTaskKind() const {
    // The kinds start at 1, so 0 cannot be mistaken for a step.
    return tasks_.empty() ? 0 : tasks_.front().kind;
}

bool WorkspaceTaskQueue::runNextTask() {
    // One step at a time: the end of the one in flight moves the queue on.
    while (!inFlight_ && !tasks_.empty()) {
        // Checked before the step is taken: a deploy that must wait keeps its place at the head
        // and holds back everything behind it.
        if (deployMustWait(tasks_.front()))
            break; // the end of the archive's packaging or of the server's start takes it on
        // A copy, since pop_front destroys the element it came from.
        const WorkspaceTask task = tasks_.front();
        tasks_.pop_front();
        current_ = task;
        // A step that started nothing leaves inFlight_ empty and the loop goes on: with two
        // project compiles queued and the first not started, the second is tried at once.
        inFlight_ = perform(task);
        if (!inFlight_ &&
            (task.kind == WorkspaceTask::kGlassFishDeploy || task.kind == WorkspaceTask::kServerReady ||
             task.kind == WorkspaceTask::kArchiveReady))
            break; // these wait for a server's end, or for the next step a producer submits
    }
    return true;
}

// The pane answered is the one whose next tool end finishes the step; no value means there is no
// process to wait for.
std::optional<OutputPane> WorkspaceTaskQueue::perform(const WorkspaceTask& task) {
    ProjectServices& services = workspace_.services();
    WorkspaceTaskActions* actions = services.taskActions;
    switch (task.kind) {
    case WorkspaceTask::kCompileProject:
        if (task.project != nullptr && actions != nullptr && actions->compileProject(*task.project))
            return OutputPane::Build;
        return std::nullopt;
    case WorkspaceTask::kRun:
    case WorkspaceTask::kDebug:
        if (task.profile != nullptr && actions != nullptr &&
            actions->runProfile(*task.profile, task.kind == WorkspaceTask::kDebug)) {
            // A web run's own process is its packaging in the build pane.
            const AdmProject* project = task.profile->getProject();
            return project != nullptr && project->isWebProject() ? OutputPane::Build : OutputPane::Run;
        }
        return std::nullopt;
    case WorkspaceTask::kCompileItem:
        if (auto* file = dynamic_cast<AdmFile*>(task.item); file != nullptr && file->compile(services))
            return OutputPane::Build;
        if (auto* folder = dynamic_cast<AdmFolder*>(task.item);
            folder != nullptr && folder->compile(services))
            return OutputPane::Build;
        return std::nullopt;
    case WorkspaceTask::kGlassFishDeploy:
        if (task.server != nullptr && actions != nullptr) {
            // deploy gives no answer, so the step counts as in flight until a tool of the server
            // pane ends.
            actions->deploy(*task.server);
            return OutputPane::Server;
        }
        return std::nullopt;
    case WorkspaceTask::kServerReady:
    case WorkspaceTask::kArchiveReady:
        // Only flags are set here, or the page opened; no process end will follow.
        markReady(task);
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

bool WorkspaceTaskQueue::deployMustWait(const WorkspaceTask& task) const {
    if (task.kind != WorkspaceTask::kGlassFishDeploy)
        return false;
    // A deploy takes the archive its run is still packing, and runs in the pane of the server's start.
    if (archiveStep_ && archiveStep_->project == task.project)
        return true;
    // Without a tool runner no server tool is known to run, and the deploy is not held back on
    // that account.
    const ToolRunner* tools = workspace_.services().tools;
    return tools != nullptr && tools->isRunning(OutputPane::Server);
}

void WorkspaceTaskQueue::markReady(const WorkspaceTask& task) {
    // The step's own project goes before the active one, and a project that is not a web project
    // is left unmarked.
    auto* web =
        dynamic_cast<AdmJspProject*>(task.project != nullptr ? task.project : workspace_.getActiveProject());
    if (web == nullptr)
        return;
    if (task.kind == WorkspaceTask::kServerReady)
        web->setServerReady(true);
    else
        web->setArchiveReady(true);
    // If the server is ready first, its flag is set and nothing opens; the archive's mark then
    // completes the pair. Both flags are cleared before the page opens, so the next run starts
    // with neither.
    if (web->isServerReadyMarked() && web->isArchiveReady()) {
        // Once per run: the page opens after whichever of the two came last.
        web->setServerReady(false);
        web->setArchiveReady(false);
        if (WorkspaceTaskActions* actions = workspace_.services().taskActions)
            actions->openStartPage(*web);
    }
}

void WorkspaceTaskQueue::archiveEnded(const ToolEnd& end) {
    // Copied and cleared before anything else: while archiveStep_ names the project,
    // deployMustWait would go on holding back its deploy.
    const WorkspaceTask step = *archiveStep_;
    archiveStep_.reset();
    if (end.succeeded()) {
        markReady(step);
        // When the packaging was itself the step in flight, onProcessEnded releases it and moves
        // the queue on after this returns.
        if (!inFlight_)
            runNextTask(); // a deploy that waited for this archive
        return;
    }
    // No archive: nothing is deployed and the page does not open.
    if (auto* web = dynamic_cast<AdmJspProject*>(step.project))
        web->setRunInProgress(false);
    // Both ways empty the queue, so a deploy waiting for this archive goes too.
    if (end.stopped)
        cancelTasks();
    else
        dropTasks();
}

void WorkspaceTaskQueue::onProcessEnded(const ToolEnd& end) {
    // Comes before the check of the step in flight, because one end can serve both: a web run's
    // packaging completes the archive step and also finishes the run step.
    if (end.pane == OutputPane::Build && archiveStep_)
        archiveEnded(end);
    if (inFlight_ && *inFlight_ == end.pane) {
        // Copied because current_ is cleared at once, while the finished step's kind and targets
        // are still needed below.
        const WorkspaceTask finished = current_;
        inFlight_.reset();
        current_ = WorkspaceTask();
        // Done for a failed compile as well. The item is null if it was purged while its compile
        // ran.
        if (finished.kind == WorkspaceTask::kCompileItem && finished.item != nullptr)
            unloadPackageOf(*finished.item);
        if (isCompile(finished.kind) && !end.succeeded()) {
            // A failed compile ends the chain; only a user's stop says the user ended it, and a
            // failure names what it left unbuilt.
            if (end.stopped) {
                cancelTasks();
                return;
            }
            // Collected before dropTasks empties the queue: if A fails with B and C still queued,
            // this reads "B, C".
            const std::string unbuilt = namesOfQueuedCompiles();
            dropTasks();
            if (!unbuilt.empty())
                append(OutputPane::Build,
                       ">" +
                           formatResourceString(
                               resources::IDS_BUILD_ALL_STOPPED,
                               {finished.project != nullptr ? finished.project->getName() : std::string(),
                                unbuilt}) +
                           "\n",
                       TextKind::Success);
            return;
        }
        // Reached after a successful compile, and after the other kinds without a look at their
        // exit status.
        runNextTask();
        return;
    }
    if (inFlight_)
        return; // another pane's tool: the step in flight still runs
    // With nothing in flight, the end of a run tool starts only a run or debug step at the head,
    // while the end of a server tool starts whatever is there, such as a deploy that was held
    // back.
    if (end.pane == OutputPane::Run &&
        (getPendingTaskKind() == WorkspaceTask::kRun || getPendingTaskKind() == WorkspaceTask::kDebug))
        runNextTask();
    else if (end.pane == OutputPane::Server && !tasks_.empty())
        runNextTask();
}

std::string WorkspaceTaskQueue::namesOfQueuedCompiles() const {
    std::string names;
    for (const WorkspaceTask& task : tasks_) {
        // Item compiles and runs are left out, as is a compile whose project is not set.
        if (task.kind != WorkspaceTask::kCompileProject || task.project == nullptr)
            continue;
        names += (names.empty() ? "" : ", ") + task.project->getName();
    }
    return names;
}

void WorkspaceTaskQueue::cancelTasks() {
    dropTasks();
    append(OutputPane::Build, loadResourceString(resources::IDS_USER_REQUEST_TERMINATED) + "\n",
           TextKind::Success);
}

void WorkspaceTaskQueue::dropTasks() {
    // inFlight_ stays set: the process still runs, and no new step starts before its end is
    // reported.
    tasks_.clear();
    if (archiveStep_) {
        if (auto* web = dynamic_cast<AdmJspProject*>(archiveStep_->project))
            web->setRunInProgress(false);
        archiveStep_.reset();
    }
    // The waiting archive may belong to a project that is not the active one, so the active
    // project's run is ended separately.
    if (auto* web = dynamic_cast<AdmJspProject*>(workspace_.getActiveProject())) {
        web->setRunInProgress(false);
        web->setServerReady(false);
        web->setArchiveReady(false);
    }
}

void WorkspaceTaskQueue::buildAll() {
    ProjectServices& services = workspace_.services();
    if (services.taskActions != nullptr)
        services.taskActions->saveAll();
    if (services.output != nullptr)
        services.output->clear(OutputPane::Build);
    // The steps borrow the project pointers, so a project must be purged from the queue before it
    // is destroyed.
    for (const auto& project : workspace_.getProjects())
        tasks_.push_back({WorkspaceTask::kCompileProject, project.get(), nullptr, nullptr, nullptr});
    if (tasks_.empty()) {
        append(OutputPane::Build, ">" + loadResourceString(resources::IDS_NO_PROJECT_IN_WORKSPACE) + "\n\n",
               TextKind::Success);
        return;
    }
    // Does nothing while a step is in flight; the compiles then wait for its end.
    runNextTask();
}

bool WorkspaceTaskQueue::cleanAll() {
    ProjectServices& services = workspace_.services();
    if (services.output != nullptr)
        services.output->clear(OutputPane::Build);
    append(OutputPane::Build,
           ">" + loadResourceString(resources::IDS_START_CLEANING_WORKSPACE) + workspace_.getName() +
               " ...\n",
           TextKind::Success);
    bool cleaned = true;
    for (const auto& project : workspace_.getProjects()) {
        // One failed clean does not keep the remaining projects from being cleaned.
        if (services.taskActions != nullptr && !services.taskActions->cleanProject(*project))
            cleaned = false;
    }
    return cleaned;
}

void WorkspaceTaskQueue::purgeProject(const AdmProject& project) {
    std::erase_if(tasks_, [&project](const WorkspaceTask& task) { return task.project == &project; });
    if (archiveStep_ && archiveStep_->project == &project)
        archiveStep_.reset();
    // The kind is kept and only the pointers go: the process may still run, and onProcessEnded
    // needs the kind to end the chain when a compile fails.
    if (current_.project == &project)
        current_ = WorkspaceTask{current_.kind, nullptr, nullptr, nullptr, nullptr};
}

void WorkspaceTaskQueue::purgeTarget(const void* target) {
    // Targets are compared by address alone, so one call serves projects, profiles, items and
    // servers alike.
    const auto names = [target](const WorkspaceTask& task) {
        return task.project == target || task.profile == target || task.item == target ||
               task.server == target;
    };
    std::erase_if(tasks_, names);
    if (archiveStep_ && names(*archiveStep_))
        archiveStep_.reset();
    if (names(current_))
        current_ = WorkspaceTask{current_.kind, nullptr, nullptr, nullptr, nullptr};
}

void WorkspaceTaskQueue::purgeAll() {
    // Unlike dropTasks, this touches no project's run flags, and a process in flight is still
    // waited for.
    tasks_.clear();
    archiveStep_.reset();
    current_ = WorkspaceTask();
}

} // namespace talvor
