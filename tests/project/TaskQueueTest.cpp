/*
 * Checks the order in which the workspace's task queue runs, passes over, drops and ends its
 * steps, with no real compiler behind it. QueueBed puts a fake runner, a recording sink and
 * FakeActions into the services its workspace is built from, so a step leaves a line in the
 * actions' log, and a compile that starts also leaves a command in the runner. The tests then end
 * that command by hand; the end goes through the workspace to the queue, which moves on or gives
 * up. What is compared is the log, the pane's text and the kind of the pending task.
 */
#include "project/model/AdmAppProject.h"
#include "project/model/AdmCompiler.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmFolder.h"
#include "project/model/AdmJspProject.h"
#include "project/model/AdmSource.h"
#include "project/workspace/AdmWorkspace.h"
#include "project/workspace/WorkspaceTaskQueue.h"

#include "FakeToolRunner.h"
#include "ProjectTestBed.h"
#include "RecordingOutputSink.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace talvor {

using testsupport::FakeToolRunner;
using testsupport::ProjectTestBed;
using testsupport::RecordingOutputSink;

namespace {

// Project compiles and runs as the builds issue will make them: a compile starts javac in the build
// pane unless the project has no sources.
class FakeActions : public WorkspaceTaskActions {
public:
    explicit FakeActions(FakeToolRunner& runner) : runner_(runner) {}
    // The return value tells the queue whether to wait: true means a tool runs and its end will
    // come, false means no end will follow. The log line comes before the check, so a project
    // passed over still shows up in the log.
    bool compileProject(AdmProject& project) override {
        log.push_back("compile " + project.getName());
        if (project.getSourceRoots().empty())
            return false;
        return runner_.start(OutputPane::Build, CommandSpec{{"javac", project.getName()}, {}, {}, {}});
    }
    bool cleanProject(AdmProject& project) override {
        log.push_back("clean " + project.getName());
        // A project named beta fails to clean, which lets a test see how one failure affects the
        // result for the whole workspace.
        return project.getName() != "beta";
    }
    bool runProfile(AdmRunProfile&, bool debug) override {
        log.push_back(debug ? "debug" : "run");
        return runner_.start(OutputPane::Run, CommandSpec{{"java"}, {}, {}, {}});
    }
    void deploy(AdmServer&) override { log.push_back("deploy"); }
    void openStartPage(AdmProject& project) override { log.push_back("page " + project.getName()); }
    void saveAll() override { log.push_back("save all"); }
    std::vector<std::string> log;

private:
    FakeToolRunner& runner_;
};

// The constructor body runs after the members are built, so the workspace is constructed before
// these pointers are set. The tests touch its queue only once the body is done.
struct QueueBed : ProjectTestBed {
    QueueBed() {
        services.output = &output;
        services.tools = &runner;
        services.taskActions = &actions;
    }
    AdmProject& add(std::unique_ptr<AdmProject> project, const std::string& name, bool withSources = true) {
        project->setFullPath(folder(name + "/" + name + ".cpj"));
        if (withSources)
            project->addSourceRoot(folder(name + "/src"));
        // Taken before addProject, which gets the unique_ptr itself and may empty it; the project
        // keeps its address either way.
        AdmProject& added = *project;
        EXPECT_TRUE(workspace.addProject(project, true));
        return added;
    }
    AdmProject& add(const std::string& name, bool withSources = true) {
        return add(std::make_unique<AdmAppProject>(services), name, withSources);
    }
    RecordingOutputSink output;
    FakeToolRunner runner;
    // Must follow runner, which it binds by reference. The workspace comes last, so it is
    // destroyed first, while the sink, runner and actions still exist.
    FakeActions actions{runner};
    AdmWorkspace workspace{services};
};

} // namespace

TEST(TaskQueueTest, BuildAllStopsAtTheFirstCompileThatFails) {
    QueueBed bed;
    bed.add("alpha");
    bed.add("beta");
    bed.add("gamma");
    bed.workspace.tasks().buildAll();
    // One compile at a time: beta and gamma wait for alpha's end.
    EXPECT_EQ(bed.actions.log, (std::vector<std::string>{"save all", "compile alpha"}));
    // Notes on standard error with exit status 0 are a success: the chain goes on.
    bed.runner.end(bed.workspace, OutputPane::Build, 0, true);
    EXPECT_EQ(bed.actions.log.back(), "compile beta");
    bed.runner.end(bed.workspace, OutputPane::Build, 1);
    EXPECT_EQ(bed.actions.log.back(), "compile beta");
    // Kind 0 stands for an empty queue: gamma's step was dropped, not kept for later.
    EXPECT_EQ(bed.workspace.tasks().getPendingTaskKind(), 0);
    // Nobody cancelled: the chain ends without saying the user ended it, and names what it left.
    EXPECT_EQ(bed.output.text(OutputPane::Build, TextKind::Success),
              ">Build Workspace stopped after the errors in beta; not built: gamma.\n");
    // Cleared so that the exact comparison below sees the second build's text alone.
    bed.output.events.clear();

    // A build the user stopped says so.
    bed.workspace.tasks().buildAll();
    // finish hands back the end instead of passing it on, so the test can mark it as stopped by
    // signal 15 before the workspace sees it.
    talvor::ToolEnd stopped = bed.runner.finish(OutputPane::Build, -1);
    stopped.signal = 15;
    stopped.stopped = true;
    bed.workspace.onProcessEnded(stopped);
    EXPECT_EQ(bed.workspace.tasks().getPendingTaskKind(), 0);
    EXPECT_EQ(bed.output.text(OutputPane::Build, TextKind::Success), "User request terminated.\n");
}

TEST(TaskQueueTest, StepsThatCannotStartArePassedOver) {
    QueueBed bed;
    // Without sources alpha's compile returns false, so the queue goes on to beta within the same
    // buildAll call, with no tool end needed.
    bed.add("alpha", false);
    bed.add("beta");
    bed.workspace.tasks().buildAll();
    EXPECT_EQ(bed.actions.log, (std::vector<std::string>{"save all", "compile alpha", "compile beta"}));
    EXPECT_TRUE(bed.workspace.tasks().isStepInFlight());

    QueueBed empty;
    empty.workspace.tasks().buildAll();
    EXPECT_EQ(empty.output.text(OutputPane::Build, TextKind::Success),
              ">No project is found in the workspace \n\n");
    empty.workspace.tasks().cancelTasks();
    EXPECT_EQ(empty.workspace.tasks().getPendingTaskKind(), 0);
}

TEST(TaskQueueTest, AFileCompileDuringBuildAllWaitsForItsTurn) {
    QueueBed bed;
    AdmProject& alpha = bed.add("alpha");
    bed.add("beta");
    bed.folderRoot.write("alpha/src/p/A.java", "package p; class A {}");
    // A file's compile does not pass through FakeActions; its command is built from the default
    // compiler's home. That is why a javac file is put there and the last check expects its full
    // path.
    bed.profiles.defaultCompiler()->setHomePath(bed.folder("jdk"));
    bed.folderRoot.write("jdk/bin/javac", "");
    // Lists the source folders from disk, so A.java has to be written before this and looked up
    // after it.
    ASSERT_TRUE(alpha.listRootFolders());
    auto* file = alpha.getSourceRoots().front()->findChild(bed.folder("alpha/src/p/A.java"));
    bed.workspace.tasks().buildAll();
    bed.workspace.tasks().submit({WorkspaceTask::kCompileItem, &alpha, nullptr, file, nullptr});
    EXPECT_EQ(bed.runner.started.size(), 1u); // only alpha's compile runs
    bed.runner.end(bed.workspace, OutputPane::Build, 0);
    EXPECT_EQ(bed.actions.log.back(), "compile beta");
    // The pending kind names the step that waits, not the one in flight: beta is compiling here
    // and the file is next. Started commands go 1 for alpha, 2 with beta, 3 with the file.
    EXPECT_EQ(bed.workspace.tasks().getPendingTaskKind(), WorkspaceTask::kCompileItem);
    // Another pane's end does not move the build queue.
    bed.runner.end(bed.workspace, OutputPane::Run, 0);
    EXPECT_EQ(bed.runner.started.size(), 2u);
    bed.runner.end(bed.workspace, OutputPane::Build, 0);
    ASSERT_EQ(bed.runner.started.size(), 3u);
    EXPECT_EQ(bed.runner.started.back().argv.front(), bed.folder("jdk/bin/javac"));
}

TEST(TaskQueueTest, ThePageOpensOnceWhenServerAndArchiveAreReadyInEitherOrder) {
    for (const bool serverFirst : {true, false}) {
        QueueBed bed;
        AdmProject& shop = bed.add(std::make_unique<AdmJspProject>(bed.services), "shop");
        bed.workspace.setActiveProject(&shop);
        const int first = serverFirst ? WorkspaceTask::kServerReady : WorkspaceTask::kArchiveReady;
        const int second = serverFirst ? WorkspaceTask::kArchiveReady : WorkspaceTask::kServerReady;
        bed.workspace.tasks().submit({first, nullptr, nullptr, nullptr, nullptr});
        EXPECT_TRUE(bed.actions.log.empty());
        bed.workspace.tasks().submit({second, nullptr, nullptr, nullptr, nullptr});
        // A repeated first signal must not open the page again: with the server first the sequence
        // is server, archive, server, and the log still holds one page line.
        bed.workspace.tasks().submit({first, nullptr, nullptr, nullptr, nullptr});
        EXPECT_EQ(bed.actions.log, (std::vector<std::string>{"page shop"})) << serverFirst;
    }
}

TEST(TaskQueueTest, RemovingAProjectPurgesItsSteps) {
    QueueBed bed;
    bed.add("alpha");
    AdmProject& beta = bed.add("beta");
    bed.add("gamma");
    bed.workspace.tasks().buildAll();
    // Removed while alpha compiles and beta's step still waits, so alpha's end must lead straight
    // to gamma.
    EXPECT_TRUE(bed.workspace.removeProject(beta));
    bed.runner.end(bed.workspace, OutputPane::Build, 0);
    EXPECT_EQ(bed.actions.log, (std::vector<std::string>{"save all", "compile alpha", "compile gamma"}));
}

TEST(TaskQueueTest, CleanAllCleansEveryProject) {
    QueueBed bed;
    bed.add("alpha");
    bed.add("beta");
    // False because beta fails, though alpha was cleaned. Cleaning starts no tool, so both log
    // lines are there when the call returns.
    EXPECT_FALSE(bed.workspace.tasks().cleanAll());
    EXPECT_EQ(bed.actions.log, (std::vector<std::string>{"clean alpha", "clean beta"}));
    EXPECT_EQ(bed.output.text(OutputPane::Build, TextKind::Success),
              ">Start cleaning workspace Untitled ...\n");
}

} // namespace talvor
