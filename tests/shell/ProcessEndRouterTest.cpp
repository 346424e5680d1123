#include "shell/ProcessEndRouter.h"

#include "classpath/PackageManager.h"
#include "platform/PostedCallQueue.h"
#include "platform/SingleLock.h"
#include "project/build/AntBuild.h"
#include "project/build/ProjectBuilder.h"
#include "project/build/ProjectTaskActions.h"
#include "project/model/AdmAppProject.h"
#include "project/model/AdmAppRunProfile.h"
#include "project/workspace/AdmWorkspace.h"
#include "project/workspace/WorkspaceTaskQueue.h"
#include "symbols/SymbolsLockState.h"

#include "project/FakeToolRunner.h"
#include "project/ProjectTestBed.h"
#include "project/RecordingOutputSink.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace talvor {
namespace {

using testsupport::FakeToolRunner;
using testsupport::RecordingOutputSink;

// Steps start the fake tools as the real actions start theirs.
class StartingActions : public WorkspaceTaskActions {
public:
    explicit StartingActions(FakeToolRunner& runner) : runner_(runner) {}
    bool compileProject(AdmProject& project) override {
        return runner_.start(OutputPane::Build, CommandSpec{{"javac", project.getName()}, {}, {}, {}});
    }
    bool cleanProject(AdmProject&) override { return true; }
    bool runProfile(AdmRunProfile& profile, bool) override {
        return runner_.start(OutputPane::Run, CommandSpec{{"java", profile.getName()}, {}, {}, {}});
    }
    void deploy(AdmServer&) override {}
    void openStartPage(AdmProject&) override {}
    void saveAll() override {}

private:
    FakeToolRunner& runner_;
};

struct RouterBed : testsupport::ProjectTestBed {
    RouterBed() {
        services.output = &output;
        services.tools = &runner;
        services.taskActions = &actions;
        for (const char* name : {"alpha", "beta", "gamma"}) {
            auto project = std::make_unique<AdmAppProject>(services);
            project->setFullPath(folder(std::string(name) + "/" + name + ".cpj"));
            auto profile = std::make_unique<AdmAppRunProfile>(project.get());
            profile->setName(std::string("run ") + name);
            project->addRunProfile(std::move(profile));
            std::unique_ptr<AdmProject> base = std::move(project);
            EXPECT_TRUE(workspace.addProject(base, true));
        }
    }
    // The tool of the pane ends and the router hears of it.
    void end(OutputPane pane, int exitCode, bool stderrToo = false, bool stopped = false) {
        ToolEnd ended = runner.finish(pane, exitCode, stderrToo);
        ended.stopped = stopped;
        router.toolEnded(ended);
    }
    std::vector<std::string> started() const {
        std::vector<std::string> names;
        for (const CommandSpec& command : runner.started)
            names.push_back(command.argv.at(0) + " " + command.argv.at(1));
        return names;
    }
    std::string lines(OutputPane pane) const { return output.text(pane, TextKind::Success); }

    RecordingOutputSink output;
    FakeToolRunner runner;
    StartingActions actions{runner};
    AdmWorkspace workspace{services};
    ProjectBuilder builder{runner, output, prompter};
    AntBuild ant{runner, output, prompter};
    int normalLayouts = 0;
    bool closing = false;
    bool hasWorkspace = true;
    ProcessEndRouter router{
        output, builder, &ant,
        ProcessEndRouter::Frame{
            [this] { return closing; }, [this] { return hasWorkspace ? &workspace : nullptr; },
            [this] { ++normalLayouts; }, [this](const ToolEnd& end) { reported.push_back(end.pane); }}};
    std::vector<OutputPane> reported;
};

TEST(ProcessEndRouterTest, BuildEndsMoveTheWorkspaceBuildOnByExitStatus) {
    struct Case {
        const char* what;
        int exitCode;
        bool stderrToo;
        bool stopped;
        const char* line;              // the build pane's own line after the end
        std::vector<std::string> runs; // every start, the first build included
        bool cancelledLine;
    };
    const Case cases[] = {
        {"success", 0, false, false, ">Build Process Completed [", {"javac alpha", "javac beta"}, false},
        {"warnings only",
         0,
         true,
         false,
         ">Build Process Completed with Warning [",
         {"javac alpha", "javac beta"},
         false},
        {"compile failed",
         1,
         true,
         false,
         ">Build Process Failed: the compiler exited with code 1",
         {"javac alpha"},
         false},
        // The stopped compiler's status (SIGTERM's 143 through a shell) is no failure to report.
        {"cancelled", 143, false, true, ">Build cancelled.\n", {"javac alpha"}, true},
    };
    for (const Case& c : cases) {
        RouterBed bed;
        bed.workspace.tasks().buildAll();
        bed.end(OutputPane::Build, c.exitCode, c.stderrToo, c.stopped);
        EXPECT_EQ(bed.started(), c.runs) << c.what;
        EXPECT_NE(bed.lines(OutputPane::Build).find(c.line), std::string::npos)
            << c.what << ": " << bed.lines(OutputPane::Build);
        if (c.stopped) {
            EXPECT_EQ(bed.lines(OutputPane::Build).find("Failed"), std::string::npos)
                << c.what << ": " << bed.lines(OutputPane::Build);
        }
        if (c.runs.size() == 1) {
            EXPECT_EQ(bed.workspace.tasks().size(), 0u) << c.what; // the rest of the chain is gone
            EXPECT_FALSE(bed.workspace.tasks().isStepInFlight()) << c.what;
        }
        EXPECT_EQ(bed.normalLayouts, 0) << c.what;
    }
}

// With a UI poster the index reads a built project's output folder on its own thread: the window
// goes on at once, and the workspace build's next compile starts only after that read has ended, so
// it never meets the index half read.
TEST(ProcessEndRouterTest, TheNextBuildStepWaitsForTheIndexToReadTheBuiltClasses) {
    platform::PostedCallQueue ui; // outlives the projects, whose indexes may still post their ends
    RouterBed bed;
    bed.services.ui = &ui;
    bed.profiles.defaultCompiler()->setCustomEdit(true);
    bed.profiles.defaultCompiler()->setCustomCommand("true");
    ProjectTaskActions building(bed.builder);
    bed.services.taskActions = &building;
    for (const auto& project : bed.workspace.getProjects()) {
        const std::string folder = bed.folder(project->getName());
        bed.folderRoot.write(project->getName() + "/src/p/Main.java", "package p; class Main {}\n");
        project->addSourceRoot(folder + "/src");
        project->setOutputPath(folder + "/output");
    }
    AdmProject& alpha = *bed.workspace.getProjects().front();
    bed.workspace.tasks().buildAll();
    ASSERT_EQ(bed.runner.started.size(), 1u);
    bed.folderRoot.write("alpha/output/classes/p/Main.class", "");
    bed.end(OutputPane::Build, 0);
    EXPECT_NE(bed.lines(OutputPane::Build).find(">Build Process Completed ["), std::string::npos);
    EXPECT_EQ(bed.runner.started.size(), 1u) << "beta's compile waits for alpha's index";
    EXPECT_TRUE(bed.workspace.tasks().isStepInFlight());

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (bed.runner.started.size() < 2 && std::chrono::steady_clock::now() < deadline)
        ui.waitAndRunPending(20);
    ASSERT_EQ(bed.runner.started.size(), 2u) << "the read's end moves the queue on";
    {
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        const PackageManager::PackageRef package = alpha.getPackageManager().findPackage(String("p"));
        ASSERT_TRUE(package);
        EXPECT_NE(package->findEntry(String("Main")), nullptr) << "read before the next step";
    }

    // A cancelled build waits the same way, and says so once the queue has dropped its steps.
    bed.end(OutputPane::Build, -1, false, true);
    EXPECT_EQ(bed.lines(OutputPane::Build).find(">Build cancelled."), std::string::npos);
    while (bed.workspace.tasks().isStepInFlight() && std::chrono::steady_clock::now() < deadline)
        ui.waitAndRunPending(20);
    EXPECT_NE(bed.lines(OutputPane::Build).find(">Build cancelled."), std::string::npos);
    EXPECT_EQ(bed.runner.started.size(), 2u) << "gamma is never compiled";
    EXPECT_EQ(bed.workspace.tasks().size(), 0u);
    ASSERT_TRUE(bed.builder.waitForBackup(60000));
}

TEST(ProcessEndRouterTest, ARunEndStartsAQueuedRunElseReturnsToTheNormalLayout) {
    RouterBed bed;
    AdmProject& alpha = *bed.workspace.getProjects().front();
    AdmRunProfile& profile = *alpha.getRunProfiles().front();
    ASSERT_TRUE(bed.actions.runProfile(profile, false));

    // Restart: the run is queued, the running one stopped; its end starts the queued one.
    bed.workspace.tasks().append({WorkspaceTask::kRun, &alpha, &profile, nullptr, nullptr});
    bed.end(OutputPane::Run, -1, false, true);
    EXPECT_EQ(bed.started(), (std::vector<std::string>{"java run alpha", "java run alpha"}));
    EXPECT_EQ(bed.normalLayouts, 0);
    EXPECT_EQ(bed.lines(OutputPane::Run), ">Process Terminated.\n");

    // The program ends by itself with nothing queued.
    bed.end(OutputPane::Run, 3);
    EXPECT_EQ(bed.normalLayouts, 1);
    EXPECT_EQ(bed.lines(OutputPane::Run),
              ">Process Terminated.\n\n>Run Process Completed: the program exited with code 3\n");
    EXPECT_EQ(bed.output.events.back().call, RecordingOutputSink::Call::Append);
    EXPECT_EQ(bed.output.count(OutputPane::Run, RecordingOutputSink::Call::Show), 3u);
}

// The closing lines of the run and Ant panes tell a failed end from a good one: JUnit's runner exits
// with 1 when a test failed, a program that crashed ends by a signal.
TEST(ProcessEndRouterTest, ClosingLinesNameHowTheProgramEnded) {
    struct Case {
        OutputPane pane;
        int exitCode;
        int signal;
        bool stopped;
        bool startFailed;
        const char* closing;
    };
    const Case cases[] = {
        {OutputPane::Run, 0, 0, false, false, "\n>Run Process Completed\n"},
        {OutputPane::Run, 1, 0, false, false, "\n>Run Process Completed: the program exited with code 1\n"},
        {OutputPane::Run, -1, 11, false, false,
         "\n>Run Process Completed: the program was ended by signal 11\n"},
        {OutputPane::Run, -1, 9, true, false, ">Process Terminated.\n\n>Run Process Completed\n"},
        {OutputPane::Run, -1, 0, false, true, "\n>Run Process Completed\n"},
        {OutputPane::Ant, 0, 0, false, false, ">Execute ant script Completed\n"},
        {OutputPane::Ant, 1, 0, false, false, ">Execute ant script Failed (exit code 1)\n"},
        {OutputPane::Ant, -1, 6, false, false, ">Execute ant script Failed: Ant was ended by signal 6\n"},
        {OutputPane::Ant, -1, 15, true, false, ">Ant Process Terminated.\n"},
    };
    for (const Case& c : cases) {
        RouterBed bed;
        AdmRunProfile& profile = *bed.workspace.getProjects().front()->getRunProfiles().front();
        if (c.pane == OutputPane::Run)
            ASSERT_TRUE(bed.actions.runProfile(profile, false));
        else
            bed.runner.start(OutputPane::Ant, CommandSpec{{"ant", "build"}, {}, {}, {}});
        ToolEnd ended = bed.runner.finish(c.pane, c.exitCode);
        ended.signal = c.signal;
        ended.stopped = c.stopped;
        ended.startFailed = c.startFailed;
        bed.router.toolEnded(ended);
        EXPECT_EQ(bed.lines(c.pane), c.closing) << "exit " << c.exitCode << ", signal " << c.signal;
    }
}

TEST(ProcessEndRouterTest, AntServerAndAClosingFrame) {
    RouterBed bed;
    bed.runner.start(OutputPane::Ant, CommandSpec{{"ant", "build"}, {}, {}, {}});
    bed.end(OutputPane::Ant, 0);
    EXPECT_EQ(bed.lines(OutputPane::Ant), ">Execute ant script Completed\n");
    bed.runner.start(OutputPane::Ant, CommandSpec{{"ant", "build"}, {}, {}, {}});
    bed.end(OutputPane::Ant, -1, false, true);
    EXPECT_EQ(bed.lines(OutputPane::Ant), ">Execute ant script Completed\n>Ant Process Terminated.\n");

    // A server end lets a waiting step go.
    AdmProject& beta = *bed.workspace.getProjects()[1];
    bed.workspace.tasks().append({WorkspaceTask::kCompileProject, &beta, nullptr, nullptr, nullptr});
    bed.end(OutputPane::Server, 0);
    EXPECT_EQ(bed.started().back(), "javac beta");
    // Every end is told to the frame (its status text).
    EXPECT_EQ(bed.reported, (std::vector<OutputPane>{OutputPane::Ant, OutputPane::Ant, OutputPane::Server}));

    // While the frame closes, or without a workspace, the pane is only shown; only a closing frame
    // hears of no end.
    for (const bool closing : {true, false}) {
        RouterBed quiet;
        quiet.closing = closing;
        quiet.hasWorkspace = closing; // closing with a workspace, or open without one
        quiet.workspace.tasks().buildAll();
        quiet.output.events.clear();
        quiet.end(OutputPane::Build, 0);
        ASSERT_EQ(quiet.output.events.size(), 1u);
        EXPECT_EQ(quiet.output.events[0].call, RecordingOutputSink::Call::Show);
        EXPECT_EQ(quiet.started().size(), 1u);
        EXPECT_EQ(quiet.reported.size(), closing ? 0u : 1u);
    }
}

} // namespace
} // namespace talvor
