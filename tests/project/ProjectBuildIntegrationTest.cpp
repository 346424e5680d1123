#include "ProjectTestBed.h"
#include "platform/PostedCallQueue.h"
#include "project/AdmAppProject.h"
#include "project/AdmAppRunProfile.h"
#include "project/ProcessToolRunner.h"
#include "project/ProjectBuilder.h"
#include "support/MachineJdk.h"
#include "support/RecordingOutputSink.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace talvor {
namespace {

// A workspace of one project with the real JDK, the real runner and a queue of one run after a build.
struct BuildBed : testsupport::ProjectTestBed, ToolEndListener {
    explicit BuildBed(const std::string& home) {
        profiles.defaultCompiler()->setHomePath(home);
        profiles.defaultCompiler()->clearClasspathEntries();
        runner.setEndListener(this);
        project.setFullPath(folder("app") + "/app.cpj");
        project.createDefaultRunProfile();
        project.setOutputPath(folder("app") + "/output");
        project.addSourceRoot(folder("app") + "/src");
        project.addSourceRoot(folder("app") + "/more");
    }

    void toolEnded(const ToolEnd& end) override {
        sink.toolEnded(end);
        if (end.pane == OutputPane::Build && builder.buildEnded(end) && queued) {
            AdmRunProfile* profile = queued;
            queued = nullptr;
            builder.execute(project, *profile, false, true);
        } else if (end.pane == OutputPane::Build) {
            queued = nullptr; // a failed build cancels the queue
        }
    }

    bool runUntilEnds(std::size_t ends) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (sink.ends.size() < ends && std::chrono::steady_clock::now() < deadline)
            ui.waitAndRunPending(50);
        ui.waitAndRunPending(50);
        return sink.ends.size() >= ends;
    }

    AdmAppRunProfile& profile() { return dynamic_cast<AdmAppRunProfile&>(*project.getActiveRunProfile()); }

    testsupport::RecordingOutputSink sink;
    platform::PostedCallQueue ui;
    ProcessToolRunner runner{sink, ui};
    AdmRunProfile* queued = nullptr;
    ProjectBuilder builder{
        runner, sink, prompter,
        ProjectBuilder::Hooks{{}, {}, {}, [this](AdmRunProfile& p, bool) { queued = &p; }}};
    AdmAppProject project{services};
};

const char* kGreeter =
    "package demo;\n"
    "public class Main {\n"
    "    public static void main(String[] args) throws Exception {\n"
    "        String name = new java.io.BufferedReader(new java.io.InputStreamReader(System.in))"
    ".readLine();\n"
    "        System.out.println(util.Names.greet(name) + \" \" + args.length + \" \" + args[0]);\n"
    "    }\n"
    "}\n";
const char* kNames = "package util;\n"
                     "public class Names {\n"
                     "    public static String greet(String n) { return \"hello \" + n; }\n"
                     "}\n";

TEST(ProjectBuildIntegrationTest, BuildsTwoRootsAndRunsWithArgumentsAndInput) {
    const std::string home = testsupport::machineJdk();
    if (home.empty())
        GTEST_SKIP() << "no JDK on this machine";
    BuildBed bed(home);
    bed.folderRoot.write("app/src/demo/Main.java", kGreeter);
    bed.folderRoot.write("app/more/util/Names.java", kNames);

    ASSERT_TRUE(bed.builder.compile(bed.project));
    ASSERT_TRUE(bed.runUntilEnds(1));
    ASSERT_TRUE(bed.sink.ends[0].succeeded()) << bed.sink.text(OutputPane::Build, TextKind::ToolError);
    EXPECT_NE(bed.sink.text(OutputPane::Build, TextKind::Success).find(">Build Process Completed ["),
              std::string::npos);
    EXPECT_TRUE(ProjectBuilder::classesAreCurrent(bed.project));
    EXPECT_TRUE(bed.builder.waitForBackup(30000));
    EXPECT_TRUE(std::filesystem::exists(bed.folder("app") + "/backupBuild/util/Names.class"));

    bed.profile().setMainClass("demo.Main");
    bed.profile().setArguments("\"two words\" x");
    ASSERT_TRUE(bed.builder.execute(bed.project, bed.profile(), false, false));
    EXPECT_TRUE(bed.runner.writeInput(OutputPane::Run, "Ada\n"));
    ASSERT_TRUE(bed.runUntilEnds(2));
    EXPECT_TRUE(bed.sink.ends[1].succeeded());
    EXPECT_EQ(bed.sink.text(OutputPane::Run, TextKind::Plain), "hello Ada 2 two words\n");
}

TEST(ProjectBuildIntegrationTest, AWarningStillRunsTheQueuedRunAndAnErrorCancelsIt) {
    const std::string home = testsupport::machineJdk();
    if (home.empty())
        GTEST_SKIP() << "no JDK on this machine";
    for (bool broken : {false, true}) {
        BuildBed bed(home);
        bed.builder.setPromptForBuild(false);
        // A raw type gives javac's unchecked note on stderr, with exit status 0.
        bed.folderRoot.write(
            "app/src/demo/Main.java",
            std::string("package demo;\npublic class Main {\n"
                        "    public static void main(String[] args) {\n"
                        "        java.util.List l = new java.util.ArrayList(); l.add(\"x\");\n"
                        "        System.out.println(\"ran \" + l.size());\n") +
                (broken ? "        int x = \"no\";\n" : "") + "    }\n}\n");
        bed.profile().setMainClass("demo.Main");
        // Classes are missing: the run hands itself to a rebuild and is queued behind it.
        EXPECT_FALSE(bed.builder.execute(bed.project, bed.profile(), false, false));
        ASSERT_NE(bed.queued, nullptr);
        ASSERT_TRUE(bed.runUntilEnds(broken ? 1 : 2)) << broken;
        EXPECT_TRUE(bed.sink.ends[0].wroteToStderr);
        if (broken) {
            EXPECT_FALSE(bed.sink.ends[0].succeeded());
            EXPECT_NE(bed.sink.text(OutputPane::Build, TextKind::Success).find(">Build Process Failed"),
                      std::string::npos);
            bed.ui.waitAndRunPending(200);
            EXPECT_EQ(bed.sink.ends.size(), 1u);
            EXPECT_EQ(bed.sink.text(OutputPane::Run, TextKind::Plain), "");
        } else {
            EXPECT_TRUE(bed.sink.ends[0].succeeded());
            EXPECT_NE(bed.sink.text(OutputPane::Build, TextKind::Success)
                          .find(">Build Process Completed with Warning"),
                      std::string::npos);
            EXPECT_EQ(bed.sink.text(OutputPane::Run, TextKind::Plain), "ran 1\n");
        }
    }
}

TEST(ProjectBuildIntegrationTest, CleanDeletesClassesOnlyInsideTheProject) {
    testsupport::ProjectTestBed bed;
    testsupport::RecordingOutputSink sink;
    platform::PostedCallQueue ui;
    ProcessToolRunner runner(sink, ui);
    ProjectBuilder builder(runner, sink, bed.prompter);
    bed.folderRoot.write("app/output/classes/a/A.class", "x");
    bed.folderRoot.write("elsewhere/classes/b/B.class", "x");
    {
        AdmAppProject project(bed.services);
        project.setFullPath(bed.folder("app") + "/app.cpj");
        project.setOutputPath(bed.folder("app") + "/output");
        EXPECT_TRUE(builder.clean(project));
        EXPECT_FALSE(std::filesystem::exists(bed.folder("app/output/classes/a/A.class")));
    }
    // The output folder is a link that leads out of the project: nothing there is deleted.
    std::filesystem::remove_all(bed.folder("app/output"));
    std::filesystem::create_directory_symlink(bed.folder("elsewhere"), bed.folder("app/output"));
    AdmAppProject project(bed.services);
    project.setFullPath(bed.folder("app") + "/app.cpj");
    project.setOutputPath(bed.folder("app") + "/output");
    EXPECT_TRUE(builder.clean(project));
    EXPECT_TRUE(std::filesystem::exists(bed.folder("elsewhere/classes/b/B.class")));
    EXPECT_NE(sink.text(OutputPane::Build, TextKind::Notice).find("outside the project folder"),
              std::string::npos);
}

} // namespace
} // namespace talvor
