/*
 * Checks how a project becomes javac, Ant and applet viewer commands, what a build says in its
 * output pane, and what is left after it ends or its project goes away. A test bed supplies
 * temporary folders, a JDK profile, a scripted prompter and the services a project is built with.
 * Some tests compare argument vectors or build files with no tool started; others compile through
 * a builder, a tool runner and a recording sink. With the real runner the end of a tool arrives
 * through a pumped UI queue; with the fake one the test takes the end from finish and passes it to
 * buildEnded itself. Queues, sinks and runners are declared ahead of the builders that use them,
 * so they are destroyed later.
 */
#include "FakeToolRunner.h"
#include "ProjectTestBed.h"
#include "RecordingOutputSink.h"
#include "classpath/ClassFileNameToInfoMap.h"
#include "classpath/PackageInfo.h"
#include "classpath/PackageManager.h"
#include "platform/PostedCallQueue.h"
#include "platform/SingleLock.h"
#include "project/build/AntBuild.h"
#include "project/build/AppletPageWriter.h"
#include "project/build/ProcessToolRunner.h"
#include "project/build/ProjectBuilder.h"
#include "project/build/ProjectTaskActions.h"
#include "project/model/AdmAppProject.h"
#include "project/model/AdmAppRunProfile.h"
#include "project/model/AdmAptProject.h"
#include "project/model/AdmAptRunProfile.h"
#include "project/model/AdmJspProject.h"
#include "project/servers/AdmServerTC.h"
#include "project/workspace/AdmWorkspace.h"
#include "project/workspace/WorkspaceTaskQueue.h"
#include "symbols/SymbolsLockState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

namespace talvor {
namespace {

using Argv = std::vector<std::string>;

// An application project in <tmp>/demo with a source root in it, one outside it, a relative jar and
// the bed's JDK profile (/opt/jdk17 with lib/tools.jar).
struct CommandBed {
    // notes.txt lies in a source root so that the expected vectors show it is not handed to javac.
    // Neither jar is ever written, which missingArchivesTold relies on: creating one here would
    // break the tests that compare the Build pane's exact text.
    CommandBed() {
        folder = bed.folder("demo");
        bed.folderRoot.write("demo/src/a/A.java", "package a; class A {}\n");
        bed.folderRoot.write("demo/src/a/notes.txt", "not a source\n");
        bed.folderRoot.write("shared/b/B.java", "package b; class B {}\n");
        project.setFullPath(folder + "/demo.cpj");
        project.createDefaultRunProfile();
        project.setOutputPath(folder + "/output");
        project.addSourceRoot(folder + "/src");
        project.addSourceRoot(bed.folder("shared"));
        project.addClasspathEntry("./lib/util.jar");
        project.addClasspathEntry("../common/x.jar");
    }
    AdmCompiler& jdk() { return *bed.profiles.defaultCompiler(); }
    // What a build tells of the bed's class path, whose two archives are not there.
    std::string missingArchivesTold() const {
        // The lines follow the order in which the constructor adds the entries and carry the
        // resolved paths: "./lib/util.jar" is told as <tmp>/demo/lib/util.jar and
        // "../common/x.jar" as <tmp>/common/x.jar. Callers compare the whole string, so order and
        // wording both count.
        std::string told;
        for (const std::string& entry : {folder + "/lib/util.jar", bed.folder("common") + "/x.jar"})
            told += ">The class-path entry " + entry +
                    " does not exist: nothing is read from it, for code assistance or for builds.\n";
        return told;
    }

    // Must stay above project, whose initializer takes bed.services. Members are built in
    // declaration order and destroyed in reverse, so the bed exists before the project and
    // outlives it.
    testsupport::ProjectTestBed bed;
    std::string folder;
    AdmAppProject project{bed.services};
};

TEST(BuildCommandTest, JavacArgumentVectors) {
    struct Case {
        // The expected vector is a function because its paths contain the bed's temporary folder,
        // which is known only once that case's bed exists.
        const char* name;
        std::function<void(CommandBed&)> change;
        std::function<Argv(const CommandBed&)> expected;
    } cases[] = {
        {"two roots, relative entries, JDK entries", [](CommandBed&) {},
         [](const CommandBed& b) {
             const std::string shared = b.bed.folder("shared");
             // Source files come before the options that follow them, in the order of their roots.
             // The class path starts with the project's own output classes, then its entries in
             // the order added, and ends with the JDK profile's tools.jar. The ".." of the second
             // jar is folded away, not passed on.
             return Argv{"/opt/jdk17/bin/javac",
                         "-J-XX:TieredStopAtLevel=1",
                         "-J-XX:+UseSerialGC",
                         "-encoding",
                         "utf8",
                         "-g",
                         b.folder + "/src/a/A.java",
                         shared + "/b/B.java",
                         "-d",
                         b.folder + "/output/classes",
                         "-sourcepath",
                         b.folder + "/src:" + shared,
                         "-classpath",
                         b.folder + "/output/classes:" + b.folder +
                             "/lib/util.jar:" + b.bed.folder("common") + "/x.jar:/opt/jdk17/lib/tools.jar"};
         }},
        {"empty output path", [](CommandBed& b) { b.project.setOutputPath(""); },
         [](const CommandBed& b) {
             const std::string shared = b.bed.folder("shared");
             // Without an output path two things go together: the "-d" pair, and the output
             // classes at the head of the class path. The rest of the vector is the same as in the
             // first case.
             return Argv{"/opt/jdk17/bin/javac",
                         "-J-XX:TieredStopAtLevel=1",
                         "-J-XX:+UseSerialGC",
                         "-encoding",
                         "utf8",
                         "-g",
                         b.folder + "/src/a/A.java",
                         shared + "/b/B.java",
                         "-sourcepath",
                         b.folder + "/src:" + shared,
                         "-classpath",
                         b.folder + "/lib/util.jar:" + b.bed.folder("common") +
                             "/x.jar:/opt/jdk17/lib/tools.jar"};
         }},
        {"custom command",
         [](CommandBed& b) {
             b.jdk().setCustomEdit(true);
             // The quoted part becomes one argument without its quotes, so the blank in "/opt/my
             // javac" does not split it. A custom command replaces the built-in start of the line:
             // no -J options, -encoding or -g appear unless the command has them.
             b.jdk().setCustomCommand("\"/opt/my javac\" -nowarn");
             b.project.clearClasspathEntries();
             // Both lists have to be emptied, the project's and the JDK's, for the class path to
             // shrink to the output classes alone.
             b.jdk().clearClasspathEntries();
             b.project.clearSourceRoots();
             b.project.addSourceRoot(b.folder + "/src");
         },
         [](const CommandBed& b) {
             return Argv{"/opt/my javac",
                         "-nowarn",
                         b.folder + "/src/a/A.java",
                         "-d",
                         b.folder + "/output/classes",
                         "-sourcepath",
                         b.folder + "/src",
                         "-classpath",
                         b.folder + "/output/classes"};
         }},
    };
    for (const Case& c : cases) {
        // A fresh bed for each case, since change alters the project and the JDK profile and the
        // next case must not see that.
        CommandBed b;
        c.change(b);
        // Static, and it only puts the command together: the bed's JDK folder has no javac, yet a
        // command comes back. The missing program is noticed later, in compile.
        std::optional<CommandSpec> command = ProjectBuilder::compileCommand(b.project, b.jdk());
        ASSERT_TRUE(command) << c.name;
        EXPECT_EQ(command->argv, c.expected(b)) << c.name;
        EXPECT_EQ(command->workingFolder, b.folder) << c.name;
    }
    // A web project compiles against its server's libraries too.
    testsupport::ProjectTestBed bed;
    bed.folderRoot.write("site/src/s/S.java", "package s; class S {}\n");
    // Declared before the web project, which is given its address, so that it is destroyed after
    // the project.
    AdmServerTC tomcat;
    tomcat.setHomePath("/srv/tomcat");
    // Drops whatever entries a new server profile starts with, so that the expected class path
    // holds the one jar added next.
    tomcat.classpath().clear();
    tomcat.addClasspathEntry("lib/servlet-api.jar");
    AdmJspProject web(bed.services);
    web.setFullPath(bed.folder("site") + "/site.cpj");
    web.setOutputPath(bed.folder("site") + "/output");
    web.addSourceRoot(bed.folder("site") + "/src");
    web.setServerProfile(&tomcat);
    std::optional<CommandSpec> command = ProjectBuilder::compileCommand(web, *bed.profiles.defaultCompiler());
    ASSERT_TRUE(command);
    // The last argument is the value of -classpath. A web project's classes lie in
    // web/WEB-INF/classes under the project folder, although an output path is set. The server's
    // relative entry is resolved against its home path, /srv/tomcat, and comes after the JDK's.
    EXPECT_EQ(command->argv.back(),
              bed.folder("site") +
                  "/web/WEB-INF/classes:/opt/jdk17/lib/tools.jar:/srv/tomcat/lib/servlet-api.jar");

    // With no source root at all there is nothing to compile, and the result is an empty optional,
    // not a command without files.
    CommandBed none;
    none.project.clearSourceRoots();
    EXPECT_FALSE(ProjectBuilder::compileCommand(none.project, none.jdk()));
}

TEST(BuildCommandTest, AntArgumentVectors) {
    struct Case {
        const char* name;
        // Filled by position in the cases below: whether to use the system's Ant, the Ant folder,
        // three switches that together give -q, -v and -k, and the program's folder.
        AntSettings settings;
        std::string target;
        Argv expected;
    } cases[] = {
        {"system Ant",
         {true, "", false, false, false, "/nowhere"},
         "execute",
         {"ant", "-buildfile", "B", "execute"}},
        {"all options",
         {false, "/opt/ant", true, true, true, ""},
         "archive",
         {"/opt/ant/bin/ant", "-q", "-v", "-k", "-buildfile", "B", "archive"}},
        {"empty target",
         {false, "/opt/ant", false, false, false, ""},
         "",
         {"/opt/ant/bin/ant", "-buildfile", "B"}},
    };
    CommandBed b;
    for (Case& c : cases) {
        // "B" in the table stands for the build file, whose path depends on the bed's folder. It
        // is replaced in place before the comparison, which is why the loop takes the case by
        // non-const reference.
        for (std::string& argument : c.expected) {
            if (argument == "B")
                argument = b.folder + "/output/build.xml";
        }
        std::optional<CommandSpec> command = AntBuild::antCommand(b.project, c.target, c.settings);
        ASSERT_TRUE(command) << c.name;
        // An empty target adds no argument; an empty string at the end would make the vectors
        // differ and Ant would take it for a target name.
        EXPECT_EQ(command->argv, c.expected) << c.name;
        // The JDK reaches Ant through the environment and not through an argument. The comparison
        // is of the whole map, so a further variable in the overlay would fail here too.
        EXPECT_EQ(command->envOverlay, (std::map<std::string, std::string>{{"JAVA_HOME", "/opt/jdk17"}}))
            << c.name;
    }
    // Ant beside the program wins over the system's.
    b.bed.folderRoot.write("program/ant/bin/ant", "");
    // The system flag is set as in the first case. There /nowhere has no ant/bin/ant, so the bare
    // name "ant" is used; here the file exists, and being empty does not matter to the choice of
    // launcher.
    AntSettings beside{true, "", false, false, false, b.bed.folder("program")};
    EXPECT_EQ(AntBuild::antLauncher(beside), b.bed.folder("program") + "/ant/bin/ant");
}

TEST(BuildCommandTest, AntWithoutJdkStartsNothing) {
    testsupport::ProjectTestBed bed;
    // Takes away the fallback before the project is made. The project gets no profile of its own
    // either, so runAnt has no JDK to use and must return false before the runner starts a
    // process.
    bed.profiles.setDefaultCompiler(nullptr);
    AdmAppProject project(bed.services);
    project.setFullPath(bed.folder("demo") + "/demo.cpj");
    project.setOutputPath(bed.folder("demo") + "/output");
    testsupport::RecordingOutputSink sink;
    platform::PostedCallQueue ui;
    ProcessToolRunner runner(sink, ui);
    AntBuild ant(runner, sink, bed.prompter);
    EXPECT_FALSE(ant.runAnt(project, "execute", AntSettings{}));
    EXPECT_FALSE(runner.isRunning(OutputPane::Ant));
    EXPECT_NE(sink.text(OutputPane::Ant, TextKind::Notice).find("No JDK profile"), std::string::npos);
}

// The build files of each kind, byte for byte.
TEST(BuildCommandTest, GeneratedBuildFiles) {
    AntBuildValues values;
    values.name = "demo";
    values.output = "/w/demo/output";
    values.sourceRoots = {"/w/demo/src", "/w/shared src"};
    // A bare ampersand is not legal in XML, so a&b.jar puts the writers' escaping to the test, as
    // "/w/shared src" does for a path with a blank in it.
    values.classpath = {"/w/demo/lib", "/w/demo/lib/a&b.jar"};
    values.hasJdk = true;
    values.mainClass = "demo.Main";
    values.webRoot = "/w/demo/web";
    values.serverClasspath = {"/opt/tomcat/lib/servlet-api.jar"};
    values.libraries = {"/w/demo/lib", "/w/demo/lib/a&b.jar"};
    values.classesDir = "/w/demo/output/classes";
    testsupport::expectGolden(applicationBuildXml(values), "ant-application.xml");
    testsupport::expectGolden(appletBuildXml(values), "ant-applet.xml");
    testsupport::expectGolden(webBuildXml(values), "ant-web.xml");
    testsupport::expectGolden(simpleBuildXml(values, "build"), "ant-simple.xml");
    // The same values are used again with just the JDK and the main class taken away, so a
    // difference between the two application files comes from these two alone.
    values.hasJdk = false;
    values.mainClass.reset();
    testsupport::expectGolden(applicationBuildXml(values), "ant-application-nojdk.xml");
}

} // namespace
} // namespace talvor

namespace talvor {
namespace {

TEST(BuildCommandTest, AProjectWithoutJdkMayGetOneAssigned) {
    for (PromptAnswer answer : {PromptAnswer::No, PromptAnswer::Yes}) {
        testsupport::ProjectTestBed bed;
        // Fetched before the default is cleared, because defaultCompiler() no longer gives this
        // profile afterwards and the hook below needs it.
        AdmCompiler* assigned = bed.profiles.defaultCompiler();
        bed.profiles.setDefaultCompiler(nullptr);
        AdmAppProject project(bed.services);
        project.setFullPath(bed.folder("demo") + "/demo.cpj");
        project.setOutputPath(bed.folder("demo") + "/output");
        testsupport::RecordingOutputSink sink;
        platform::PostedCallQueue ui;
        ProcessToolRunner runner(sink, ui);
        int dialogs = 0;
        ProjectBuilder::Hooks hooks;
        // Plays the part of the profile dialog: it counts the call, assigns the profile and
        // reports that the user accepted. The count shows that the dialog opens after Yes and
        // stays closed after No.
        hooks.editJdkProfile = [&](AdmProject& edited) {
            ++dialogs;
            edited.setCompiler(assigned);
            return true;
        };
        ProjectBuilder builder(runner, sink, bed.prompter, hooks);
        // Has to be set up before compile, which asks the question while it runs. The text is
        // compared as written, with the project's name in it.
        bed.prompter.expectQuestion("No compiler is assigned for project demo. Do you want to assign now?",
                                    answer);
        // False for both answers, so the return value cannot tell them apart; the notice checked
        // below does. After Yes the build goes one step further and fails on the missing javac.
        EXPECT_FALSE(builder.compile(project));
        EXPECT_EQ(dialogs, answer == PromptAnswer::Yes ? 1 : 0);
        // With the profile assigned, its missing javac is what stops the build; without one, that.
        EXPECT_EQ(sink.text(OutputPane::Build, TextKind::Notice),
                  answer == PromptAnswer::Yes
                      ? "Error: No compiler is found in the specific location\n"
                      : "Error: No JDK profile is assigned to project demo and there is no "
                        "default one: nothing is compiled\n");
        EXPECT_FALSE(runner.isRunning(OutputPane::Build));
    }
}

TEST(BuildCommandTest, AJdkProfilesOwnCommandBuildsWithoutItsJavac) {
    CommandBed b; // the bed's JDK at /opt/jdk17 has no javac
    b.jdk().setCustomEdit(true);
    // The command "true" ignores its arguments and exits with 0, so the build succeeds with no
    // compiler on the machine.
    b.jdk().setCustomCommand("true");
    testsupport::RecordingOutputSink sink;
    platform::PostedCallQueue ui;
    ProcessToolRunner runner(sink, ui);
    runner.setEndListener(&sink);
    ProjectBuilder builder(runner, sink, b.bed.prompter);
    ASSERT_TRUE(builder.compile(b.project));
    // The end of the process is delivered through the UI queue, so this thread has to run the
    // queue for sink.ends to fill; just sleeping here would wait forever.
    while (sink.ends.empty())
        ui.waitAndRunPending(50);
    EXPECT_TRUE(sink.ends[0].succeeded());
    // A missing archive is told but does not stop the build. The exact comparison also proves that
    // no complaint about the absent javac was made.
    EXPECT_EQ(sink.text(OutputPane::Build, TextKind::Notice), b.missingArchivesTold());
}

// A source root whose folder is gone is named in the Build pane; with no root left, javac is not
// started only to say "no source files".
TEST(BuildCommandTest, AMissingSourceFolderIsNamed) {
    for (const bool bothGone : {false, true}) {
        SCOPED_TRACE(bothGone ? "every root gone" : "one root gone");
        CommandBed b;
        b.jdk().setCustomEdit(true);
        b.jdk().setCustomCommand("true");
        // Removed after the bed has added the root, so the project still lists a folder that no
        // longer exists.
        std::filesystem::remove_all(b.bed.folder("shared"));
        if (bothGone)
            std::filesystem::remove_all(b.folder + "/src");
        testsupport::RecordingOutputSink sink;
        platform::PostedCallQueue ui;
        ProcessToolRunner runner(sink, ui);
        runner.setEndListener(&sink);
        ProjectBuilder builder(runner, sink, b.bed.prompter);
        EXPECT_EQ(builder.compile(b.project), !bothGone);
        // Errors about folders follow the order of the roots, src before shared, which is why the
        // text for src is put in front. The archive lines follow only if a build starts: with both
        // roots gone the notice ends after the two errors.
        std::string told = "Error: The source folder " + b.bed.folder("shared") +
                           " of project demo does not exist: nothing in it is compiled.\n";
        if (bothGone)
            told = "Error: The source folder " + b.folder + "/src" +
                   " of project demo does not exist: nothing in it is compiled.\n" + told;
        else
            told += b.missingArchivesTold();
        EXPECT_EQ(sink.text(OutputPane::Build, TextKind::Notice), told);
        EXPECT_EQ(runner.isRunning(OutputPane::Build), !bothGone);
        // With a root left a real process was started. Its end is awaited before the runner, the
        // queue and the sink go out of scope.
        while (!bothGone && sink.ends.empty())
            ui.waitAndRunPending(50);
    }
}

// A workspace closed while one of its projects compiles: the compile stops, and its end, arriving
// after the project is gone, touches nothing of it (no backup copy, no rescan).
TEST(BuildCommandTest, AProjectClosedDuringItsBuildIsStoppedAndForgotten) {
    CommandBed b;
    b.jdk().setCustomEdit(true);
    b.jdk().setCustomCommand("true");
    testsupport::RecordingOutputSink sink;
    testsupport::FakeToolRunner runner;
    ProjectBuilder builder(runner, sink, b.bed.prompter);
    // Two passes with one builder, the late end carrying exit code 0 and then 143. Even a
    // successful code must not cause a backup copy once the project is forgotten, and the builder
    // must be able to compile again after the first pass.
    for (const bool succeeded : {true, false}) {
        auto closing = std::make_unique<AdmAppProject>(b.bed.services);
        closing->setFullPath(b.folder + "/closing.cpj");
        closing->setOutputPath(b.folder + "/output");
        closing->addSourceRoot(b.folder + "/src");
        ASSERT_TRUE(builder.compile(*closing));
        ASSERT_TRUE(runner.isRunning(OutputPane::Build));
        builder.forgetProject(b.project); // another project: nothing stops
        EXPECT_TRUE(runner.isRunning(OutputPane::Build));
        // Must come while the project still exists, since it is passed by reference;
        // closing.reset() follows only after that.
        builder.forgetProject(*closing);
        EXPECT_FALSE(runner.isRunning(OutputPane::Build)) << "the build of a closed project is stopped";
        closing.reset();
        // The fake runner still hands out the end of the stopped run, which is how an end arrives
        // after the project is gone. The stopped mark is set by hand.
        ToolEnd end = runner.finish(OutputPane::Build, succeeded ? 0 : 143);
        end.stopped = true;
        builder.buildEnded(end); // under ASan: no use of the project that is gone
        EXPECT_FALSE(std::filesystem::exists(b.folder + "/backupBuild"));
    }
}

// The class-file names the project's index holds, "package.Name" (".Name" in the unnamed package),
// sorted; the core packages of other indexes are left out.
std::vector<std::string> indexedClassFiles(AdmProject& project) {
    PackageManager& index = project.getPackageManager();
    // Held for the whole walk, because the index's own threads may change the symbol tables while
    // they are read here.
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    std::vector<std::string> names;
    for (const SymbolsTable::SymbolRef& symbol : index.getPackages().symbols()) {
        auto* package = dynamic_cast<PackageInfo*>(symbol.get());
        if (package == nullptr || package->getManager() != &index)
            continue;
        for (const SymbolsTable::SymbolRef& held : package->getClassTable().symbols()) {
            const auto* entry = dynamic_cast<const ClassFileNameToInfoMap*>(held.get());
            // Entries with no file name stand for no class file found on disk and are skipped. A
            // class in the unnamed package has an empty package name, so E.class comes out as
            // ".E".
            if (entry != nullptr && !entry->getFileName().isNull())
                names.push_back(package->name.toStdString() + "." + entry->name.toStdString());
        }
    }
    // Makes the result independent of the tables' order. A dot sorts before the letters, so ".E"
    // is ahead of "p.A" in the expected lists.
    std::sort(names.begin(), names.end());
    return names;
}

// Runs the UI queue until `done` or a minute has passed.
void runUiUntil(platform::PostedCallQueue& ui, const std::function<bool()>& done) {
    // Running out of time is not reported: the function simply returns, so a caller has to check
    // its condition again afterwards.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        ui.waitAndRunPending(20);
}

// After each build the index reads the output folder again: in the background when the project has
// a UI poster, where the queue's next step waits for the read's end, else on the calling thread. Both
// leave the index with what the folder holds, added and removed classes alike; so does a clean.
TEST(BuildCommandTest, AfterABuildTheIndexHoldsTheOutputFoldersClassesWhereverItReadThem) {
    // Paths written and removed are relative to the classes folder, while indexed lists the whole
    // index after the round. Rounds build on one another: the third writes nothing and removes
    // p/A, p/A$1 and q/r/D, leaving E from the second round and p/C.
    struct Round {
        std::vector<std::string> written;
        std::vector<std::string> removed;
        std::vector<std::string> indexed;
    };
    const Round rounds[] = {
        {{"p/A.class", "p/A$1.class", "p/B.class"}, {}, {"p.A", "p.A$1", "p.B"}},
        {{"p/C.class", "q/r/D.class", "E.class"}, {"p/B.class"}, {".E", "p.A", "p.A$1", "p.C", "q.r.D"}},
        {{}, {"p/A.class", "p/A$1.class", "q/r/D.class"}, {".E", "p.C"}},
    };
    for (const bool background : {false, true}) {
        platform::PostedCallQueue ui; // outlives the project, whose index may still post its end
        CommandBed b;
        if (background)
            b.bed.services.ui = &ui;
        b.jdk().setCustomEdit(true);
        b.jdk().setCustomCommand("true");
        testsupport::RecordingOutputSink sink;
        testsupport::FakeToolRunner runner;
        ProjectBuilder builder(runner, sink, b.bed.prompter);
        const std::string classes = b.folder + "/output/classes/";
        for (const Round& round : rounds) {
            // The fake runner compiles nothing, so the test changes the folder itself between the
            // start and the end of the build. The files are empty, since the comparison is of
            // names alone.
            ASSERT_TRUE(builder.compile(b.project));
            for (const std::string& name : round.written)
                b.bed.folderRoot.write("demo/output/classes/" + name, "");
            for (const std::string& name : round.removed)
                std::filesystem::remove(classes + name);
            bool wentOn = false;
            // The second argument is the queue's next step. Without a UI poster the read is done
            // inside this call and the step has already run on return; with one it runs later, out
            // of ui.
            builder.buildEnded(runner.finish(OutputPane::Build, 0), [&wentOn] { wentOn = true; });
            EXPECT_EQ(wentOn, !background) << "in the background the next step waits for the read";
            EXPECT_EQ(builder.waitsForIndex(), background);
            runUiUntil(ui, [&wentOn] { return wentOn; });
            ASSERT_TRUE(wentOn) << background;
            EXPECT_FALSE(builder.waitsForIndex());
            EXPECT_EQ(indexedClassFiles(b.project), round.indexed) << background;
        }
        ASSERT_TRUE(builder.clean(b.project));
        // A clean takes no next step to wait on, so the index's threads are waited for directly,
        // and runPending then delivers what they posted to the UI queue.
        ASSERT_TRUE(b.project.getPackageManager().waitForThreads(60000)) << background;
        ui.runPending();
        EXPECT_EQ(indexedClassFiles(b.project), std::vector<std::string>{}) << background;
        // The backup copy may still be running after buildEnded returns; it is waited for before
        // the builder and the bed's folders go.
        ASSERT_TRUE(builder.waitForBackup(60000));
    }
}

// The workspace closes, the project is removed, or the builder goes while the index's background read
// still waits for the serialize lock: the read stops and is joined with the project, and its end,
// posted to the UI thread, reaches only what still lives (under ASan: nothing that is gone). A
// removed project's workspace goes on with its queue; a closed one's queue is never called.
TEST(BuildCommandTest, ClosingWhileTheIndexReadsTheOutputFolderStopsAndJoinsTheRead) {
    enum class Going { Workspace, Project, BuilderThenWorkspace };
    const struct Case {
        const char* what;
        Going going;
        int queueCalls;
    } cases[] = {
        {"workspace closed", Going::Workspace, 0},
        {"project removed", Going::Project, 1},
        {"builder gone, then the workspace", Going::BuilderThenWorkspace, 0},
    };
    for (const Case& c : cases) {
        platform::PostedCallQueue ui;
        testsupport::ProjectTestBed bed;
        bed.services.ui = &ui;
        bed.profiles.defaultCompiler()->setCustomEdit(true);
        bed.profiles.defaultCompiler()->setCustomCommand("true");
        bed.folderRoot.write("demo/src/a/A.java", "package a; class A {}\n");
        // Spreads 400 files over four packages, so that the read has real work ahead of it: i =
        // 250 gives p2/C250.class.
        for (int i = 0; i < 400; ++i)
            bed.folderRoot.write(
                "demo/output/classes/p" + std::to_string(i / 100) + "/C" + std::to_string(i) + ".class", "");
        testsupport::RecordingOutputSink sink;
        testsupport::FakeToolRunner runner;
        // The builder and the workspace are held by pointer so that each case can destroy them at
        // a chosen moment, in a chosen order.
        auto builder = std::make_unique<ProjectBuilder>(runner, sink, bed.prompter);
        auto workspace = std::make_unique<AdmWorkspace>(bed.services);
        std::unique_ptr<AdmProject> owned = std::make_unique<AdmAppProject>(bed.services);
        // Taken before addProject hands ownership to the workspace. It and the index reference
        // below are good only until the project is removed or the workspace closed.
        AdmProject& project = *owned;
        project.setFullPath(bed.folder("demo") + "/demo.cpj");
        project.setOutputPath(bed.folder("demo") + "/output");
        project.addSourceRoot(bed.folder("demo") + "/src");
        ASSERT_TRUE(workspace->addProject(owned, true));
        PackageManager& index = project.getPackageManager();
        ASSERT_TRUE(builder->compile(project));

        // Holds the serialize lock until the index is told to stop, so the read cannot have begun
        // before the close.
        std::atomic<bool> held{false};
        std::thread holder([&index, &held] {
            platform::SingleLock serializing(SymbolsLockState::global().serializeSemaphore, true);
            held = true;
            while (!index.isStopping())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        // The build's end must not be announced before the other thread has the lock, or the read
        // could take it first and be finished before anything closes.
        while (!held)
            std::this_thread::yield();
        int queueCalls = 0;
        // whileAlive ties the callback to the workspace's queue: if the queue is gone when the
        // read's end arrives, the step is dropped. That gives one call when only the project is
        // removed and none when the workspace is closed.
        builder->buildEnded(
            runner.finish(OutputPane::Build, 0),
            workspace->tasks().whileAlive([&queueCalls](WorkspaceTaskQueue&) { ++queueCalls; }));
        EXPECT_EQ(index.getWorkerCount(), 1) << c.what << ": the read waits for the lock";
        switch (c.going) {
        case Going::Workspace:
            workspace.reset();
            break;
        case Going::Project:
            ASSERT_TRUE(workspace->removeProject(project));
            break;
        case Going::BuilderThenWorkspace:
            // Here the builder goes first, so the workspace has to close its project, and stop the
            // read, with no builder left to be told of it.
            builder.reset();
            workspace.reset();
            break;
        }
        holder.join();
        // Delivers the end posted by the stopped read once its receivers may be gone. The holder
        // is joined first, and the call counts are meaningful only after this.
        ui.runPending();
        EXPECT_EQ(queueCalls, c.queueCalls) << c.what;
        if (builder) {
            ASSERT_TRUE(builder->waitForBackup(60000));
        }
    }
}

// A project removed from its workspace while it compiles (Build Workspace goes on in another project's
// absence): the compile stops, and its end touches nothing of the project that is gone (ASan).
TEST(BuildCommandTest, AProjectRemovedDuringItsBuildIsStoppedAndForgotten) {
    testsupport::ProjectTestBed bed;
    bed.profiles.defaultCompiler()->setCustomEdit(true);
    bed.profiles.defaultCompiler()->setCustomCommand("true");
    testsupport::RecordingOutputSink sink;
    testsupport::FakeToolRunner runner;
    ProjectBuilder builder(runner, sink, bed.prompter);
    ProjectTaskActions actions(builder);
    // Nothing here calls forgetProject: removeProject has to reach the builder through these
    // services, so they are filled in before the workspace and its projects are made from them.
    bed.services.tools = &runner;
    bed.services.taskActions = &actions;
    AdmWorkspace workspace(bed.services);
    for (const char* name : {"alpha", "beta"}) {
        bed.folderRoot.write(std::string(name) + "/src/a/A.java", "package a; class A {}\n");
        std::unique_ptr<AdmProject> project = std::make_unique<AdmAppProject>(bed.services);
        project->setFullPath(bed.folder(name) + "/" + name + ".cpj");
        project->setOutputPath(bed.folder(name) + "/output");
        project->addSourceRoot(bed.folder(name) + "/src");
        ASSERT_TRUE(workspace.addProject(project, true));
    }
    // The last project added, beta. The reference must not be used after removeProject, so later
    // checks go by the folder name.
    AdmProject& beta = *workspace.getProjects().back();
    ASSERT_TRUE(builder.compile(beta));
    ASSERT_TRUE(workspace.removeProject(beta));
    EXPECT_FALSE(runner.isRunning(OutputPane::Build)) << "the removed project's compile is stopped";
    ToolEnd end = runner.finish(OutputPane::Build, 143);
    end.stopped = true;
    bool wentOn = false;
    builder.buildEnded(end, [&wentOn] { wentOn = true; }); // under ASan: nothing of beta is used
    // The next step runs although the build was stopped and ended with a nonzero code; otherwise a
    // queue going through the workspace would stand still at the removed project.
    EXPECT_TRUE(wentOn);
    EXPECT_FALSE(std::filesystem::exists(bed.folder("beta") + "/backupBuild"));
}

// The backup copy stands for a clean build: a build that wrote to standard error ("Completed with
// Warning") leaves the last clean copy as it was, or makes none.
TEST(BuildCommandTest, OnlyABuildWithNothingOnStandardErrorMakesTheBackupCopy) {
    const struct {
        const char* what;
        bool wroteToStderr;
        bool backup;
        // The text stops at the bracket because what follows varies. The bracket also keeps the
        // cases apart: ">Build Process Completed [" is not found in the message with a warning.
        const char* said;
    } cases[] = {
        {"clean", false, true, ">Build Process Completed ["},
        {"with a warning", true, false, ">Build Process Completed with Warning ["},
    };
    for (const auto& c : cases) {
        CommandBed b;
        b.jdk().setCustomEdit(true);
        b.jdk().setCustomCommand("true");
        // Nothing is compiled by the fake runner, so the class to be copied has to be there
        // beforehand.
        b.bed.folderRoot.write("demo/output/classes/a/A.class", "cafe");
        testsupport::RecordingOutputSink sink;
        testsupport::FakeToolRunner runner;
        ProjectBuilder builder(runner, sink, b.bed.prompter);
        ASSERT_TRUE(builder.compile(b.project)) << c.what;
        // The exit code is 0 in both cases, so the report of standard error output alone decides
        // whether a copy is made.
        builder.buildEnded(runner.finish(OutputPane::Build, 0, c.wroteToStderr));
        ASSERT_TRUE(builder.waitForBackup(60000)) << c.what;
        // The copy is of the contents of the classes folder: output/classes/a/A.class becomes
        // backupBuild/a/A.class. Looking before waitForBackup has returned could miss a copy still
        // being made.
        EXPECT_EQ(std::filesystem::exists(b.folder + "/backupBuild/a/A.class"), c.backup) << c.what;
        EXPECT_NE(sink.text(OutputPane::Build, TextKind::Success).find(c.said), std::string::npos) << c.what;
    }
}

// A custom command whose program is nowhere is no compiler either: the build says so, nothing starts.
TEST(BuildCommandTest, ACustomCommandWithoutItsProgramIsNoCompiler) {
    // One command names a path that does not exist, the other a quoted program name without a
    // folder. Both must be refused before the runner is asked to start anything.
    for (const char* command : {"/nowhere/bin/javac -nowarn", "\"no such javac\" -g"}) {
        CommandBed b;
        b.jdk().setCustomEdit(true);
        b.jdk().setCustomCommand(command);
        testsupport::RecordingOutputSink sink;
        testsupport::FakeToolRunner runner;
        ProjectBuilder builder(runner, sink, b.bed.prompter);
        EXPECT_FALSE(builder.compile(b.project)) << command;
        EXPECT_TRUE(runner.started.empty()) << command;
        EXPECT_EQ(sink.text(OutputPane::Build, TextKind::Notice),
                  "Error: No compiler is found in the specific location\n")
            << command;
    }
}

// The applet run of a class: a JDK 17 layout has no viewer (one line in the run pane, no process, the
// test page written all the same); a JDK 8 layout with its viewer starts [viewer, page].
TEST(BuildCommandTest, AnAppletRunNeedsTheViewerItsCommandNames) {
    for (const bool jdk8 : {false, true}) {
        testsupport::ProjectTestBed bed;
        const std::string home = bed.folder(jdk8 ? "jdk8" : "jdk17");
        bed.folderRoot.write((jdk8 ? "jdk8" : "jdk17") + std::string("/bin/jar"), "");
        if (jdk8) {
            const std::string viewer = bed.folderRoot.write("jdk8/bin/appletviewer", "#!/bin/sh\n");
            // Adds the owner's execute bit to the permissions the file already has, so that the
            // viewer is a program that can be run and not just a file of the right name.
            std::filesystem::permissions(viewer, std::filesystem::perms::owner_exec,
                                         std::filesystem::perm_options::add);
        }
        bed.profiles.defaultCompiler()->setHomePath(home);
        // The template file is never created, so the page has to be produced without it. The
        // writer is captured by reference below and must live until the run has been made.
        const AppletPageWriter pages(bed.folder("no-template.html"), bed.folder("private/pages"));
        bed.services.writeAppletTestPage = [&pages](AdmProject& project, const std::string& className) {
            return pages.generate(project, className, true);
        };
        AdmAptProject project(bed.services);
        project.setFullPath(bed.folder("demo/demo.cpj"));
        project.createDefaultRunProfile();
        project.setOutputPath(bed.folder("demo/output"));
        // The cast to a reference throws if the default run profile of an applet project is of
        // another kind, so the test stops here and does not go on with a wrong profile.
        auto& profile = dynamic_cast<AdmAptRunProfile&>(*project.getActiveRunProfile());
        profile.setUsingAppletClass(true);
        profile.setAppletClass("demo.sub.MyApplet");
        testsupport::RecordingOutputSink sink;
        testsupport::FakeToolRunner runner;
        ProjectBuilder builder(runner, sink, bed.prompter);

        EXPECT_EQ(builder.execute(project, profile, false, false), jdk8);
        // The page is named after the project, demo, and not after the applet class. It is checked
        // for both layouts because it is written even if no viewer can be started.
        const std::string page = bed.folder("private/pages/demo.html");
        EXPECT_TRUE(std::filesystem::exists(page)) << jdk8;
        if (jdk8) {
            ASSERT_EQ(runner.started.size(), 1u);
            EXPECT_EQ(runner.started[0].argv, (Argv{home + "/bin/appletviewer", page}));
            EXPECT_EQ(sink.text(OutputPane::Run, TextKind::Notice), "");
        } else {
            EXPECT_TRUE(runner.started.empty());
            // The notice ends with the full path that was looked for, under the home folder set
            // above, so that the user can see which JDK lacks the viewer.
            EXPECT_EQ(sink.text(OutputPane::Run, TextKind::Notice), std::string(AdmAptRunProfile::kNoViewer) +
                                                                        " (" + home +
                                                                        "/bin/appletviewer is missing)\n");
        }
    }
}

} // namespace
} // namespace talvor
