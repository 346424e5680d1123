#include "shell/ProcessEndRouter.h"

#include "core/ResourceStrings.h"
#include "project/build/AntBuild.h"
#include "project/build/ProjectBuilder.h"
#include "project/workspace/AdmWorkspace.h"
#include "project/workspace/WorkspaceTaskQueue.h"
#include "resources/StringTable.h"

namespace talvor {

ProcessEndRouter::ProcessEndRouter(OutputSink& panes, ProjectBuilder& builder, AntBuild* ant, Frame frame)
    : panes_(panes), builder_(builder), ant_(ant), frame_(std::move(frame)) {}

void ProcessEndRouter::toolEnded(const ToolEnd& end) {
    panes_.show(end.pane);
    if (frame_.reported && !(frame_.closing && frame_.closing()))
        frame_.reported(end);
    AdmWorkspace* workspace = frame_.workspace ? frame_.workspace() : nullptr;
    if (workspace == nullptr || (frame_.closing && frame_.closing())) {
        return;
    }
    switch (end.pane) {
    case OutputPane::Build:
        buildEnded(end, *workspace);
        break;
    case OutputPane::Run:
        runEnded(end, *workspace);
        break;
    case OutputPane::Ant:
        if (ant_ != nullptr) {
            ant_->antEnded(end);
        }
        workspace->onProcessEnded(end);
        break;
    case OutputPane::Server:
        workspace->onProcessEnded(end);
        break;
    }
}

void ProcessEndRouter::buildEnded(const ToolEnd& end, AdmWorkspace& workspace) {
    // Cancel Build: the queued steps are dropped without running.
    if (end.stopped) {
        workspace.tasks().purgeAll();
    }
    // The queue goes on once the project's index has read the new classes, so that no next step
    // meets it half read. It decides by the exit status: a failed compile cancels the chain,
    // warnings do not.
    builder_.buildEnded(end, workspace.tasks().whileAlive([end, &panes = panes_](WorkspaceTaskQueue& tasks) {
        tasks.onProcessEnded(end);
        if (end.stopped) {
            panes.append(OutputPane::Build, ">" + loadResourceString(resources::IDS_BUILD_CANCELLED) + "\n",
                         TextKind::Success);
        }
    }));
}

void ProcessEndRouter::runEnded(const ToolEnd& end, AdmWorkspace& workspace) {
    if (end.stopped) {
        panes_.append(OutputPane::Run, ">" + loadResourceString(resources::IDS_PROCESS_TERMINATED) + "\n",
                      TextKind::Success);
    }
    const int pending = workspace.tasks().getPendingTaskKind();
    const bool runFollows = !workspace.tasks().isStepInFlight() &&
                            (pending == WorkspaceTask::kRun || pending == WorkspaceTask::kDebug);
    workspace.onProcessEnded(end);
    if (runFollows) {
        return; // a restart or a queued run: the layout stays as it is
    }
    if (frame_.restoreNormalLayout) {
        frame_.restoreNormalLayout();
    }
    panes_.show(OutputPane::Run);
    // A program that failed says so: JUnit's runner, for one, exits with 1 when a test failed. A
    // stop asked for has its line above; one that could not start, its reason.
    const bool failed = !end.succeeded() && !end.stopped && !end.startFailed;
    panes_.append(OutputPane::Run,
                  "\n>" + loadResourceString(resources::IDS_RUN_PROCESS_COMPLETED) +
                      (failed ? ": " + end.failureReason("the program") : std::string()) + "\n",
                  TextKind::Success);
}

} // namespace talvor
