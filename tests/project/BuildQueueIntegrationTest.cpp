/*
 * Runs real compiles and a real program through the workspace's task queue and checks which steps
 * ran, in what order and with what output. A task goes from the queue through the task actions to
 * the builder and its process runner; when a process ends, the runner calls back into QueueBed,
 * which hands the end on so that the queue can take its next step. The runner works with the UI
 * queue, which is pumped in settle(), so a test submits its work, settles, and then reads what the
 * sink recorded.
 */
#include "ProjectTestBed.h"
#include "RecordingOutputSink.h"
#include "platform/PostedCallQueue.h"
#include "project/build/ProcessToolRunner.h"
#include "project/build/ProjectBuilder.h"
#include "project/build/ProjectTaskActions.h"
#include "project/model/AdmAppProject.h"
#include "project/model/AdmAppRunProfile.h"
#include "project/workspace/AdmWorkspace.h"
#include "support/TestJdk.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace talvor {
namespace {

// The workspace queue driving real builds and runs: the ends reach the builder first (its lines, the
// backup copy), then the queue.
struct QueueBed : testsupport::ProjectTestBed, ToolEndListener {
    // The services point at members of this same object, so a QueueBed must stay where it was
    // built: a copy would still refer to the first one's sink and runner.
    explicit QueueBed(const std::string& home) {
        profiles.defaultCompiler()->setHomePath(home);
        profiles.defaultCompiler()->clearClasspathEntries();
        services.output = &sink;
        services.tools = &runner;
        services.taskActions = &actions;
        runner.setEndListener(this);
        builder.setPromptForBuild(false);
    }

    void toolEnded(const ToolEnd& end) override {
        sink.toolEnded(end);
        // The end of a run is not the builder's business, while the queue below hears of both
        // panes, as either kind of step may be the one it waits for.
        if (end.pane == OutputPane::Build)
            builder.buildEnded(end);
        workspace.tasks().onProcessEnded(end);
    }

    AdmAppProject& add(const std::string& name, const std::string& body) {
        // The body is pasted in as the statements of main, so it has to bring its own line ends;
        // an empty body still gives a class that compiles.
        folderRoot.write(name + "/src/demo/Main.java",
                         "package demo;\npublic class Main {\n    public static void main(String[] a) {\n" +
                             body + "    }\n}\n");
        auto project = std::make_unique<AdmAppProject>(services);
        project->setFullPath(folder(name) + "/" + name + ".cpj");
        project->createDefaultRunProfile();
        project->setOutputPath(folder(name) + "/output");
        project->addSourceRoot(folder(name) + "/src");
        dynamic_cast<AdmAppRunProfile&>(*project->getActiveRunProfile()).setMainClass("demo.Main");
        // Taken before the move: the pointer changes hands but the object stays put, so the
        // reference holds for as long as the workspace keeps the project.
        AdmAppProject& added = *project;
        std::unique_ptr<AdmProject> owned = std::move(project);
        EXPECT_TRUE(workspace.addProject(owned, true));
        return added;
    }

    // Runs the UI queue until nothing runs in any pane and no step is in flight.
    void settle() {
        // Reaching the deadline ends the loop without a failure of its own; a hung process shows
        // up in the checks the test makes afterwards.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        do {
            ui.waitAndRunPending(50);
        } while ((runner.isRunning(OutputPane::Build) || runner.isRunning(OutputPane::Run) ||
                  workspace.tasks().isStepInFlight()) &&
                 std::chrono::steady_clock::now() < deadline);
    }

    // Called while the builder is being built, when the workspace does not exist yet. That works
    // because the lambda just captures this and touches the workspace when it is called later.
    ProjectBuilder::Hooks hooks() {
        ProjectBuilder::Hooks hooks;
        hooks.queueRebuildAndRun = [this](AdmProject& project, AdmRunProfile& profile, bool debug) {
            WorkspaceTask compile;
            compile.kind = WorkspaceTask::kCompileProject;
            compile.project = &project;
            workspace.tasks().append(compile);
            WorkspaceTask run;
            run.kind = debug ? WorkspaceTask::kDebug : WorkspaceTask::kRun;
            run.project = &project;
            run.profile = &profile;
            workspace.tasks().append(run);
        };
        return hooks;
    }

    // The order of these members matters: the runner takes the sink and the UI queue, the builder
    // takes the runner, the actions take the builder. Destruction runs the other way, workspace
    // first.
    testsupport::RecordingOutputSink sink;
    platform::PostedCallQueue ui;
    ProcessToolRunner runner{sink, ui};
    ProjectBuilder builder{runner, sink, prompter, hooks()};
    ProjectTaskActions actions{builder};
    AdmWorkspace workspace{services};
};

TEST(BuildQueueIntegrationTest, BuildAllGoesOnAfterNotesAndStopsAtAnError) {
    TALVOR_REQUIRE_JDK();
    QueueBed bed(testsupport::machineJdk()->home);
    // The raw List makes javac write an unchecked note to stderr and still exit with 0, which is
    // the case of a success with a warning.
    bed.add("alpha", "        java.util.List l = new java.util.ArrayList(); l.add(\"x\");\n");
    bed.add("beta", "        int x = \"no\";\n");
    bed.add("gamma", "");
    bed.workspace.tasks().buildAll();
    bed.settle();
    ASSERT_EQ(bed.sink.ends.size(), 2u) << "gamma must not be compiled";
    EXPECT_TRUE(bed.sink.ends[0].succeeded());
    EXPECT_TRUE(bed.sink.ends[0].wroteToStderr);
    EXPECT_FALSE(bed.sink.ends[1].succeeded());
    // The closing line of a failed build has the kind Success too, so this one text holds the
    // outcome of both alpha and beta.
    const std::string lines = bed.sink.text(OutputPane::Build, TextKind::Success);
    EXPECT_NE(lines.find(">Build Process Completed with Warning"), std::string::npos) << lines;
    EXPECT_NE(lines.find(">Build Process Failed: the compiler exited with code 1"), std::string::npos)
        << lines;
    // Nobody cancelled: the chain ends without the cancel's line.
    EXPECT_EQ(lines.find("User request terminated."), std::string::npos) << lines;
    EXPECT_FALSE(std::filesystem::exists(bed.folder("gamma") + "/output/classes/demo/Main.class"));
}

TEST(BuildQueueIntegrationTest, ARunOfOutdatedClassesRebuildsAndRunsThroughTheQueue) {
    TALVOR_REQUIRE_JDK();
    QueueBed bed(testsupport::machineJdk()->home);
    AdmAppProject& app = bed.add("app", "        System.out.println(\"ran after the build\");\n");
    // Nothing has been compiled yet, so this single task grows into two through the hook: a
    // compile, then the run, hence the two ends below.
    WorkspaceTask run;
    run.kind = WorkspaceTask::kRun;
    run.project = &app;
    run.profile = app.getActiveRunProfile();
    bed.workspace.tasks().submit(run);
    bed.settle();
    ASSERT_EQ(bed.sink.ends.size(), 2u);
    EXPECT_EQ(bed.sink.ends[0].pane, OutputPane::Build);
    EXPECT_EQ(bed.sink.ends[1].pane, OutputPane::Run);
    EXPECT_EQ(bed.sink.text(OutputPane::Run, TextKind::Plain), "ran after the build\n");
}

} // namespace
} // namespace talvor
