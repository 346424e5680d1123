/*
 * Drives the project builder mostly with the machine's real JDK: sources are written to a
 * temporary folder, compiled and run, and the tests judge the text, end states and files that
 * result. Tools end asynchronously and report through a posted-call queue, so a test pumps that
 * queue until the sink holds the expected number of ends, counted from the start of the bed.
 * BuildBed connects project, builder, runner and sink, and starts a queued run once its build
 * allows it. Further cases cover skipped builds, the backup copy, the debug port, and steps that
 * must not leave the project folder.
 */
#include "ProjectTestBed.h"
#include "RecordingOutputSink.h"
#include "platform/PostedCallQueue.h"
#include "project/build/AppletPageWriter.h"
#include "project/build/ProcessToolRunner.h"
#include "project/build/ProjectBuilder.h"
#include "project/model/AdmAppProject.h"
#include "project/model/AdmAppRunProfile.h"
#include "project/model/AdmJspProject.h"
#include "support/TestJdk.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace talvor {
namespace {

// A workspace of one project with the real JDK, the real runner and a queue of one run after a build.
struct BuildBed : testsupport::ProjectTestBed, ToolEndListener {
    explicit BuildBed(const std::string& home) {
        profiles.defaultCompiler()->setHomePath(home);
        profiles.defaultCompiler()->clearClasspathEntries();
        // The bed listens in place of the sink, because an end must be recorded and may also have
        // to start the queued run.
        runner.setEndListener(this);
        project.setFullPath(folder("app") + "/app.cpj");
        project.createDefaultRunProfile();
        project.setOutputPath(folder("app") + "/output");
        // Two source roots, so that a class in one can depend on a class in the other.
        project.addSourceRoot(folder("app") + "/src");
        project.addSourceRoot(folder("app") + "/more");
    }

    void toolEnded(const ToolEnd& end) override {
        // Recorded first, so in the sink the build's end stands before anything the queued run
        // reports.
        sink.toolEnded(end);
        // buildEnded is asked before queued is looked at, so the builder hears of each build's end
        // even when no run waits. Its answer decides whether a waiting run may go ahead.
        if (end.pane == OutputPane::Build && builder.buildEnded(end) && queued) {
            AdmRunProfile* profile = queued;
            // Cleared before execute, which can queue a run again through the hook; clearing it
            // afterwards would lose that one.
            queued = nullptr;
            builder.execute(project, *profile, false, false); // as the queue runs it
        } else if (end.pane == OutputPane::Build) {
            queued = nullptr; // a failed build cancels the queue
        }
    }

    // The count is a total since the bed was made, not the number of new ends: after one build and
    // one run a caller passes 2. The answer is false when 120 seconds pass first.
    bool runUntilEnds(std::size_t ends) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (sink.ends.size() < ends && std::chrono::steady_clock::now() < deadline)
            ui.waitAndRunPending(50);
        // One more turn runs calls posted just behind the last end, so the caller sees their text
        // and any surplus end too.
        ui.waitAndRunPending(50);
        return sink.ends.size() >= ends;
    }

    ProjectBuilder::Hooks queueingHooks() {
        ProjectBuilder::Hooks hooks;
        // Keeps the address of the profile, not a copy, so the profile must live until the build
        // has ended. The project is a member of the bed, which covers the tests here.
        hooks.queueRunAfterBuild = [this](AdmRunProfile& p, bool) { queued = &p; };
        return hooks;
    }

    // Relies on the default run profile made in the constructor. The cast throws if the active
    // profile is of another kind.
    AdmAppRunProfile& profile() { return dynamic_cast<AdmAppRunProfile&>(*project.getActiveRunProfile()); }

    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse. The runner is given the sink and the queue, and the builder the runner, so each
    // must be declared after what it uses. The prompter and services come from the base, which is
    // built before them all.
    testsupport::RecordingOutputSink sink;
    platform::PostedCallQueue ui;
    ProcessToolRunner runner{sink, ui};
    AdmRunProfile* queued = nullptr;
    ProjectBuilder builder{runner, sink, prompter, queueingHooks()};
    AdmAppProject project{services};
};

// Needs a line of input and at least one argument, and calls a class from the other source root.
// Its one line of output therefore shows compilation, input and argument splitting together.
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
    TALVOR_REQUIRE_JDK();
    const std::string home = testsupport::machineJdk()->home;
    BuildBed bed(home);
    bed.folderRoot.write("app/src/demo/Main.java", kGreeter);
    bed.folderRoot.write("app/more/util/Names.java", kNames);

    ASSERT_TRUE(bed.builder.compile(bed.project));
    ASSERT_TRUE(bed.runUntilEnds(1));
    ASSERT_TRUE(bed.sink.ends[0].succeeded()) << bed.sink.text(OutputPane::Build, TextKind::ToolError);
    EXPECT_NE(bed.sink.text(OutputPane::Build, TextKind::Success).find(">Build Process Completed ["),
              std::string::npos);
    EXPECT_TRUE(ProjectBuilder::classesAreCurrent(bed.project));
    // The backup copy is made apart from the build and may still be running when the build's end
    // arrives, so the file is looked for only after this wait.
    EXPECT_TRUE(bed.builder.waitForBackup(30000));
    EXPECT_TRUE(std::filesystem::exists(bed.folder("app") + "/backupBuild/util/Names.class"));

    bed.profile().setMainClass("demo.Main");
    // The quotes keep "two words" together, so the program gets two arguments. Its output is then
    // the greeting, the count 2 and the first argument: "hello Ada 2 two words".
    bed.profile().setArguments("\"two words\" x");
    ASSERT_TRUE(bed.builder.execute(bed.project, bed.profile(), false, false));
    // Sent right after the start, without waiting for the program to ask; readLine picks it up
    // when it gets there.
    EXPECT_TRUE(bed.runner.writeInput(OutputPane::Run, "Ada\n"));
    ASSERT_TRUE(bed.runUntilEnds(2));
    EXPECT_TRUE(bed.sink.ends[1].succeeded());
    EXPECT_EQ(bed.sink.text(OutputPane::Run, TextKind::Plain), "hello Ada 2 two words\n");
}

// The backup copy holds the last successful build: a class the build wrote again goes into it, one the
// sources no longer make leaves it with the next build that does not write it, and a failed build
// leaves it as it was.
TEST(ProjectBuildIntegrationTest, TheBackupCopyFollowsEachSuccessfulBuildOnly) {
    TALVOR_REQUIRE_JDK();
    const std::string home = testsupport::machineJdk()->home;
    BuildBed bed(home);
    bed.folderRoot.write("app/src/demo/Main.java", kGreeter);
    bed.folderRoot.write("app/more/util/Names.java", kNames);
    const std::string classes = bed.folder("app") + "/output/classes";
    const std::string backup = bed.folder("app") + "/backupBuild";
    // Takes the total number of ends expected so far and waits for the backup copy as well, so the
    // folders are at rest when it returns. It uses EXPECT because the ASSERT macros return without
    // a value and cannot stand in a lambda that returns one.
    const auto build = [&](std::size_t ends) {
        EXPECT_TRUE(bed.builder.compile(bed.project));
        EXPECT_TRUE(bed.runUntilEnds(ends));
        EXPECT_TRUE(bed.builder.waitForBackup(30000));
        return bed.sink.ends.back().succeeded();
    };
    ASSERT_TRUE(build(1));
    EXPECT_TRUE(std::filesystem::exists(backup + "/demo/Main.class"));

    // Names changed, Main gone from the sources and, after a clean, from the classes.
    bed.folderRoot.write(
        "app/more/util/Names.java",
        "package util;\npublic class Names {\n    public static String greet(String n) { return "
        "\"hi \" + n; }\n}\n");
    std::filesystem::remove(bed.folder("app") + "/src/demo/Main.java");
    // javac does not delete the classes of sources that are gone. Without the clean, Main.class
    // would stay in the output folder.
    bed.builder.clean(bed.project);
    ASSERT_TRUE(build(2)) << bed.sink.text(OutputPane::Build, TextKind::ToolError);
    // The bytes of the second build are kept: the backup must match them now and again after the
    // failed third build.
    const std::string names = testsupport::readFileBytes(classes + "/util/Names.class");
    EXPECT_EQ(testsupport::readFileBytes(backup + "/util/Names.class"), names);
    EXPECT_FALSE(std::filesystem::exists(backup + "/demo/Main.class"));
    EXPECT_FALSE(std::filesystem::exists(backup + "/demo")) << "the folder the stale class left empty goes";

    bed.folderRoot.write("app/more/util/Names.java", "package util;\npublic class Names { broken\n");
    // The end still arrives and is counted as the third, but reports failure. The comparison below
    // shows that the backup still holds the second build.
    EXPECT_FALSE(build(3));
    EXPECT_EQ(testsupport::readFileBytes(backup + "/util/Names.class"), names);
}

TEST(ProjectBuildIntegrationTest, AWarningStillRunsTheQueuedRunAndAnErrorCancelsIt) {
    TALVOR_REQUIRE_JDK();
    const std::string home = testsupport::machineJdk()->home;
    for (bool broken : {false, true}) {
        BuildBed bed(home);
        // With the prompt off, the run below goes straight to the rebuild.
        bed.builder.setPromptForBuild(false);
        // A raw type gives javac's unchecked note on stderr, with exit status 0.
        bed.folderRoot.write(
            "app/src/demo/Main.java",
            std::string("package demo;\npublic class Main {\n"
                        "    public static void main(String[] args) {\n"
                        "        java.util.List l = new java.util.ArrayList(); l.add(\"x\");\n"
                        "        System.out.println(\"ran \" + l.size());\n") +
                (broken ? "        int x = \"no\";\n" : "") + "    }\n}\n");
        // A source that compiles to no class: the run after the rebuild must not rebuild again.
        bed.folderRoot.write("app/more/Notes.java", "// nothing to compile\n");
        bed.profile().setMainClass("demo.Main");
        // Classes are missing: the run hands itself to a rebuild and is queued behind it.
        EXPECT_FALSE(bed.builder.execute(bed.project, bed.profile(), false, false));
        // The hook is called within execute itself, so the profile is already waiting before the
        // queue has been pumped.
        ASSERT_NE(bed.queued, nullptr);
        // A broken source gives one end, the build's. Otherwise the queued run follows and adds a
        // second.
        ASSERT_TRUE(bed.runUntilEnds(broken ? 1 : 2)) << broken;
        // Holds in both rounds, for the note as for the error, so output on stderr alone does not
        // make a build fail; the exit status tells them apart.
        EXPECT_TRUE(bed.sink.ends[0].wroteToStderr);
        if (broken) {
            EXPECT_FALSE(bed.sink.ends[0].succeeded());
            EXPECT_NE(bed.sink.text(OutputPane::Build, TextKind::Success).find(">Build Process Failed"),
                      std::string::npos);
            // Gives a run started by mistake time to show itself before the checks that none took
            // place.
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

// Counts matches that do not overlap, going on behind each one. The part must not be empty, or the
// search would stay at the same place forever.
std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// F7 again with nothing changed runs no javac: the pane says so with what javac said last time, and
// the build ends as that one did. A change to anything javac reads or wrote runs it again.
TEST(ProjectBuildIntegrationTest, NothingChangedRunsNoJavacAndAnyChangeDoes) {
    TALVOR_REQUIRE_JDK();
    const std::string home = testsupport::machineJdk()->home;
    namespace fs = std::filesystem;
    // Each change is made between the second and third build and touches one kind of input or
    // output, so a failure names the kind that went unnoticed.
    struct Case {
        const char* name;
        std::function<void(BuildBed&)> change;
    } cases[] = {
        {"a source edited",
         [](BuildBed& b) {
             b.folderRoot.write("app/more/util/Names.java", kNames + std::string("// more\n"));
         }},
        {"a source added",
         [](BuildBed& b) {
             b.folderRoot.write("app/src/demo/Extra.java", "package demo;\nclass Extra {}\n");
         }},
        {"a class deleted",
         [](BuildBed& b) { fs::remove(b.folder("app") + "/output/classes/util/Names.class"); }},
        {"a class-path folder's file added",
         [](BuildBed& b) { b.folderRoot.write("lib/extra/Note.txt", "x"); }},
        {"the class path changed",
         [](BuildBed& b) {
             // The new folder gets a file of its own before it joins the class path; the files
             // known so far stay as they are.
             b.folderRoot.write("lib/other/B.txt", "b");
             b.project.addClasspathEntry(b.folder("lib") + "/other");
         }},
    };
    for (const Case& c : cases) {
        // A fresh bed for each case, so the counts of ends and messages below start from zero.
        BuildBed bed(home);
        bed.builder.setPromptForBuild(false);
        // A raw type gives javac's unchecked note on stderr, with exit status 0.
        bed.folderRoot.write(
            "app/src/demo/Main.java",
            "package demo;\npublic class Main {\n    java.util.List l = new java.util.ArrayList();\n"
            "    { l.add(\"x\"); }\n}\n");
        bed.folderRoot.write("app/more/util/Names.java", kNames);
        // The folder is filled and on the class path before the first build, so the case that adds
        // Note.txt changes its contents and not the class path.
        bed.folderRoot.write("lib/extra/A.txt", "a");
        bed.project.addClasspathEntry(bed.folder("lib") + "/extra");
        const auto build = [&](std::size_t ends) {
            EXPECT_TRUE(bed.builder.compile(bed.project)) << c.name;
            // Must hold for a skipped build too: it counts as running until its end has come
            // through the queue, just as with javac.
            EXPECT_TRUE(bed.runner.isRunning(OutputPane::Build)) << c.name;
            EXPECT_TRUE(bed.runUntilEnds(ends)) << c.name;
            EXPECT_TRUE(bed.builder.waitForBackup(30000));
            return bed.sink.ends.back();
        };
        const std::string names = bed.folder("app") + "/output/classes/util/Names.class";
        const ToolEnd first = build(1);
        ASSERT_TRUE(first.succeeded()) << c.name << bed.sink.text(OutputPane::Build, TextKind::ToolError);
        ASSERT_TRUE(first.wroteToStderr) << c.name;
        // Keeps what javac said in the real build, to compare with what the skipped one repeats.
        const std::string said = bed.sink.text(OutputPane::Build, TextKind::ToolError);
        ASSERT_NE(said.find("unchecked"), std::string::npos) << c.name;
        const auto written = fs::last_write_time(names);

        const ToolEnd again = build(2);
        EXPECT_TRUE(again.succeeded()) << c.name;
        // The skipped build repeats the whole result of the last one, the warning included, not
        // just its success.
        EXPECT_TRUE(again.wroteToStderr) << c.name;
        // The pane's text piles up over the builds of this bed, so the counts are totals: two
        // builds have ended with a warning, but a command was shown for one of them.
        std::string success = bed.sink.text(OutputPane::Build, TextKind::Success);
        EXPECT_EQ(occurrences(success, ">Command: "), 1u) << c.name;
        EXPECT_EQ(occurrences(success, ">Nothing changed since the last build"), 1u) << c.name;
        EXPECT_EQ(occurrences(success, ">Build Process Completed with Warning ["), 2u) << c.name;
        // The saved text must be there twice, word for word: once from javac and once repeated.
        EXPECT_EQ(bed.sink.text(OutputPane::Build, TextKind::ToolError), said + said) << c.name;
        // The same write time shows that the class file was not written again.
        EXPECT_EQ(fs::last_write_time(names), written) << c.name;
        // A build that warned makes no backup copy.
        EXPECT_FALSE(fs::exists(bed.folder("app") + "/backupBuild")) << c.name;

        c.change(bed);
        const ToolEnd changed = build(3);
        EXPECT_TRUE(changed.succeeded()) << c.name;
        success = bed.sink.text(OutputPane::Build, TextKind::Success);
        // The second command shows that javac ran for the change, while the count of skipped
        // builds stays at one.
        EXPECT_EQ(occurrences(success, ">Command: "), 2u) << c.name;
        EXPECT_EQ(occurrences(success, ">Nothing changed since the last build"), 1u) << c.name;
        // Matters most for the case that deleted this class: the rebuild has to bring it back.
        EXPECT_TRUE(fs::exists(names)) << c.name;
    }
}

// A build that failed, or was stopped, stands for nothing: the next one runs javac whatever changed.
TEST(ProjectBuildIntegrationTest, AFailedBuildIsNeverTakenForCurrent) {
    TALVOR_REQUIRE_JDK();
    const std::string home = testsupport::machineJdk()->home;
    BuildBed bed(home);
    bed.folderRoot.write("app/src/demo/Broken.java", "package demo;\nclass Broken { int x = \"no\"; }\n");
    // Nothing changes between the two rounds, so a failure taken for a finished build would show
    // as a skipped second one. The round number is also the total of ends expected.
    for (std::size_t round = 1; round <= 2; ++round) {
        ASSERT_TRUE(bed.builder.compile(bed.project));
        ASSERT_TRUE(bed.runUntilEnds(round));
        EXPECT_FALSE(bed.sink.ends.back().succeeded());
    }
    const std::string success = bed.sink.text(OutputPane::Build, TextKind::Success);
    EXPECT_EQ(occurrences(success, ">Command: "), 2u);
    EXPECT_EQ(occurrences(success, ">Nothing changed"), 0u);
}

// Sources that yield no class of their name by design do not make the project outdated: after one
// build, runs go ahead without rebuilding; a change to any source still asks for the rebuild.
TEST(ProjectBuildIntegrationTest, SourcesWithoutTheirOwnClassRunTwiceWithoutARebuild) {
    TALVOR_REQUIRE_JDK();
    const std::string home = testsupport::machineJdk()->home;
    struct Case {
        const char* file;
        const char* text;
    };
    // The first two sources yield no class at all here, and Others.java yields NotOthers.class. A
    // check that expects a class file named after each source would find these projects outdated
    // forever.
    const std::vector<Case> cases = {
        {"app/src/demo/package-info.java", "/** The demo. */\npackage demo;\n"},
        {"app/more/Notes.java", "// nothing to compile\n"},
        {"app/more/util/Others.java", "package util;\nclass NotOthers {}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        BuildBed bed(home);
        bed.builder.setPromptForBuild(false);
        bed.folderRoot.write("app/src/demo/Main.java", "package demo;\npublic class Main {\n"
                                                       "    public static void main(String[] a) {\n"
                                                       "        System.out.println(\"ran\");\n    }\n}\n");
        bed.folderRoot.write(c.file, c.text);
        bed.profile().setMainClass("demo.Main");
        // The first run builds first.
        EXPECT_FALSE(bed.builder.execute(bed.project, bed.profile(), false, false));
        // Two ends: the build and the run that was queued behind it.
        ASSERT_TRUE(bed.runUntilEnds(2));
        ASSERT_TRUE(bed.sink.ends[0].succeeded()) << bed.sink.text(OutputPane::Build, TextKind::ToolError);
        // Two more runs start at once, with no build.
        for (std::size_t run = 3; run <= 4; ++run) {
            // True means that the run started directly; the first call answered false because it
            // went to a build.
            EXPECT_TRUE(bed.builder.execute(bed.project, bed.profile(), false, false));
            ASSERT_TRUE(bed.runUntilEnds(run));
        }
        EXPECT_EQ(bed.sink.text(OutputPane::Run, TextKind::Plain), "ran\nran\nran\n");
        const std::string build = bed.sink.text(OutputPane::Build, TextKind::Success);
        // The first and the last match are at the same place, so the text does not occur a second
        // time.
        EXPECT_EQ(build.find(">Start compiling"), build.rfind(">Start compiling")) << build;
        // Changed after the build: outdated again.
        const auto later = std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5);
        // The time is set five seconds ahead, so the source is newer than its build even where
        // file times are coarse or the steps follow closely.
        std::filesystem::last_write_time(bed.folder(c.file), later);
        EXPECT_FALSE(ProjectBuilder::classesAreCurrent(bed.project));
    }
}

// A port nobody listens on now.
int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, which asks the system to pick a free one. getsockname then reads back
    // which one it was.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    // The address holds the port in network byte order, so it is turned into the machine's own
    // order.
    return ntohs(address.sin_port);
}

// Whether something accepts a connection at the address and port.
bool accepts(in_addr host, int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr = host;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    // Every failure counts as not accepting, whether the connection is refused or the address
    // cannot be reached.
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

// An address of this machine other than the loopback one, when it has one.
std::optional<in_addr> outsideAddress() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return std::nullopt;
    std::optional<in_addr> found;
    for (ifaddrs* entry = list; entry && !found; entry = entry->ifa_next) {
        // An interface may come without an address, so the pointer is tested before its family is
        // read.
        if (entry->ifa_addr && entry->ifa_addr->sa_family == AF_INET) {
            const in_addr address = reinterpret_cast<sockaddr_in*>(entry->ifa_addr)->sin_addr;
            if ((ntohl(address.s_addr) >> 24) != 127)
                found = address;
        }
    }
    ::freeifaddrs(list);
    // The address was copied out of the list, so it is still valid after the list has been freed.
    return found;
}

TEST(ProjectBuildIntegrationTest, TheDebugAgentListensOnTheLoopbackAddressOnly) {
    TALVOR_REQUIRE_JDK();
    const std::string home = testsupport::machineJdk()->home;
    BuildBed bed(home);
    bed.services.debuggerPort = freePort();
    bed.folderRoot.write("app/src/demo/Main.java", kGreeter);
    bed.folderRoot.write("app/more/util/Names.java", kNames);
    ASSERT_TRUE(bed.builder.compile(bed.project));
    ASSERT_TRUE(bed.runUntilEnds(1));
    bed.profile().setMainClass("demo.Main");
    ASSERT_TRUE(bed.builder.execute(bed.project, bed.profile(), true, false));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Waits for the debug agent's own message. The loop also stops when the run ends early or a
    // minute has passed, and the check after it then shows the error text.
    while (bed.sink.text(OutputPane::Run, TextKind::Plain).find("Listening") == std::string::npos &&
           bed.sink.ends.size() < 2 && std::chrono::steady_clock::now() < deadline)
        bed.ui.waitAndRunPending(50);
    ASSERT_NE(bed.sink.text(OutputPane::Run, TextKind::Plain).find("Listening"), std::string::npos)
        << bed.sink.text(OutputPane::Run, TextKind::ToolError);
    // Tried before the loopback connection: after that one, a refusal could also mean that the
    // agent no longer listens. A machine without such an address skips this part.
    if (std::optional<in_addr> outside = outsideAddress()) {
        EXPECT_FALSE(accepts(*outside, bed.services.debuggerPort));
    }
    in_addr loopback{};
    loopback.s_addr = htonl(INADDR_LOOPBACK);
    // Shows that the port is really open, without which the refusal above would prove nothing.
    EXPECT_TRUE(accepts(loopback, bed.services.debuggerPort));
    // The program gets no input in this test, so the run is stopped from here. A stopped run still
    // reports an end, the second after the build's.
    bed.runner.stop(OutputPane::Run);
    ASSERT_TRUE(bed.runUntilEnds(2));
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
        // The inner block ends this project before its output folder is replaced. This first half
        // shows that clean does delete classes inside the project.
        AdmAppProject project(bed.services);
        project.setFullPath(bed.folder("app") + "/app.cpj");
        project.setOutputPath(bed.folder("app") + "/output");
        EXPECT_TRUE(builder.clean(project));
        EXPECT_FALSE(std::filesystem::exists(bed.folder("app/output/classes/a/A.class")));
    }
    // The output folder is a link that leads out of the project: nothing there is deleted.
    std::filesystem::remove_all(bed.folder("app/output"));
    // elsewhere has the same classes folder below it as a real output folder, so a clean that
    // followed the link would find B.class and delete it.
    std::filesystem::create_directory_symlink(bed.folder("elsewhere"), bed.folder("app/output"));
    AdmAppProject project(bed.services);
    project.setFullPath(bed.folder("app") + "/app.cpj");
    project.setOutputPath(bed.folder("app") + "/output");
    // The answer is true although nothing was deleted; the refusal shows in the notice.
    EXPECT_TRUE(builder.clean(project));
    EXPECT_TRUE(std::filesystem::exists(bed.folder("elsewhere/classes/b/B.class")));
    EXPECT_NE(sink.text(OutputPane::Build, TextKind::Notice).find("outside the project folder"),
              std::string::npos);
}

// Every file below the folder with its size: what a step must leave as it was.
std::map<std::string, std::uintmax_t> snapshot(const std::string& folder) {
    // Folders are entered with size 0, so one that is added or removed changes the map as well. A
    // file rewritten with the same size would not show.
    std::map<std::string, std::uintmax_t> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        files[entry.path().string()] = entry.is_regular_file() ? entry.file_size() : 0;
    return files;
}

// A link, a ".." path and an output folder bound outside lead the destructive steps (clean, the
// backup copy after a build, the web archive and the applet page) out of the project: each refuses
// with a notice, and nothing outside is written or deleted.
TEST(ProjectBuildIntegrationTest, DestructiveStepsStayInsideTheProject) {
    TALVOR_REQUIRE_JDK();
    const std::string home = testsupport::machineJdk()->home;
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        // Makes the layout below the bed and answers the project's output folder.
        std::function<std::string(testsupport::ProjectTestBed&)> layout;
        const char* notice;
    };
    // In the first case just the backup folder leads out and the output folder is a normal one, so
    // the other steps are expected to work. In the other two the output folder itself lies
    // outside.
    const std::vector<Case> cases = {
        {"backupBuild is a link out",
         [](testsupport::ProjectTestBed& bed) {
             fs::create_directory_symlink(bed.folder("elsewhere"), bed.folder("app/backupBuild"));
             return bed.folder("app/output");
         },
         "The backup folder"},
        {"the output folder is reached through ..",
         [](testsupport::ProjectTestBed& bed) { return bed.folder("app") + "/../elsewhere"; },
         "lies outside the project folder"},
        {"the output folder is a link out",
         [](testsupport::ProjectTestBed& bed) {
             fs::create_directory_symlink(bed.folder("elsewhere"), bed.folder("app/output"));
             return bed.folder("app/output");
         },
         "lies outside the project folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildBed bed(home);
        bed.folderRoot.write("app/src/demo/Main.java", kGreeter);
        bed.folderRoot.write("app/more/util/Names.java", kNames);
        // These files stand where the steps would strike if they followed the layout: clean at
        // classes below the output folder, and the backup copy of Names at util/Names.class
        // through the link.
        bed.folderRoot.write("elsewhere/classes/b/B.class", "someone else's");
        bed.folderRoot.write("elsewhere/Main.html", "someone else's page");
        bed.folderRoot.write("elsewhere/util/Names.class", "someone else's");
        const std::string output = c.layout(bed);
        bed.project.setOutputPath(output);
        // Taken after the layout is made and before the first step, so a difference at the end can
        // come only from the steps.
        const auto before = snapshot(bed.folder("elsewhere"));

        // The other cases skip the build, because its classes would go to the output folder, which
        // lies outside there.
        if (std::string(c.what).starts_with("backupBuild")) {
            // The build itself writes only inside; the copy after it would delete and write outside.
            ASSERT_TRUE(bed.builder.compile(bed.project));
            ASSERT_TRUE(bed.runUntilEnds(1));
            ASSERT_TRUE(bed.sink.ends[0].succeeded())
                << bed.sink.text(OutputPane::Build, TextKind::ToolError);
            // The wait succeeds although the copy is refused: it says that the step is over, not
            // that it copied. Without it a late copy could write after the comparison below.
            EXPECT_TRUE(bed.builder.waitForBackup(30000));
        }
        // Clean answers true in all three cases, so a refusal has to be read from the notices.
        EXPECT_TRUE(bed.builder.clean(bed.project));
        std::string error;
        const std::string page = AppletPageWriter(bed.folder("none.html"), bed.folder("pages"))
                                     .generate(bed.project, "demo.Main", false, &error);
        // The page goes with the output folder: it is made where that folder is inside, and
        // otherwise the path is empty and the error says why.
        if (std::string(c.what).starts_with("backupBuild")) {
            EXPECT_NE(page, "") << error;
        } else {
            EXPECT_EQ(page, "");
            EXPECT_NE(error.find("leads outside the project folder"), std::string::npos) << error;
        }

        // A second project in the same folder with the same output path, since the web archive
        // belongs to this kind of project.
        AdmJspProject web(bed.services);
        web.setFullPath(bed.folder("app") + "/web.cpj");
        web.setOutputPath(output);
        web.setWebRootPath(bed.folder("app/web"));
        const bool packs = web.buildWar(bed.builder);
        if (std::string(c.what).starts_with("backupBuild")) {
            // Packing may have started a tool here, so its end is awaited before the folder is
            // compared. Whether it succeeds does not matter to this test.
            bed.runUntilEnds(bed.sink.ends.size() + 1);
        } else {
            EXPECT_FALSE(packs);
        }

        // One comparison after all the steps covers them together: nothing outside was added,
        // removed or changed in size.
        EXPECT_EQ(snapshot(bed.folder("elsewhere")), before);
        EXPECT_NE(bed.sink.text(OutputPane::Build, TextKind::Notice).find(c.notice), std::string::npos)
            << bed.sink.text(OutputPane::Build, TextKind::Notice);
    }
}

} // namespace
} // namespace talvor
