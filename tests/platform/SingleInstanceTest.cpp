/*
 * Checks how one program instance claims a runtime folder and how later starts pass their file
 * paths to it over a local socket. The first instance takes the lock and listens; a later one
 * fails to become first and calls handOver, whose message the listener decodes and gives to a
 * callback. Received collects those calls so that the test thread can wait for them. The tests
 * cover a normal end, a killed holder, malformed input and the message format itself.
 */
#include "platform/SingleInstance.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <mutex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace talvor {

namespace {

namespace fs = std::filesystem;
using platform::HandOver;
using platform::SingleInstance;

// What the first instance's listener received, waited for with a bound.
class Received {
public:
    // Called from the listener's callback while the test thread may be waiting, so the list
    // changes only under the mutex.
    void add(HandOver handOver) {
        std::lock_guard lock(mutex_);
        messages_.push_back(std::move(handOver.paths));
        changed_.notify_all();
    }
    // Returns a copy made under the lock. If ten seconds pass first, the copy is shorter than
    // asked for, so callers check its size or use at(), which throws.
    std::vector<std::vector<std::string>> waitFor(std::size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(10), [&] { return messages_.size() >= count; });
        return messages_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::vector<std::string>> messages_;
};

class SingleInstanceTest : public ::testing::Test {
protected:
    // The folder is not made here: the instance has to create it itself, closed to other users.
    fs::path runtime() const { return folder.path() / "rt"; }

    testsupport::TemporaryFolder folder;
};

TEST_F(SingleInstanceTest, TheFirstHoldsTheLockAndALaterStartHandsItsPathsOverWhole) {
    Received received;
    // Held by pointer so that the test can end the first instance while the second still exists.
    auto first = std::make_unique<SingleInstance>(runtime());
    ASSERT_TRUE(first->tryBecomeFirst()) << first->error();
    ASSERT_TRUE(first->listen([&](HandOver h) { received.add(std::move(h)); })) << first->error();
    struct stat info {};
    ASSERT_EQ(::stat(runtime().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    SingleInstance second(runtime());
    EXPECT_FALSE(second.tryBecomeFirst());
    EXPECT_FALSE(second.isFirst());
    // A blank, a quote and a semicolon would each break a format that splits or quotes the paths.
    const std::vector<std::string> paths = {"/home/u/a b.java", "/home/u/q\"x.java", "/w/semi;colon.cws"};
    ASSERT_TRUE(second.handOver(paths)) << second.error();
    // An empty hand-over still asks the first to come to the front.
    ASSERT_TRUE(second.handOver({})) << second.error();

    const auto messages = received.waitFor(2);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], paths);
    EXPECT_TRUE(messages[1].empty());

    // An orderly end removes the lock and the socket file, and the next instance can then become
    // first.
    first.reset();
    EXPECT_FALSE(fs::exists(runtime() / "instance.lock"));
    EXPECT_FALSE(fs::exists(runtime() / "instance.sock"));
    SingleInstance next(runtime());
    EXPECT_TRUE(next.tryBecomeFirst());
}

TEST_F(SingleInstanceTest, AKilledFirstLeavesNothingThatBlocksTheNextStart) {
    // The holder runs in a child process because SIGKILL gives it no chance to run destructors,
    // which is how the socket file stays behind.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SingleInstance dying(runtime());
        // The child leaves by _exit, so it never goes on to run the test framework's own code.
        // Status 2 means the set-up failed, and 3 that the kill did not work.
        if (!dying.tryBecomeFirst() || !dying.listen([](HandOver) {})) {
            ::_exit(2);
        }
        ::raise(SIGKILL);
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exit " << WEXITSTATUS(status);
    ASSERT_TRUE(fs::exists(runtime() / "instance.sock"));

    // The dead holder's socket refuses; the hand-over gives up rather than hang.
    SingleInstance late(runtime());
    EXPECT_FALSE(late.handOver({"/a.java"}, 300));

    Received received;
    SingleInstance next(runtime());
    ASSERT_TRUE(next.tryBecomeFirst()) << next.error();
    ASSERT_TRUE(next.listen([&](HandOver h) { received.add(std::move(h)); })) << next.error();
    SingleInstance other(runtime());
    ASSERT_TRUE(other.handOver({"/b.java"})) << other.error();
    EXPECT_EQ(received.waitFor(1).at(0), std::vector<std::string>{"/b.java"});

    // Ending: a later start is not answered, so it does not hand its paths to a program that goes.
    next.refuseHandOvers();
    SingleInstance during(runtime());
    EXPECT_FALSE(during.handOver({"/c.java"}, 300));
    // One message is there already, so this returns at once; a size of 2 would mean the refused
    // path got through.
    EXPECT_EQ(received.waitFor(1).size(), 1u);
}

TEST_F(SingleInstanceTest, GarbageAndSilentPeersLeaveTheListenerServing) {
    Received received;
    SingleInstance first(runtime());
    ASSERT_TRUE(first.tryBecomeFirst());
    ASSERT_TRUE(first.listen([&](HandOver h) { received.add(std::move(h)); }));

    // Speaks to the socket without the class. Shutting the sending side marks the end of the
    // message; the read then gives 0 for a closed connection or -1 for an error, and both mean
    // there was no confirmation.
    auto rawSend = [&](const std::string& bytes) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, first.socketPath().c_str());
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        if (!bytes.empty()) {
            ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        }
        ::shutdown(fd, SHUT_WR);
        char answer[8] = {};
        EXPECT_LE(::read(fd, answer, sizeof answer), 0) << "garbage must not be confirmed";
        ::close(fd);
    };
    rawSend("GET / HTTP/1.0\r\n\r\n");
    rawSend("");
    // The 28 bytes are the 14 of the header, the 13 of the name and the closing zero, which the
    // explicit length keeps in. Only the relative path is wrong.
    rawSend(std::string("talvor-open 1\nrelative.java\0", 28));

    SingleInstance second(runtime());
    ASSERT_TRUE(second.handOver({"/ok.java"})) << second.error();
    // The first message to arrive is the valid one, so none of the three before it reached the
    // callback.
    const auto messages = received.waitFor(1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], std::vector<std::string>{"/ok.java"});
}

TEST_F(SingleInstanceTest, DecodeAcceptsOnlyWellFormedMessages) {
    const std::string header = "talvor-open 1\n";
    struct Case {
        std::string message;
        bool ok;
        std::size_t paths;
    };
    std::string hundredOne = header;
    for (int i = 0; i < 101; ++i) {
        // The zero is added as a character, since a string literal holding only a zero would add
        // nothing. With 101 paths the message is one over the limit.
        hundredOne += "/p" + std::to_string(i) + '\0';
    }
    const Case cases[] = {
        {header, true, 0},
        {header + "/a" + '\0' + "/b c" + '\0', true, 2},
        {header + "/a", false, 0},            // path without its end
        {header + '\0', false, 0},            // empty path
        {header + "a.java" + '\0', false, 0}, // relative
        {"talvor-open 2\n/a" + std::string(1, '\0'), false, 0},
        {hundredOne, false, 0},
        {header + std::string(SingleInstance::kMaxMessageBytes, '/'), false, 0},
        {header + "/a" + '\0' + "+7" + '\0', true, 1},  // and seven paths more, not sent
        {header + "+7" + '\0' + "/a" + '\0', false, 0}, // the count comes last
        {header + "+" + '\0', false, 0},
        {header + "+7x" + '\0', false, 0},
    };
    for (const Case& c : cases) {
        HandOver out;
        EXPECT_EQ(SingleInstance::decode(c.message, out), c.ok) << c.message.substr(0, 40);
        // A refused message must leave no paths behind, not even those read before the mistake.
        EXPECT_EQ(out.paths.size(), c.paths);
    }

    // The sender keeps the first hundred paths and counts the rest, with those its start left out.
    std::vector<std::string> many;
    for (int i = 0; i < 150; ++i) {
        many.push_back("/f" + std::to_string(i));
    }
    HandOver out;
    ASSERT_TRUE(SingleInstance::decode(SingleInstance::encode(many, 900), out));
    ASSERT_EQ(out.paths.size(), SingleInstance::kMaxPaths);
    EXPECT_EQ(out.paths.back(), "/f99");
    // Of 150 paths 100 are sent, and the 50 cut off join the 900 already left out: 950.
    EXPECT_EQ(out.dropped, 950u);
}

} // namespace

} // namespace talvor
