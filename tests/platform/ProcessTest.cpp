#include "platform/Process.h"

#include "support/ProcessGone.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <pthread.h>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace talvor {

namespace {

using platform::Process;
using testsupport::processGone;

// The shell is only the test's child program here: it lets one child start another.
Process::Options shell(const std::string& script) {
    Process::Options options;
    options.argv = {"/bin/sh", "-c", script};
    return options;
}

struct Captured {
    std::string output;
    std::string errors;
    Process::ReadResult read = Process::ReadResult::Failed;
    Process::ExitStatus status;
};

Captured runToEnd(const Process::Options& options, std::size_t maxBytes = 64 << 20) {
    Process process;
    Captured result;
    EXPECT_TRUE(process.start(options)) << process.errorText();
    result.read = process.readToEnd(result.output, result.errors, 20000, maxBytes);
    EXPECT_TRUE(process.wait(20000));
    result.status = process.exitStatus();
    return result;
}

TEST(ProcessTest, CapturesBothStreamsAndTheExitStatus) {
    struct Case {
        const char* script;
        bool merge;
        std::string output;
        std::string errors;
        int exitCode;
        int signal;
    } cases[] = {
        {"echo out; echo err >&2; exit 3", false, "out\n", "err\n", 3, 0},
        {"echo out; echo err >&2", true, "out\nerr\n", "", 0, 0},
        {"printf 'no newline'", false, "no newline", "", 0, 0},
        {"echo before; kill -9 $$", false, "before\n", "", -1, SIGKILL},
    };
    for (const Case& c : cases) {
        Process::Options options = shell(c.script);
        options.mergeErrorIntoOutput = c.merge;
        Captured got = runToEnd(options);
        EXPECT_EQ(got.read, Process::ReadResult::Finished) << c.script;
        EXPECT_EQ(got.output, c.output) << c.script;
        EXPECT_EQ(got.errors, c.errors) << c.script;
        EXPECT_TRUE(got.status.exited) << c.script;
        EXPECT_EQ(got.status.exitCode, c.exitCode) << c.script;
        EXPECT_EQ(got.status.signal, c.signal) << c.script;
        EXPECT_EQ(got.status.succeeded(), c.exitCode == 0 && c.signal == 0) << c.script;
    }
}

TEST(ProcessTest, GivesEachChildItsEnvironmentAndFolder) {
    testsupport::TemporaryFolder folder;
    Process::Options options = shell("pwd; echo \"$ONLY_HERE\"; echo \"${HOME-unset}\"");
    options.environment = std::vector<std::string>{"ONLY_HERE=a b", "PATH=/usr/bin:/bin"};
    options.workingFolder = folder.path().string();
    Captured got = runToEnd(options);
    EXPECT_EQ(got.output, folder.path().string() + "\na b\nunset\n");
}

TEST(ProcessTest, ReportsAProgramThatCannotStart) {
    for (auto argv : {std::vector<std::string>{"/nonexistent/program"}, std::vector<std::string>{}}) {
        Process process;
        Process::Options options;
        options.argv = argv;
        EXPECT_FALSE(process.start(options));
        EXPECT_FALSE(process.errorText().empty());
        EXPECT_FALSE(process.isRunning());
    }
    Process process;
    Process::Options options;
    options.argv = {"true"};
    options.workingFolder = "/nonexistent/folder";
    // The folder change happens in the child: either start fails or the child does not succeed.
    if (process.start(options)) {
        ASSERT_TRUE(process.wait(10000));
        EXPECT_FALSE(process.exitStatus().succeeded());
    }
}

TEST(ProcessTest, StopEndsTheWholeGroup) {
    Process process;
    // The child starts its own child and reports its id, then waits for it.
    ASSERT_TRUE(process.start(shell("sleep 30 & echo $!; wait")));
    std::string output, errors;
    while (output.find('\n') == std::string::npos &&
           process.readAvailable(output, errors, 10000) == Process::ReadResult::Data) {
    }
    const pid_t grandchild = static_cast<pid_t>(std::stol(output));
    ASSERT_GT(grandchild, 0);
    EXPECT_TRUE(process.isRunning());

    process.stop();
    EXPECT_TRUE(process.wait(5000));
    EXPECT_FALSE(process.isRunning());
    EXPECT_TRUE(process.exitStatus().exited);
    EXPECT_NE(process.exitStatus().signal, 0);
    bool gone = false;
    for (int i = 0; i < 500 && !(gone = processGone(grandchild)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(gone) << "the child's own child survived";
}

// A child ends with the program that started it, whatever ends that (a kill included): the system
// ends it with the thread that started it. One handed to the desktop stays.
TEST(ProcessTest, AChildEndsWithTheThreadThatStartedIt) {
    for (const bool endWithParent : {true, false}) {
        SCOPED_TRACE(endWithParent ? "ends with its parent" : "handed to the desktop");
        Process process;
        Process::Options options = shell("exec sleep 30");
        options.endWithParent = endWithParent;
        std::thread([&] { ASSERT_TRUE(process.start(options)) << process.errorText(); }).join();
        EXPECT_EQ(process.wait(5000), endWithParent);
        if (endWithParent) {
            EXPECT_EQ(process.exitStatus().signal, SIGKILL);
        } else {
            EXPECT_TRUE(process.isRunning());
            process.stop();
        }
    }
}

// When the program ends a way that closes nothing (its display gone), it ends the groups of its
// children itself: the child and whatever it started.
TEST(ProcessTest, EndAllGroupsEndsEveryChildsGroup) {
    Process first;
    Process second;
    ASSERT_TRUE(first.start(shell("sleep 30 & echo $!; wait")));
    Process::Options ignoring = shell("trap '' TERM; echo ready; sleep 30");
    ASSERT_TRUE(second.start(ignoring)); // a child that will not end when asked
    std::string output, errors, ready;
    while (output.find('\n') == std::string::npos &&
           first.readAvailable(output, errors, 10000) == Process::ReadResult::Data) {
    }
    while (ready.find('\n') == std::string::npos &&
           second.readAvailable(ready, errors, 10000) == Process::ReadResult::Data) {
    }
    const pid_t grandchild = static_cast<pid_t>(std::stol(output));
    Process::endAllGroups(300);
    EXPECT_TRUE(first.wait(5000));
    EXPECT_TRUE(second.wait(5000));
    EXPECT_EQ(second.exitStatus().signal, SIGKILL);
    bool gone = false;
    for (int i = 0; i < 500 && !(gone = processGone(grandchild)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(gone) << "the child's own child survived";
}

TEST(ProcessTest, ReadsMegabytesFromBothPipesWithoutDeadlock) {
    // Standard error is filled first: a reader that waits for the end of standard output would hang.
    Captured got = runToEnd(shell("head -c 3000000 /dev/zero >&2; head -c 3000000 /dev/zero; "
                                  "head -c 1000000 /dev/zero >&2"));
    EXPECT_EQ(got.read, Process::ReadResult::Finished);
    EXPECT_EQ(got.output.size(), 3000000u);
    EXPECT_EQ(got.errors.size(), 4000000u);
    EXPECT_TRUE(got.status.succeeded());
}

TEST(ProcessTest, ReadToEndHonoursItsBounds) {
    {
        Process process;
        Process::Options options;
        options.argv = {"yes"};
        ASSERT_TRUE(process.start(options));
        std::string output, errors;
        EXPECT_EQ(process.readToEnd(output, errors, 20000, 1000), Process::ReadResult::Truncated);
        EXPECT_EQ(output.size(), 1000u);
        EXPECT_EQ(output.substr(0, 4), "y\ny\n");
        process.stop();
        EXPECT_TRUE(process.wait(5000));
    }
    {
        Process process;
        Process::Options options;
        options.argv = {"sleep", "30"};
        ASSERT_TRUE(process.start(options));
        std::string output, errors;
        EXPECT_EQ(process.readToEnd(output, errors, 100, 1000), Process::ReadResult::TimedOut);
        EXPECT_FALSE(process.wait(0));
        EXPECT_TRUE(process.isRunning());
        process.stop();
        EXPECT_TRUE(process.wait(5000));
        EXPECT_EQ(process.exitStatus().signal, SIGTERM);
    }
}

TEST(ProcessTest, NoDescriptorOfOursLeaksIntoTheChild) {
    // A descriptor opened without close-on-exec, as a careless library might.
    int stray = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(stray, 0);
    ASSERT_EQ(::dup2(stray, 57), 57);
    Process other; // a second child's pipes must not reach the first either
    ASSERT_TRUE(other.start(shell("sleep 5")));

    Process::Options options;
    options.argv = {"ls", "/proc/self/fd"};
    Captured got = runToEnd(options);
    ::close(57);
    ::close(stray);
    other.stop();

    std::istringstream lines(got.output);
    std::string line;
    std::vector<int> fds;
    while (std::getline(lines, line))
        fds.push_back(std::stoi(line));
    // 0-2 are the standard streams; ls itself holds one more for the folder it lists.
    EXPECT_GE(fds.size(), 3u);
    for (int fd : fds)
        EXPECT_LE(fd, 3) << got.output;
}

// The signals the starting thread holds back, catches or ignores for itself are the program's
// own: the child starts with none held and the standard ones at their defaults.
TEST(ProcessTest, TheChildStartsWithNoSignalOfOursHeldOrIgnored) {
    const auto bits = [](const std::string& status, const std::string& field) {
        const std::size_t at = status.find(field + ":\t");
        return at == std::string::npos ? ~0ULL
                                       : std::stoull(status.substr(at + field.size() + 2), nullptr, 16);
    };
    const auto bit = [](int number) { return 1ULL << (number - 1); };
    struct sigaction ignore {
    }, caught{}, previousPipe{}, previousTerm{}, previousUsr1{};
    ignore.sa_handler = SIG_IGN;
    caught.sa_handler = [](int) {};
    ::sigaction(SIGPIPE, &ignore, &previousPipe);
    ::sigaction(SIGTERM, &ignore, &previousTerm);
    ::sigaction(SIGUSR1, &caught, &previousUsr1);
    sigset_t held, previousMask;
    sigemptyset(&held);
    sigaddset(&held, SIGUSR1);
    sigaddset(&held, SIGINT);
    pthread_sigmask(SIG_BLOCK, &held, &previousMask);

    Process::Options options;
    options.argv = {"cat", "/proc/self/status"};
    const Captured got = runToEnd(options);

    pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
    ::sigaction(SIGUSR1, &previousUsr1, nullptr);
    ::sigaction(SIGTERM, &previousTerm, nullptr);
    ::sigaction(SIGPIPE, &previousPipe, nullptr);
    EXPECT_EQ(bits(got.output, "SigBlk"), 0u) << got.output;
    EXPECT_EQ(bits(got.output, "SigIgn") & (bit(SIGPIPE) | bit(SIGTERM)), 0u) << got.output;
}

} // namespace

namespace {

// Reads until the output holds `wanted` or the streams end.
void readUntil(Process& process, std::string& output, const std::string& wanted) {
    std::string errors;
    while (output.find(wanted) == std::string::npos &&
           process.readAvailable(output, errors, 10000) == Process::ReadResult::Data) {
    }
}

TEST(ProcessTest, OverlaysVariablesOnTheChildsEnvironmentOnly) {
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    Process::Options options = shell("echo \"$HOME|$TALVOR_ADDED|$PATH\"");
    options.environmentOverlay = {{"TALVOR_ADDED", "x y=z"}, {"PATH", "/usr/bin:/bin"}};
    Captured got = runToEnd(options);
    EXPECT_EQ(got.output, std::string(home) + "|x y=z|/usr/bin:/bin\n");
    EXPECT_EQ(std::getenv("TALVOR_ADDED"), nullptr);

    // Over an explicit environment, the overlay replaces the entry of the same name in place.
    options.environment = std::vector<std::string>{"PATH=/nowhere", "HOME=/h"};
    got = runToEnd(options);
    EXPECT_EQ(got.output, "/h|x y=z|/usr/bin:/bin\n");

    for (const char* bad : {"", "A=B"}) {
        Process process;
        Process::Options invalid = shell("true");
        invalid.environmentOverlay = {{bad, "1"}};
        EXPECT_FALSE(process.start(invalid)) << bad;
        EXPECT_FALSE(process.errorText().empty());
    }
}

TEST(ProcessTest, FeedsStandardInputAsTheChildTakesIt) {
    Process process;
    Process::Options options;
    options.argv = {"cat"};
    options.pipeInput = true;
    ASSERT_TRUE(process.start(options));
    std::string output;
    EXPECT_TRUE(process.queueInput("first line\n"));
    readUntil(process, output, "first line\n");
    EXPECT_EQ(output, "first line\n");
    // More than a pipe holds: written piecewise while the child echoes it back.
    const std::string big(1 << 20, 'x');
    EXPECT_TRUE(process.queueInput(big));
    process.closeInput();
    EXPECT_FALSE(process.queueInput("after the end"));
    std::string errors;
    EXPECT_EQ(process.readToEnd(output, errors, 20000, 8 << 20), Process::ReadResult::Finished);
    EXPECT_EQ(output.size(), 11 + big.size());
    ASSERT_TRUE(process.wait(10000));
    EXPECT_TRUE(process.exitStatus().succeeded());
}

TEST(ProcessTest, InputToAChildThatDoesNotReadNeitherBlocksNorKills) {
    {
        // The child never reads: queueing returns at once however much is queued.
        Process process;
        Process::Options options = shell("sleep 30");
        options.pipeInput = true;
        ASSERT_TRUE(process.start(options));
        EXPECT_TRUE(process.queueInput(std::string(4 << 20, 'y')));
        std::string output, errors;
        EXPECT_EQ(process.readAvailable(output, errors, 50), Process::ReadResult::Data);
        process.stop();
        EXPECT_TRUE(process.wait(5000));
    }
    {
        // The child closed its input: writing gives EPIPE inside, and this program lives on.
        Process process;
        Process::Options options = shell("exec 0<&-; echo closed; sleep 1");
        options.pipeInput = true;
        ASSERT_TRUE(process.start(options));
        std::string output;
        readUntil(process, output, "closed\n");
        EXPECT_TRUE(process.queueInput("nobody reads this\n"));
        std::string errors;
        EXPECT_EQ(process.readToEnd(output, errors, 20000, 1 << 20), Process::ReadResult::Finished);
        EXPECT_FALSE(process.queueInput("x"));
        ASSERT_TRUE(process.wait(10000));
        EXPECT_TRUE(process.exitStatus().succeeded());
    }
    {
        // Without a pipe the child reads an empty input.
        Process::Options options;
        options.argv = {"cat"};
        Captured got = runToEnd(options);
        EXPECT_EQ(got.output, "");
        EXPECT_TRUE(got.status.succeeded());
    }
}

} // namespace

} // namespace talvor
