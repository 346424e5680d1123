/*
 * Tests ProcessToolRunner with real child processes, mostly small shell scripts, and
 * Utf8StreamDecoder with byte pieces. A tool's output and its end are posted to a PostedCallQueue,
 * and they reach the RecordingOutputSink when the test thread runs that queue; until then nothing
 * shows, even if the process is long gone. RunnerBed holds the sink, queue and runner and pumps
 * the queue until enough ends have arrived. The tests cover start, input, stop, idle callbacks, a
 * server's own stop command and the destruction of the runner.
 */
#include "project/build/ProcessToolRunner.h"

#include "RecordingOutputSink.h"
#include "core/WorkerRegistry.h"
#include "platform/PostedCallQueue.h"
#include "project/output/Utf8StreamDecoder.h"
#include "support/ProcessGone.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace talvor {

namespace {

using talvor::CommandSpec;
using talvor::OutputPane;
using talvor::TextKind;
using testsupport::processGone;
using testsupport::RecordingOutputSink;
using Call = RecordingOutputSink::Call;

// The shell is the test's own child program: it lets one tool write, wait and start others.
CommandSpec script(const std::string& text) {
    CommandSpec command;
    command.argv = {"/bin/sh", "-c", text};
    return command;
}

// The runner refers to the sink and the queue, so it is declared after them and destroyed before
// them. Its last argument is the grace in milliseconds between SIGTERM and SIGKILL, short here so
// that tools ignoring SIGTERM end quickly.
struct RunnerBed {
    RecordingOutputSink sink;
    platform::PostedCallQueue ui;
    talvor::ProcessToolRunner runner{sink, ui, 300};
    RunnerBed() { runner.setEndListener(&sink); }

    // Runs the UI thread's queue until the pane's tool has ended `ends` times in all.
    bool runUntilEnds(std::size_t ends, int timeoutMs = 20000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        // Counts the ends of all panes since the bed was made, so a test waiting for its second
        // tool asks for 2, not 1.
        while (sink.ends.size() < ends && std::chrono::steady_clock::now() < deadline)
            ui.waitAndRunPending(50);
        return sink.ends.size() >= ends;
    }
};

TEST(Utf8StreamDecoderTest, DecodesPiecesIntoValidText) {
    const std::string e = "\xEF\xBF\xBD"; // U+FFFD
    // A cut-off start that was valid so far becomes one mark, while bytes that can't belong
    // together get one each. E2 82 before a plain A gives one mark; ED A0 80 gives three, because
    // A0 may not follow ED and then A0 and 80 stand alone. NUL is replaced too, though it is valid
    // UTF-8.
    struct Case {
        const char* name;
        std::vector<std::string> pieces;
        std::string text;
    } cases[] = {
        {"plain", {"abc", "def"}, "abcdef"},
        {"two bytes split", {"a\xC3", "\xA9z"}, "a\xC3\xA9z"},
        {"four bytes split thrice", {"\xF0", "\x9F", "\x98", "\x80!"}, "\xF0\x9F\x98\x80!"},
        {"three bytes whole", {"\xE2\x82\xAC"}, "\xE2\x82\xAC"},
        {"NUL", {std::string("a\0b", 3)}, "a" + e + "b"},
        {"lone continuation", {"\x80x"}, e + "x"},
        {"overlong", {"\xC0\xAF"}, e + e},
        {"surrogate", {"\xED\xA0\x80"}, e + e + e},
        {"past U+10FFFF", {"\xF4\x90\x80\x80"}, e + e + e + e},
        {"cut by a plain byte", {"\xE2\x82", "A"}, e + "A"},
        {"unfinished at the end", {"ok\xF0\x9F"}, "ok" + e},
        {"Latin-1 byte", {"caf\xE9 "}, "caf" + e + " "},
    };
    for (const Case& c : cases) {
        // A new decoder per case, since it holds the bytes of an unfinished character between
        // calls.
        talvor::Utf8StreamDecoder decoder;
        std::string text;
        for (const std::string& piece : c.pieces)
            text += decoder.decode(piece);
        // Turns bytes still held into a mark: after "ok" F0 9F, decode gives "ok" and finish adds
        // the one mark.
        text += decoder.finish();
        EXPECT_EQ(text, c.text) << c.name;
    }
}

TEST(ToolRunnerTest, ShowsOutputAndReportsOneEnd) {
    // In the split case the sleeps keep the writes apart, so characters break between reads: the
    // first write ends in C3, the second brings A9 and then F0 9F, the third completes that with
    // 98 80. The order between the two streams is not compared, as they come through separate
    // pipes.
    struct Case {
        const char* name;
        std::string script;
        std::string output;
        std::string errors;
        int exitCode;
    } cases[] = {
        {"silent", "exit 0", "", "", 0},
        {"both streams", "echo a; echo b >&2; echo c", "a\nc\n", "b\n", 0},
        {"characters split across reads",
         "printf 'x\\303'; sleep 0.1; printf '\\251\\360\\237'; sleep 0.1; "
         "printf '\\230\\200\\n'",
         "x\xC3\xA9\xF0\x9F\x98\x80\n", "", 0},
        {"NUL", "printf 'a\\000b\\n'",
         "a\xEF\xBF\xBD"
         "b\n",
         "", 0},
        {"non-zero exit", "echo failing >&2; exit 3", "", "failing\n", 3},
    };
    for (const Case& c : cases) {
        RunnerBed bed;
        ASSERT_TRUE(bed.runner.start(OutputPane::Build, script(c.script))) << c.name;
        // Holds even for a script that exits at once, because the pane stays busy until the end is
        // delivered and the queue has not run yet.
        EXPECT_TRUE(bed.runner.isRunning(OutputPane::Build)) << c.name;
        ASSERT_TRUE(bed.runUntilEnds(1)) << c.name;
        bed.ui.waitAndRunPending(100); // nothing more may arrive
        ASSERT_EQ(bed.sink.ends.size(), 1u) << c.name;
        const talvor::ToolEnd& end = bed.sink.ends[0];
        EXPECT_FALSE(bed.runner.isRunning(OutputPane::Build)) << c.name;
        EXPECT_EQ(bed.sink.text(OutputPane::Build, TextKind::Plain), c.output) << c.name;
        EXPECT_EQ(bed.sink.text(OutputPane::Build, TextKind::ToolError), c.errors) << c.name;
        EXPECT_EQ(end.exitCode, c.exitCode) << c.name;
        // Success depends on the exit code; text on standard error is noted separately and does
        // not make a failure.
        EXPECT_EQ(end.succeeded(), c.exitCode == 0) << c.name;
        EXPECT_EQ(end.wroteToStderr, !c.errors.empty()) << c.name;
        EXPECT_FALSE(end.startFailed) << c.name;
        // The end keeps what the pane showed of the tool, stream by stream.
        ASSERT_TRUE(end.output) << c.name;
        // The pieces of both streams share one list, so they are sorted by kind before comparing.
        std::string keptOutput, keptErrors;
        for (const talvor::ToolOutputPiece& piece : *end.output)
            (piece.kind == TextKind::ToolError ? keptErrors : keptOutput) += piece.text;
        EXPECT_EQ(keptOutput, c.output) << c.name;
        EXPECT_EQ(keptErrors, c.errors) << c.name;
        // The pane hears of the start first, of the end of the output before the tool's end, and last.
        ASSERT_GE(bed.sink.events.size(), 3u);
        EXPECT_EQ(bed.sink.events.front().call, Call::Starting) << c.name;
        EXPECT_EQ(bed.sink.events[bed.sink.events.size() - 2].call, Call::OutputEnded) << c.name;
        EXPECT_EQ(bed.sink.events.back().call, Call::End) << c.name;
    }
}

TEST(ToolRunnerTest, AnEndWithoutAToolArrivesLaterAndHoldsThePaneUntilThen) {
    RunnerBed bed;
    talvor::ToolEnd end;
    end.exitCode = 0;
    end.wroteToStderr = true;
    ASSERT_TRUE(bed.runner.endWithoutTool(OutputPane::Build, end));
    // The end is posted, not delivered inside the call, so a caller never gets its listener called
    // back before endWithoutTool returns.
    EXPECT_TRUE(bed.sink.ends.empty());
    EXPECT_TRUE(bed.runner.isRunning(OutputPane::Build));
    // The waiting end makes the pane busy for a second such end as well as for a real tool.
    EXPECT_FALSE(bed.runner.endWithoutTool(OutputPane::Build, end));
    EXPECT_FALSE(bed.runner.start(OutputPane::Build, script("echo refused")));
    bed.runner.stop(OutputPane::Build); // nothing to stop: the end stays as it was
    ASSERT_TRUE(bed.runUntilEnds(1));
    EXPECT_FALSE(bed.runner.isRunning(OutputPane::Build));
    EXPECT_TRUE(bed.sink.ends[0].succeeded());
    EXPECT_TRUE(bed.sink.ends[0].wroteToStderr);
    EXPECT_FALSE(bed.sink.ends[0].stopped);

    // The pane takes a tool again, whose end keeps no more than the bound of what it wrote.
    const std::size_t over = talvor::ProcessToolRunner::kKeptOutputBytes + 1000;
    ASSERT_TRUE(bed.runner.start(OutputPane::Build,
                                 script("head -c " + std::to_string(over) + " /dev/zero | tr '\\0' x")));
    ASSERT_TRUE(bed.runUntilEnds(2));
    EXPECT_TRUE(bed.sink.ends[1].succeeded());
    // The pane shows the whole output although it is 1000 bytes over the bound; what the end would
    // have kept is dropped altogether rather than cut, so its output is null.
    EXPECT_EQ(bed.sink.text(OutputPane::Build, TextKind::Plain).size(), over);
    EXPECT_FALSE(bed.sink.ends[1].output);
}

TEST(ToolRunnerTest, AProgramThatCannotStartEndsOnceWithItsReason) {
    RunnerBed bed;
    CommandSpec command;
    command.argv = {"/nonexistent/talvor-tool", "arg"};
    // A missing program still counts as accepted: start returns true and the failure comes later
    // as an end with startFailed. False is what a busy pane gives.
    EXPECT_TRUE(bed.runner.start(OutputPane::Run, command));
    ASSERT_TRUE(bed.runUntilEnds(1));
    bed.ui.waitAndRunPending(100);
    ASSERT_EQ(bed.sink.ends.size(), 1u);
    EXPECT_TRUE(bed.sink.ends[0].startFailed);
    EXPECT_FALSE(bed.sink.ends[0].succeeded());
    EXPECT_EQ(bed.sink.ends[0].pane, OutputPane::Run);
    const std::string reason = bed.sink.text(OutputPane::Run, TextKind::ToolError);
    EXPECT_NE(reason.find("/nonexistent/talvor-tool"), std::string::npos) << reason;
    // The reason closes with an empty line, which sets it apart from whatever the pane shows next.
    EXPECT_EQ(reason.substr(reason.size() - 2), "\n\n");
    EXPECT_FALSE(bed.runner.isRunning(OutputPane::Run));
    // The pane takes the next start.
    EXPECT_TRUE(bed.runner.start(OutputPane::Run, script("echo again")));
    ASSERT_TRUE(bed.runUntilEnds(2));
    EXPECT_TRUE(bed.sink.ends[1].succeeded());
}

TEST(ToolRunnerTest, SendsTypedLinesToTheToolsInput) {
    RunnerBed bed;
    CommandSpec command;
    command.argv = {"cat"};
    ASSERT_TRUE(bed.runner.start(OutputPane::Run, command));
    EXPECT_TRUE(bed.runner.writeInput(OutputPane::Run, "first\n"));
    EXPECT_TRUE(bed.runner.writeInput(OutputPane::Run, "zweite \xC3\xBC\n"));
    // Input for a pane without a tool is refused, not kept for the next one.
    EXPECT_FALSE(bed.runner.writeInput(OutputPane::Build, "nobody runs there\n"));
    // Waits for text instead of an end, because cat keeps running as long as its input is open.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (bed.sink.text(OutputPane::Run, TextKind::Plain).size() < 15 &&
           std::chrono::steady_clock::now() < deadline)
        bed.ui.waitAndRunPending(50);
    EXPECT_EQ(bed.sink.text(OutputPane::Run, TextKind::Plain), "first\nzweite \xC3\xBC\n");
    // cat ends only when its input does: stop closes it.
    bed.runner.stop(OutputPane::Run);
    ASSERT_TRUE(bed.runUntilEnds(1));
    EXPECT_TRUE(bed.sink.ends[0].stopped);
    // The ended tool's pane refuses input just as one that never had a tool.
    EXPECT_FALSE(bed.runner.writeInput(OutputPane::Run, "too late\n"));
}

TEST(ToolRunnerTest, StopEndsTheToolAndWhatItStarted) {
    RunnerBed bed;
    // The tool ignores SIGTERM, so only the SIGKILL after the grace time ends it; its child is a
    // plain sleep that the group's SIGTERM ends.
    ASSERT_TRUE(bed.runner.start(OutputPane::Ant, script("trap '' TERM; sleep 60 & echo $!; wait; wait")));
    // The script prints the child's process id on a line of its own; waiting for the line break
    // makes sure the number is complete before it is parsed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (bed.sink.text(OutputPane::Ant, TextKind::Plain).find('\n') == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        bed.ui.waitAndRunPending(50);
    const pid_t grandchild = static_cast<pid_t>(std::stol(bed.sink.text(OutputPane::Ant, TextKind::Plain)));
    ASSERT_GT(grandchild, 0);
    EXPECT_TRUE(bed.runner.isRunning(OutputPane::Ant));

    bed.runner.stop(OutputPane::Ant);
    ASSERT_TRUE(bed.runUntilEnds(1));
    const talvor::ToolEnd& end = bed.sink.ends[0];
    EXPECT_TRUE(end.stopped);
    EXPECT_FALSE(end.succeeded());
    // SIGKILL shows that the grace time ran out; a tool that obeyed the first signal would report
    // SIGTERM.
    EXPECT_EQ(end.signal, SIGKILL);
    // Its output pipe closes while the killed process is still on its way out.
    bool gone = false;
    // Polls for up to 5 seconds (500 times 10 ms). The shell's end alone proves nothing about its
    // child, so the child's own process id is checked.
    for (int i = 0; i < 500 && !(gone = processGone(grandchild)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(gone) << "the tool's own child survived";
}

TEST(ToolRunnerTest, ABusyPaneRefusesASecondStartAndOtherPanesRunBeside) {
    RunnerBed bed;
    ASSERT_TRUE(bed.runner.start(OutputPane::Build, script("sleep 60")));
    // The refusal is told in the pane as an error, yet it causes no second Starting event, so the
    // running tool's output is not taken for a new run.
    EXPECT_FALSE(bed.runner.start(OutputPane::Build, script("echo second")));
    EXPECT_NE(bed.sink.text(OutputPane::Build, TextKind::ToolError).find("still running"), std::string::npos);
    EXPECT_EQ(bed.sink.count(OutputPane::Build, Call::Starting), 1u);
    ASSERT_TRUE(bed.runner.start(OutputPane::Server, script("echo beside")));
    // The first end is the server pane's, while the build pane's sleep goes on.
    ASSERT_TRUE(bed.runUntilEnds(1));
    EXPECT_EQ(bed.sink.ends[0].pane, OutputPane::Server);
    EXPECT_EQ(bed.sink.text(OutputPane::Server, TextKind::Plain), "beside\n");
    EXPECT_TRUE(bed.runner.isRunning(OutputPane::Build));
    bed.runner.stop(OutputPane::Build);
    ASSERT_TRUE(bed.runUntilEnds(2));
    // This script sets no trap, so SIGTERM is enough and no SIGKILL follows.
    EXPECT_EQ(bed.sink.ends[1].signal, SIGTERM);
}

TEST(ToolRunnerTest, WhenIdleRunsAfterTheEndWasDeliveredAndMayStartTheNextTool) {
    RunnerBed bed;
    int ranIdle = 0;
    // On an idle pane the callback runs inside the call, before the queue is run at all.
    bed.runner.whenIdle(OutputPane::Server, [&] { ++ranIdle; });
    EXPECT_EQ(ranIdle, 1);

    ASSERT_TRUE(bed.runner.start(OutputPane::Server, script("trap '' TERM; echo up; sleep 60")));
    // The script prints after setting its trap, so seeing the text means SIGTERM is already
    // ignored. A stop sent earlier could end the shell by SIGTERM and miss the SIGKILL expected
    // below.
    while (bed.sink.text(OutputPane::Server, TextKind::Plain).empty())
        bed.ui.waitAndRunPending(50);
    bed.runner.stop(OutputPane::Server);
    std::size_t endsSeen = 0;
    // Runs with one end already recorded, which sets endsSeen to 1, and then makes the pane busy
    // again with the next tool.
    bed.runner.whenIdle(OutputPane::Server, [&] {
        endsSeen = bed.sink.ends.size();
        EXPECT_TRUE(bed.runner.start(OutputPane::Server, script("echo next")));
    });
    // A second call waits behind the tool the first one starts.
    bed.runner.whenIdle(OutputPane::Server, [&] { endsSeen += 10 * bed.sink.ends.size(); });
    EXPECT_EQ(endsSeen, 0u);
    ASSERT_TRUE(bed.runUntilEnds(2));
    // runUntilEnds returns as soon as the second end is recorded, so calls still in the queue are
    // run here.
    bed.ui.runPending();
    // The first callback saw 1 end and the second saw 2, so the sum is 1 + 20 = 21. Had both run
    // after the first end, it would be 1 + 10 = 11.
    EXPECT_EQ(endsSeen, 1u + 10 * 2u);
    EXPECT_EQ(bed.sink.ends[0].signal, SIGKILL);
    EXPECT_TRUE(bed.sink.ends[1].succeeded());
    EXPECT_EQ(bed.sink.text(OutputPane::Server, TextKind::Plain), "up\nnext\n");
}

TEST(ToolRunnerTest, PassesTheEnvironmentOverlayAndWorkingFolder) {
    RunnerBed bed;
    // The quotes keep the shell from splitting the value at its blanks, so the output shows just
    // what the tool was given.
    CommandSpec command = script("pwd; echo \"$JAVA_HOME\"");
    command.envOverlay = {{"JAVA_HOME", "/opt/jdk with blank"}};
    command.workingFolder = "/tmp";
    ASSERT_TRUE(bed.runner.start(OutputPane::Ant, command));
    ASSERT_TRUE(bed.runUntilEnds(1));
    EXPECT_EQ(bed.sink.text(OutputPane::Ant, TextKind::Plain), "/tmp\n/opt/jdk with blank\n");
}

TEST(ToolRunnerTest, TheIoThreadIsListedWhileItRunsAndADrainEndsItsTool) {
    RunnerBed bed;
    WorkerRegistry& registry = WorkerRegistry::global();
    // The registry is shared by the whole process, so a thread left from an earlier test would
    // spoil the exact list compared below.
    ASSERT_TRUE(registry.waitUntilEmpty(20000)) << "a worker of an earlier test still runs";
    ASSERT_TRUE(bed.runner.start(OutputPane::Run, script("echo up; sleep 60")));
    while (bed.sink.text(OutputPane::Run, TextKind::Plain).empty())
        bed.ui.waitAndRunPending(50);
    EXPECT_EQ(registry.runningNames(), std::vector<std::string>{"tool runner"});

    // What the main frame's close does: the tool is ended and its thread leaves the list.
    EXPECT_TRUE(registry.drain(20000));
    // drain waits for the thread, not for the queue: the end it posted still has to be run here
    // before the sink sees it.
    ASSERT_TRUE(bed.runUntilEnds(1));
    EXPECT_TRUE(bed.sink.ends[0].stopped);
    EXPECT_EQ(bed.sink.ends[0].signal, SIGTERM);
    EXPECT_EQ(registry.runningCount(), 0u);
}

// A server ended by its own stop command, as a workspace's close ends it: whatever the command does,
// the server is gone within a bounded time and the pane says how.
TEST(ToolRunnerTest, StopWithEndsTheServerWhateverItsStopCommandDoes) {
    testsupport::TemporaryFolder folder;
    // The stop command and the server are separate processes; in the case where the server obeys,
    // this file is how one tells the other to leave.
    const std::string flag = folder / "stop-asked";
    // A grace of 60000 ms is longer than the 20000 ms runUntilEnds allows, so those cases pass
    // only if the runner does not sit the grace out. The case with 300 ms does wait, and the pane
    // gives that time as 1 s.
    const struct {
        const char* name;
        std::string server;
        CommandSpec stopCommand;
        int graceMs;
        bool killedByUs; // ended by the runner, not by its stop command
        std::vector<std::string> told;
    } cases[] = {
        // Debian's Tomcat without a shutdown port: the command fails at once; no grace is waited.
        {"stop command fails",
         "echo up; sleep 60",
         script("echo 'No shutdown port configured.' >&2; exit 1"),
         60000,
         true,
         {">Stopping the server: sh\n", "No shutdown port configured.\n",
          ">The stop command failed: sh exited with code 1.\n", ">The server is ended without it.\n",
          ">The server has ended.\n"}},
        {"server ends by its stop command",
         "echo up; while [ ! -e '" + flag + "' ]; do sleep 0.05; done; echo bye",
         script("touch '" + flag + "'; echo asked"),
         60000,
         false,
         {">Stopping the server: sh\n", "asked\n", "bye\n", ">The server has ended.\n"}},
        {"server outlives its stop command",
         "trap '' TERM; echo up; sleep 60",
         script("exit 0"),
         300,
         true,
         {">The server has not ended 1 s after its stop command.\n", ">The server is ended without it.\n",
          ">The server has ended.\n"}},
        {"stop command cannot start",
         "echo up; sleep 60",
         CommandSpec{{"/nonexistent/bin/shutdown.sh"}, {}, {}, {}},
         60000,
         true,
         {">Stopping the server: shutdown.sh\n", "/nonexistent/bin/shutdown.sh",
          ">The server is ended without it.\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A flag left behind would let the waiting server script finish before it was asked to.
        std::filesystem::remove(flag);
        RunnerBed bed;
        ASSERT_TRUE(bed.runner.start(OutputPane::Server, script(c.server)));
        // Waits for the server's first line, so its trap is set before the stop begins.
        while (bed.sink.text(OutputPane::Server, TextKind::Plain).empty())
            bed.ui.waitAndRunPending(50);
        bed.runner.stopWith(OutputPane::Server, c.stopCommand, c.graceMs);
        // A second close while it ends changes nothing.
        bed.runner.stopWith(OutputPane::Server, c.stopCommand, c.graceMs);
        ASSERT_TRUE(bed.runUntilEnds(1));
        bed.ui.runPending();
        const talvor::ToolEnd& end = bed.sink.ends[0];
        // A server that leaves after its stop command counts as a normal end: not stopped, exit
        // code 0, a success. One the runner had to end is marked as stopped and is no success.
        EXPECT_EQ(end.stopped, c.killedByUs);
        EXPECT_EQ(end.succeeded(), !c.killedByUs);
        // The expected lines are spread over three kinds of text, so these are joined. That loses
        // their order, and the loop below checks presence only.
        const std::string pane = bed.sink.text(OutputPane::Server, TextKind::Plain) +
                                 bed.sink.text(OutputPane::Server, TextKind::ToolError) +
                                 bed.sink.text(OutputPane::Server, TextKind::Success);
        for (const std::string& line : c.told)
            EXPECT_NE(pane.find(line), std::string::npos) << "missing " << line << " in\n" << pane;
        // All messages about the stop come before the tool's end, which a listener may take as the
        // last word.
        EXPECT_EQ(bed.sink.events.back().call, Call::End);
    }
}

// A server that went to the background has only its stop command: it runs as the pane's tool, and
// the end of the runner (the program's exit) gives it its time before it is ended.
TEST(ToolRunnerTest, StopWithOnAnIdlePaneRunsTheStopCommandAndAnExitLetsItFinish) {
    testsupport::TemporaryFolder folder;
    const std::string flag = folder / "stopped";
    {
        RunnerBed bed;
        // With nothing running, the stop command becomes the pane's tool: its output and exit code
        // arrive as any tool's would, after the line that names it.
        bed.runner.stopWith(OutputPane::Server, script("echo stopping"), 5000);
        ASSERT_TRUE(bed.runUntilEnds(1));
        EXPECT_TRUE(bed.sink.ends[0].succeeded());
        EXPECT_EQ(bed.sink.text(OutputPane::Server, TextKind::Plain), "stopping\n");
        EXPECT_EQ(bed.sink.text(OutputPane::Server, TextKind::Success), ">Stopping the server: sh\n");
    }
    {
        RunnerBed bed;
        // The bed is destroyed at the end of this block, while the command still sleeps. The
        // runner's destructor has to wait for it, within the 20000 ms given, or the file is never
        // made.
        bed.runner.stopWith(OutputPane::Server, script("sleep 0.5; touch '" + flag + "'"), 20000);
    }
    EXPECT_TRUE(std::filesystem::exists(flag)) << "the exit cut the stop command short";
}

TEST(ToolRunnerTest, DestroyingTheRunnerEndsItsToolsAndDropsWhatWasPosted) {
    // Declared outside the block so that it outlives the runner and may still hold calls the
    // runner posted.
    platform::PostedCallQueue ui;
    RecordingOutputSink sink;
    {
        talvor::ProcessToolRunner runner(sink, ui, 300);
        runner.setEndListener(&sink);
        ASSERT_TRUE(runner.start(OutputPane::Run, script("echo hello; sleep 60")));
        // Goes on until the queue has run at least one call, so the runner is destroyed with its
        // tool already under way.
        while (ui.waitAndRunPending(50) == 0) {
        }
    }
    // Calls left in the queue must neither touch the destroyed runner nor reach the listener, so
    // no end is recorded.
    ui.runPending();
    EXPECT_TRUE(sink.ends.empty());
}

} // namespace

} // namespace talvor
