/*
 * Runs a workspace's build-all over three one-class projects with the machine's JDK, once with
 * valid sources and once with a type error in the second. The bed wires the sink, tool runner,
 * builder and task actions into the project services and listens for the end of each tool. The
 * test thread stands in for the UI thread: it runs the posted calls until no step is in flight,
 * then checks class files, tool ends and the Build pane's text.
 */
#include "ProjectTestBed.h"
#include "RecordingOutputSink.h"
#include "platform/PostedCallQueue.h"
#include "project/build/ProcessToolRunner.h"
#include "project/build/ProjectBuilder.h"
#include "project/build/ProjectTaskActions.h"
#include "project/model/AdmAppProject.h"
#include "project/workspace/AdmWorkspace.h"
#include "support/TestJdk.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace talvor {
namespace {

// A workspace of three projects built with the machine's JDK: each tool's end goes to the builder,
// then to the workspace's queue, as the shell's end handler does.
struct WorkspaceBuildBed : testsupport::ProjectTestBed, ToolEndListener {
    explicit WorkspaceBuildBed(const std::string& home) {
        profiles.defaultCompiler()->setHomePath(home);
        profiles.defaultCompiler()->clearClasspathEntries();
        runner.setEndListener(this);
        services.output = &sink;
        services.tools = &runner;
        services.taskActions = &actions;
        for (const char* name : {"first", "second", "third"}) {
            std::unique_ptr<AdmProject> project = std::make_unique<AdmAppProject>(services);
            project->setFullPath(folder(name) + "/" + name + ".cpj");
            project->setOutputPath(folder(name) + "/output");
            project->addSourceRoot(folder(name) + "/src");
            EXPECT_TRUE(workspace.addProject(project, true));
        }
    }
    void toolEnded(const ToolEnd& end) override {
        sink.toolEnded(end);
        // The builder gets Build pane ends only; the workspace gets them all, and after the
        // builder has dealt with them.
        if (end.pane == OutputPane::Build)
            builder.buildEnded(end);
        workspace.onProcessEnded(end);
    }
    // False means that a step was still in flight when the 180 seconds were over, so a hung tool
    // fails the test.
    bool runUntilIdle() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(180);
        while ((workspace.tasks().isStepInFlight() || runner.isRunning(OutputPane::Build)) &&
               std::chrono::steady_clock::now() < deadline)
            ui.waitAndRunPending(50);
        ui.waitAndRunPending(50);
        return !workspace.tasks().isStepInFlight();
    }

    testsupport::RecordingOutputSink sink;
    platform::PostedCallQueue ui;
    // Declaration order matters: runner refers to sink and ui, builder to runner, actions to
    // builder. The workspace comes last and so is destroyed first.
    ProcessToolRunner runner{sink, ui};
    ProjectBuilder builder{runner, sink, prompter};
    ProjectTaskActions actions{builder};
    AdmWorkspace workspace{services};
};

TEST(WorkspaceBuildIntegrationTest, BuildAllCompilesEachProjectInTurnAndStopsAtAnError) {
    TALVOR_REQUIRE_JDK();
    for (const bool broken : {false, true}) {
        WorkspaceBuildBed bed(testsupport::machineJdk()->home);
        bed.folderRoot.write("first/src/a/A.java", "package a;\npublic class A {}\n");
        bed.folderRoot.write("second/src/b/B.java", broken ? "package b;\nclass B { int x = \"no\"; }\n"
                                                           : "package b;\nclass B {}\n");
        bed.folderRoot.write("third/src/c/C.java", "package c;\nclass C {}\n");
        bed.workspace.tasks().buildAll();
        ASSERT_TRUE(bed.runUntilIdle()) << broken;
        EXPECT_TRUE(std::filesystem::exists(bed.folder("first/output/classes/a/A.class"))) << broken;
        EXPECT_EQ(std::filesystem::exists(bed.folder("third/output/classes/c/C.class")), !broken) << broken;
        // With the error, the first and second compile end and the third never starts: two ends
        // and no C.class.
        EXPECT_EQ(bed.sink.ends.size(), broken ? 2u : 3u) << broken;
        // The chain ends at the error; nobody cancelled it, and nothing says so.
        EXPECT_EQ(bed.sink.text(OutputPane::Build, TextKind::Success).find("User request terminated."),
                  std::string::npos)
            << broken;
        // The bed dies at the end of this pass, so the builder's backup has to finish first.
        bed.builder.waitForBackup(30000);
    }
}

} // namespace
} // namespace talvor
