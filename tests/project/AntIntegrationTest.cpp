/*
 * Runs the generated Ant build files with the real Ant and compares the outcome with what the
 * program's own build does. AntBed sets up a project in a temporary folder, a tool runner and a
 * sink that records output and tool ends. A test writes the build file, starts Ant through
 * AntBuild and then runs the ui queue on its own thread until the expected number of tools has
 * ended. Only after that are the recorded output and the files on disk looked at. Tests that need
 * Ant or a JDK say so before they use it.
 */
#include "ProjectTestBed.h"
#include "RecordingOutputSink.h"
#include "core/ProcessHelpers.h"
#include "platform/PostedCallQueue.h"
#include "project/build/AntBuild.h"
#include "project/build/JavacCommand.h"
#include "project/build/ProcessToolRunner.h"
#include "project/build/ProjectBuilder.h"
#include "project/model/AdmAppProject.h"
#include "project/model/AdmAppRunProfile.h"
#include "project/model/AdmCompiler.h"
#include "project/model/AdmJspProject.h"
#include "support/ProcessGone.h"
#include "support/TestJdk.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace talvor {
namespace {

namespace fs = std::filesystem;

// The shell prints where it finds the command, or nothing when there is none, so empty output
// means that Ant is missing.
bool antInstalled() {
    return !runProcessCaptureOutput(std::vector<std::string>{"sh", "-c", "command -v ant"}, 10000).empty();
}

// Joins the project test bed with the parts that run tools. The base brings the profiles, the
// services, the prompter and the temporary folder; this adds the runner, its output and Ant.
struct AntBed : testsupport::ProjectTestBed {
    explicit AntBed(const std::string& home) {
        profiles.defaultCompiler()->setHomePath(home);
        // Keeps the class path free of entries that come from the profile and not from the test.
        profiles.defaultCompiler()->clearClasspathEntries();
        runner.setEndListener(&sink);
    }

    // Runs until `ends` tools have ended in all; the last end.
    ToolEnd waitForEnds(std::size_t ends) {
        // The limit counts for each call, and is long because starting Ant and Java takes time;
        // only a hang should reach it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(180);
        // The runner works with the ui queue, so this loop has to run the queue's calls and not
        // merely sleep. The count covers the bed's whole life: after one finished run, the next
        // one is waited for with 2.
        while (sink.ends.size() < ends && std::chrono::steady_clock::now() < deadline)
            ui.waitAndRunPending(50);
        EXPECT_GE(sink.ends.size(), ends);
        // With no end at all a default one is returned, so the caller goes on to its own checks
        // instead of reading an empty list.
        return sink.ends.empty() ? ToolEnd{} : sink.ends.back();
    }
    std::string antOutput() const { return sink.text(OutputPane::Ant, TextKind::Plain); }

    // An application project in <tmp>/app whose first profile runs demo.Main of the given source.
    std::unique_ptr<AdmAppProject> application(const std::string& mainSource) {
        folderRoot.write("app/src/demo/Main.java", mainSource);
        auto app = std::make_unique<AdmAppProject>(services);
        app->setFullPath(folder("app") + "/app.cpj");
        // Makes the profile that front() returns below.
        app->createDefaultRunProfile();
        app->setOutputPath(folder("app") + "/output");
        app->addSourceRoot(folder("app") + "/src");
        // The cast to a reference throws if the profile is of another kind, so a wrong set-up ends
        // the test at once.
        dynamic_cast<AdmAppRunProfile&>(*app->getRunProfiles().front()).setMainClass("demo.Main");
        return app;
    }

    // The order matters: the runner refers to the sink and the queue, and Ant to the runner, so
    // each is built after what it uses and destroyed before it.
    testsupport::RecordingOutputSink sink;
    platform::PostedCallQueue ui;
    ProcessToolRunner runner{sink, ui};
    AntBuild ant{runner, sink, prompter};
};

TEST(AntIntegrationTest, GeneratedFilesBuildRunAndPack) {
    // Has to come before machineJdk() is followed without a check.
    TALVOR_REQUIRE_JDK();
    TALVOR_REQUIRE(antInstalled(), "no Ant on this machine (ant)");
    const std::string home = testsupport::machineJdk()->home;
    AntBed bed(home);
    std::unique_ptr<AdmAppProject> owned =
        bed.application("package demo;\npublic class Main {\n"
                        "    public static void main(String[] a) { System.out.println(\"ran by ant\"); }\n"
                        "}\n");
    AdmAppProject& app = *owned;
    // Written before the run, since runAnt asks the user when there is no build file.
    ASSERT_TRUE(bed.ant.writeBuildXml(app));
    ASSERT_TRUE(bed.ant.runAnt(app, "execute", AntSettings{}));
    EXPECT_TRUE(bed.waitForEnds(1).succeeded()) << bed.antOutput();
    EXPECT_NE(bed.antOutput().find("ran by ant"), std::string::npos) << bed.antOutput();
    // The same build file serves a second target, and the wait below asks for two ends because the
    // first run still counts.
    ASSERT_TRUE(bed.ant.runAnt(app, "archive", AntSettings{}));
    EXPECT_TRUE(bed.waitForEnds(2).succeeded()) << bed.antOutput();
    EXPECT_TRUE(fs::exists(bed.folder("app") + "/output/app.jar"));

    // A web project packs its web root into a WAR; its output folder is made for the build file.
    bed.folderRoot.write("site/web/WEB-INF/web.xml", "<web-app/>\n");
    bed.folderRoot.write("site/web/index.html", "<p>hi</p>\n");
    // An empty file is enough to make the lib folder exist.
    bed.folderRoot.write("site/web/WEB-INF/lib/.keep", "");
    AdmJspProject web(bed.services);
    web.setFullPath(bed.folder("site") + "/site.cpj");
    web.setOutputPath(bed.folder("site") + "/output");
    web.setWebRootPath(bed.folder("site") + "/web");
    ASSERT_TRUE(bed.ant.writeBuildXml(web));
    ASSERT_TRUE(bed.ant.runAnt(web, "buildWar", AntSettings{}));
    EXPECT_TRUE(bed.waitForEnds(3).succeeded()) << bed.antOutput();
    EXPECT_TRUE(fs::exists(bed.folder("site") + "/output/site.war")) << bed.antOutput();

    // The skeleton file compiles the project's roots and packs them.
    const std::string simple =
        bed.folderRoot.write("app/build/build.xml", simpleBuildXml(AntBuild::valuesFor(app), "build"));
    // Each target is its own Ant run, and compile comes first so that a failure there is reported
    // under its own name.
    for (const char* target : {"compile", "jar"}) {
        CommandSpec command;
        command.argv = {"ant", "-buildfile", simple, target};
        // This command goes straight to the runner, past runAnt, so the test passes the JDK along
        // itself.
        command.envOverlay = {{"JAVA_HOME", home}};
        ASSERT_TRUE(bed.runner.start(OutputPane::Ant, command));
        // Three runs have ended by now, so compile waits for the fourth end and jar for the fifth.
        const std::size_t before = bed.sink.ends.size();
        EXPECT_TRUE(bed.waitForEnds(before + 1).succeeded()) << target << "\n" << bed.antOutput();
    }
    EXPECT_TRUE(fs::exists(app.getClassesDir() + "/jar/build.jar"));
}

// The build file runs the class of the active run profile (or, when that names none, the project's
// class with a main method), and a class that cannot be run fails the build.
TEST(AntIntegrationTest, ExecuteRunsTheActiveProfilesClassAndFailsWithoutIt) {
    TALVOR_REQUIRE_JDK();
    TALVOR_REQUIRE(antInstalled(), "no Ant on this machine (ant)");
    const std::string home = testsupport::machineJdk()->home;
    struct Case {
        const char* what;
        std::string activeMainClass; // empty: the profile names none
        bool succeeds;
        const char* printed;
    };
    // The first case must run Other although Main could run too. The second names no class, so
    // Main has to be found by its main method. In the third the build fails, and its output has to
    // name the missing class.
    const std::vector<Case> cases = {
        {"the active profile names the class", "demo.Other", true, "ran other"},
        {"the class is found in the sources", "", true, "ran main"},
        {"the class does not exist", "demo.Missing", false, "demo.Missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new bed for each case, so ends and output of an earlier case are not counted here.
        AntBed bed(home);
        // The comment in the source mentions a main method before the class does, so the search
        // must not be misled by it.
        std::unique_ptr<AdmAppProject> app =
            bed.application("package demo;\n/** Not here: public static void main(String[] a) */\n"
                            "public class Main {\n"
                            "    public static void main(String[] a) { System.out.println(\"ran main\"); }\n"
                            "}\n");
        bed.folderRoot.write(
            "app/src/demo/Other.java",
            "package demo;\npublic class Other {\n"
            "    public static void main(String[] a) { System.out.println(\"ran other\"); }\n"
            "}\n");
        // The built-in first profile names a class of its own; the active one is another.
        dynamic_cast<AdmAppRunProfile&>(*app->getRunProfiles().front()).setMainClass("demo.NotThis");
        auto active = std::make_unique<AdmAppRunProfile>(app.get());
        active->setName("Mine");
        // In the second case this is empty, which leaves the choice to the search in the sources.
        active->setMainClass(c.activeMainClass);
        // The project takes over the profile and returns a reference to it; the moved-from pointer
        // is empty by then and cannot be used for this.
        app->setActiveRunProfile(&app->addRunProfile(std::move(active)));
        ASSERT_TRUE(bed.ant.writeBuildXml(*app));
        ASSERT_TRUE(bed.ant.runAnt(*app, "execute", AntSettings{}));
        const ToolEnd end = bed.waitForEnds(1);
        EXPECT_EQ(end.succeeded(), c.succeeds) << bed.antOutput();
        EXPECT_NE(bed.antOutput().find(c.printed), std::string::npos) << bed.antOutput();
        // The first profile's class must not turn up anywhere, not even in an error, or the wrong
        // profile was read.
        EXPECT_EQ(bed.antOutput().find("demo.NotThis"), std::string::npos) << bed.antOutput();
    }
}

// Ant with no build file and the offer to write one declined: nothing runs, and the pane says why.
TEST(AntIntegrationTest, NoBuildFileDeclinedRunsNothing) {
    // No real JDK is needed, because nothing is started.
    AntBed bed("/usr");
    std::unique_ptr<AdmAppProject> app = bed.application("package demo;\npublic class Main {}\n");
    bed.prompter.expectQuestion("Warning: build.xml not exist, generate it?", PromptAnswer::No);
    EXPECT_FALSE(bed.ant.runAnt(*app, "execute", AntSettings{}));
    // Gives a tool that was started after all some time to report before the list is checked for
    // being empty.
    bed.ui.waitAndRunPending(100);
    EXPECT_TRUE(bed.sink.ends.empty());
    EXPECT_NE(bed.sink.text(OutputPane::Ant, TextKind::Notice)
                  .find("Ant is not run: there is no build file " + bed.folder("app") + "/output/build.xml"),
              std::string::npos)
        << bed.sink.text(OutputPane::Ant, TextKind::Notice);
}

TEST(AntIntegrationTest, StopEndsAntAndTheJavaItForked) {
    TALVOR_REQUIRE_JDK();
    TALVOR_REQUIRE(antInstalled(), "no Ant on this machine (ant)");
    const std::string home = testsupport::machineJdk()->home;
    AntBed bed(home);
    // The program prints its own process id and then sleeps for ten minutes, so it is still
    // running when Ant is stopped.
    std::unique_ptr<AdmAppProject> owned =
        bed.application("package demo;\npublic class Main {\n"
                        "    public static void main(String[] a) throws Exception {\n"
                        "        System.out.println(\"pid=\" + ProcessHandle.current().pid() + \";\");\n"
                        "        Thread.sleep(600000);\n"
                        "    }\n}\n");
    AdmAppProject& app = *owned;
    ASSERT_TRUE(bed.ant.writeBuildXml(app));
    ASSERT_TRUE(bed.ant.runAnt(app, "execute", AntSettings{}));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    // Output can arrive in pieces, so the loop waits for the semicolon after the number and not
    // just for "pid=". Without "pid=" the inner search gives npos, and a search from there finds
    // nothing, so the loop goes on. It also stops when Ant ends early.
    while (bed.antOutput().find(';', bed.antOutput().find("pid=")) == std::string::npos &&
           std::chrono::steady_clock::now() < deadline && bed.sink.ends.empty())
        bed.ui.waitAndRunPending(50);
    const std::string output = bed.antOutput();
    const std::size_t at = output.find("pid=");
    ASSERT_NE(at, std::string::npos) << output;
    // Skips the four characters of "pid="; the conversion stops at the semicolon, so "pid=1234;"
    // gives 1234.
    const pid_t java = static_cast<pid_t>(std::stol(output.substr(at + 4)));
    // Shows that the process was alive before the stop, without which its absence later would
    // prove nothing.
    EXPECT_FALSE(testsupport::processGone(java));

    bed.runner.stop(OutputPane::Ant);
    const ToolEnd end = bed.waitForEnds(1);
    EXPECT_TRUE(end.stopped);
    EXPECT_FALSE(end.succeeded());
    bool gone = false;
    // The forked process may vanish a little after Ant's end is reported, so it is looked for up
    // to 500 times, 10 ms apart, about five seconds in all.
    for (int i = 0; i < 500 && !(gone = testsupport::processGone(java)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(gone) << "the java Ant forked survived";
}

// A build.xml's default target, run from its own path: the folder's blank and quotes reach Ant as
// one argument, the flags come in their order, and JAVA_HOME is shown as inherited, never set.
TEST(AntIntegrationTest, RunDefaultTargetOfABuildFile) {
    AntBed bed("/usr");
    const std::string file = bed.folderRoot.write(
        "it's a \"dir\"/build.xml", "<project name=\"t\" default=\"hello\">\n"
                                    "  <target name=\"hello\"><echo message=\"default ran\"/></target>\n"
                                    "</project>\n");
    AntSettings flags;
    flags.useDefaultAnt = false;
    flags.antHome = "/opt/ant";
    // All three flags are set to show their order: -q, -v, -k, and then the build file.
    flags.quiet = flags.verbose = flags.keepGoing = true;
    // This part only builds the command and compares it, so /opt/ant need not exist and the check
    // runs on machines without Ant.
    const CommandSpec command = AntBuild::buildFileCommand(file, flags);
    EXPECT_EQ(command.argv,
              (std::vector<std::string>{"/opt/ant/bin/ant", "-q", "-v", "-k", "-buildfile", file}));
    // An empty overlay means that Ant gets the JAVA_HOME of this process unchanged.
    EXPECT_TRUE(command.envOverlay.empty());

    TALVOR_REQUIRE(antInstalled(), "no Ant on this machine (ant)");
    const char* inherited = std::getenv("JAVA_HOME");
    AntSettings settings;
    // With another program folder in the settings, the run still has to reach an Ant that works.
    settings.programFolder = bed.folder("no-ant-here");
    ASSERT_TRUE(bed.ant.runBuildFile(file, settings));
    EXPECT_TRUE(bed.waitForEnds(1).succeeded()) << bed.antOutput();
    EXPECT_NE(bed.antOutput().find("default ran"), std::string::npos) << bed.antOutput();
    const std::string header = bed.sink.text(OutputPane::Ant, TextKind::Success);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    // An unset JAVA_HOME is shown as an empty value.
    EXPECT_EQ(header.rfind(">Start executing ant script [build.xml] ...\n>Ant JAVA_HOME: " +
                               std::string(inherited != nullptr ? inherited : "") + "\n",
                           0),
              0u)
        << header;
}

// Ant's compile passes javac the options the program's own build passes: the UTF-8 reading of the
// sources (a C locale reads them as ASCII otherwise) and the JDK profile's own options (a library
// that implements Map as Java 7 knew it compiles only with "--release 7"). Each case builds with the
// program's javac command and with Ant's compile target, application and web projects alike.
TEST(AntIntegrationTest, AntCompilesWhatTheProgramsBuildCompiles) {
    TALVOR_REQUIRE_JDK();
    TALVOR_REQUIRE(antInstalled(), "no Ant on this machine (ant)");
    const std::string home = testsupport::machineJdk()->home;
    struct Case {
        const char* what;
        std::string customCommand; // empty: the JDK's javac
        std::string source;
    };
    const std::vector<Case> cases = {
        {"a source that is UTF-8", "",
         "package demo;\npublic class Main {\n    String greeting = \"Grüße\";\n}\n"},
        {"a profile's own --release 7", home + "/bin/javac -encoding utf8 -g --release 7",
         "package demo;\npublic abstract class Main implements java.util.Map<Object, Object> {\n"
         "    public Object remove(Object key, Object value) { return null; }\n}\n"},
    };
    // A C locale, as a service or a bare session has it.
    const char* locale = std::getenv("LC_ALL");
    // Copied before the variable is changed, because the pointer from getenv may no longer hold
    // the old text afterwards. Later the pointer itself only tells whether there was a value.
    const std::string kept = locale != nullptr ? locale : "";
    ::setenv("LC_ALL", "C", 1);
    for (const Case& c : cases) {
        // Two sources and two kinds of project make four rounds, each with its own bed.
        for (const bool web : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (web ? " (web)" : ""));
            AntBed bed(home);
            AdmCompiler& jdk = *bed.profiles.defaultCompiler();
            // The profile's own command counts only in the case that has one; the other uses the
            // JDK's javac.
            jdk.setCustomEdit(!c.customCommand.empty());
            jdk.setCustomCommand(c.customCommand);
            // Held by its base type, so that both kinds of project go through the same build steps
            // below.
            std::unique_ptr<AdmProject> project;
            if (web) {
                auto site = std::make_unique<AdmJspProject>(bed.services);
                site->setFullPath(bed.folder("app") + "/app.cpj");
                site->setOutputPath(bed.folder("app") + "/output");
                site->setWebRootPath(bed.folder("app") + "/web");
                site->addSourceRoot(bed.folder("app") + "/src");
                // Written to the same place as an application's source, so the collection of
                // sources below fits both.
                bed.folderRoot.write("app/src/demo/Main.java", c.source);
                project = std::move(site);
            } else {
                project = bed.application(c.source);
            }
            const CommandSpec javac = JavacCommand::build(
                *project, jdk, ProjectBuilder::collectJavaSources(bed.folder("app") + "/src"));
            ASSERT_TRUE(bed.runner.start(OutputPane::Build, javac));
            // The program's own build has to succeed first, otherwise Ant's result would have
            // nothing to be measured against.
            ASSERT_TRUE(bed.waitForEnds(1).succeeded()) << bed.sink.text(OutputPane::Build, TextKind::Plain);
            // Ant's javac leaves up-to-date classes alone: it compiles afresh.
            std::filesystem::remove_all(project->getClassesDir());
            ASSERT_TRUE(bed.ant.writeBuildXml(*project));
            ASSERT_TRUE(bed.ant.runAnt(*project, "compile", AntSettings{}));
            // Ant is the second tool of this bed, after the javac run above, hence two ends.
            EXPECT_TRUE(bed.waitForEnds(2).succeeded()) << bed.antOutput();
        }
    }
    // A variable that was not set before is removed and not left empty, since the two are not the
    // same to a program reading it.
    if (locale != nullptr)
        ::setenv("LC_ALL", kept.c_str(), 1);
    else
        ::unsetenv("LC_ALL");
}

} // namespace
} // namespace talvor
