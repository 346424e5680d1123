#pragma once

#include "project/build/ToolRunner.h"
#include "project/output/OutputSink.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// The workspace's queue of follow-up steps: a chain such as compiling every project in turn goes on
// when the process before it ends. At most one step is in flight; producers append while it runs,
// and only the end of that step's own process moves the queue on. Success is exit status 0. Steps
// name their targets together with the project they belong to, so that removing a project (or a
// profile, item or server) purges its steps. All calls on the UI thread.
namespace talvor {

class AdmCustomFile;
class AdmProject;
class AdmRunProfile;
class AdmServer;
class AdmWorkspace;

struct WorkspaceTask {
    enum Kind : int {
        kCompileProject = 1,
        kRun = 2,
        kDebug = 3,
        kCompileItem = 5,
        kGlassFishDeploy = 6,
        kServerReady = 7,
        kArchiveReady = 8
    };
    int kind = 0;
    AdmProject* project = nullptr; // the project the target belongs to (kinds 1, 2, 3, 5)
    AdmRunProfile* profile = nullptr;
    AdmCustomFile* item = nullptr;
    AdmServer* server = nullptr;
};

// What the steps do that other parts of the program build (project compile and clean, runs, deploys,
// the web page); each starting answer is true when a process was started.
class WorkspaceTaskActions {
public:
    virtual ~WorkspaceTaskActions() = default;
    virtual bool compileProject(AdmProject& project) = 0;
    virtual bool cleanProject(AdmProject& project) = 0;
    virtual bool runProfile(AdmRunProfile& profile, bool debug) = 0;
    virtual void deploy(AdmServer& server) = 0;
    virtual void openStartPage(AdmProject& project) = 0;
    // Saves everything modified before Build All.
    virtual void saveAll() = 0;
    // The project leaves the workspace: a step of it still running is stopped, and nothing that
    // ends later reaches the project.
    virtual void forgetProject(const AdmProject& project) { (void)project; }
};

class WorkspaceTaskQueue {
public:
    explicit WorkspaceTaskQueue(AdmWorkspace& workspace);
    ~WorkspaceTaskQueue();
    WorkspaceTaskQueue(const WorkspaceTaskQueue&) = delete;
    WorkspaceTaskQueue& operator=(const WorkspaceTaskQueue&) = delete;

    // Appends the step; when nothing is in flight it starts at once (through runNextTask).
    void submit(const WorkspaceTask& task);
    // Appends the step only. The archive-ready step (kind 8) waits apart: the end of the build pane's
    // tool (the packaging jar) performs it when that succeeded and cancels the queue otherwise.
    void append(const WorkspaceTask& task);
    // Takes steps from the head until one starts a process (true) or the queue is empty (true).
    // While a step is in flight nothing is taken.
    bool runNextTask();
    // Drops every step (the one in flight runs on), writes "User request terminated." to the
    // build pane and ends the active web project's run (and that of a waiting archive step).
    void cancelTasks();
    // The same without the line: a step failed, nobody cancelled.
    void dropTasks();
    // The kind of the head step; 0 when the queue is empty.
    int getPendingTaskKind() const;
    std::size_t size() const { return tasks_.size(); }
    bool isStepInFlight() const { return inFlight_.has_value(); }
    // Compile every project in turn; a failed compile ends the chain.
    void buildAll();
    // Cleans every project; false when one clean failed.
    bool cleanAll();
    // A process of a pane ended (the tool runner's report).
    void onProcessEnded(const ToolEnd& end);
    // `call` for later (a step's end that waits for the project's index): it reaches this queue only
    // while the queue lives, and does nothing once its workspace has closed.
    std::function<void()> whileAlive(std::function<void(WorkspaceTaskQueue&)> call);

    // The project, or the target, is going away: its steps go first.
    void purgeProject(const AdmProject& project);
    void purgeTarget(const void* target);
    void purgeAll();

private:
    // Performs the step; the pane of the process it started, or nothing.
    std::optional<OutputPane> perform(const WorkspaceTask& task);
    // A deploy step waits for its run's archive and for the server pane's tool to end.
    bool deployMustWait(const WorkspaceTask& task) const;
    // Kinds 7 and 8 for the step's project (else the active one); the page opens once both came.
    void markReady(const WorkspaceTask& task);
    // The build pane's tool ended while an archive step waits for it.
    void archiveEnded(const ToolEnd& end);
    void append(OutputPane pane, const std::string& line, TextKind kind);
    // The projects of the project compiles still queued, joined by ", ".
    std::string namesOfQueuedCompiles() const;

    AdmWorkspace& workspace_;
    std::deque<WorkspaceTask> tasks_;
    std::optional<WorkspaceTask> archiveStep_;
    std::optional<OutputPane> inFlight_;
    // The step in flight; its targets are cleared when they go away meanwhile.
    WorkspaceTask current_;
    // Calls made by whileAlive reach the queue through this.
    std::shared_ptr<WorkspaceTaskQueue*> self_ = std::make_shared<WorkspaceTaskQueue*>(this);
};

} // namespace talvor
