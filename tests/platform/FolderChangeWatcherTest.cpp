/*
 * Exercises the folder watcher on a real temporary folder: the tests change things on disk and
 * wait for the events that come back. Events arrive on another thread, so the callback hands them
 * to a Recorder, which stores each as a line of text under a lock and wakes the waiting test. A
 * watch covers one folder and not those below it, so subfolders are registered one by one. Covered
 * are plain changes, moves of watched folders and a kernel queue that runs over.
 */
#include "platform/FolderChangeWatcher.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace talvor {

namespace {

namespace fs = std::filesystem;
using platform::FolderChange;
using Kind = platform::FolderChange::Kind;

// Long enough for any loaded machine; a missing event fails the test instead of hanging it.
constexpr auto kEventWait = std::chrono::seconds(30);

// Uses file names without folders, so a move that keeps the name reads "renamed b.txt -> b.txt".
std::string describe(const FolderChange& change) {
    // Indexed by the value of the kind, so the order must match the enumerators. A new kind needs
    // an entry here, or the lookup runs past the array.
    static const char* const names[] = {"renamed", "removed", "added", "modified", "overflow"};
    std::string text = names[static_cast<int>(change.kind)];
    if (!change.path.empty())
        text += " " + fs::path(change.path).filename().string();
    if (!change.newPath.empty())
        text += " -> " + fs::path(change.newPath).filename().string();
    return text;
}

// Passes lines from the watcher's thread to the test's. One mutex guards both containers: the
// vector keeps order and repeats for messages, the set answers whether a line has been seen.
class Recorder {
public:
    explicit Recorder(std::function<std::string(const FolderChange&)> describer = describe)
        : describer_(std::move(describer)) {}
    void add(const FolderChange& change) {
        std::lock_guard lock(mutex_);
        changes_.push_back(describer_(change));
        seen_.insert(changes_.back());
        // Sent for each line, since the waiting side alone knows which one it wants and sleeps on
        // if it is another.
        changed_.notify_all();
    }
    // Waits until the line was recorded; the lines so far otherwise.
    bool waitFor(const std::string& line) {
        std::unique_lock lock(mutex_);
        // The condition is tested before sleeping, so a line recorded earlier counts at once. For
        // the same reason a wait for a repeated line would succeed on the old one.
        return changed_.wait_for(lock, kEventWait, [&] { return seen_.count(line) != 0; });
    }
    // Returns a copy made under the lock, because the watcher may add lines while the test reads
    // them.
    std::vector<std::string> lines() {
        std::lock_guard lock(mutex_);
        return changes_;
    }

private:
    std::function<std::string(const FolderChange&)> describer_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> changes_;
    std::set<std::string> seen_;
};

// Creates the file or empties an existing one, then writes. The temporary stream closes at the end
// of the statement, so the change is on disk before the next step.
void touch(const fs::path& path, const std::string& text = "x") {
    std::ofstream(path) << text;
}

TEST(FolderChangeWatcherTest, ChangesOnDiskArriveAsFolderEvents) {
    testsupport::TemporaryFolder root;
    const fs::path project = root.path() / "project";
    const fs::path elsewhere = root.path() / "elsewhere";
    fs::create_directories(project / "sub");
    fs::create_directories(elsewhere);
    // Both files exist before any watch is set, so their creation causes no line.
    touch(project / "a.txt");
    touch(elsewhere / "in.txt");

    // Declared before the watcher and so destroyed after it; the callback refers to it until then.
    Recorder recorder;
    platform::FolderChangeWatcher watcher([&](const FolderChange& change) { recorder.add(change); });
    ASSERT_TRUE(watcher.started());
    ASSERT_TRUE(watcher.watch(project.string()));
    // Watched with a trailing slash and asked for without one: both forms must name the same
    // folder.
    ASSERT_TRUE(watcher.watch((project / "sub").string() + "/"));
    EXPECT_TRUE(watcher.isWatching((project / "sub").string()));

    struct Step {
        std::function<void()> act;
        std::string expected;
    };
    // The order matters, as each step uses what earlier ones left: b.txt comes from the rename of
    // a.txt, goes to sub and then leaves. A move out of the watched folders shows as a removal and
    // a move in as an addition. The expected lines all differ, so no wait is met by an older line.
    const std::vector<Step> steps{
        {[&] { touch(project / "sub" / "new.java"); }, "added new.java"},
        {[&] { touch(project / "sub" / "new.java", "changed"); }, "modified new.java"},
        {[&] { fs::rename(project / "a.txt", project / "b.txt"); }, "renamed a.txt -> b.txt"},
        // Across watched folders it is still one rename.
        {[&] { fs::rename(project / "b.txt", project / "sub" / "b.txt"); }, "renamed b.txt -> b.txt"},
        {[&] { fs::rename(project / "sub" / "b.txt", elsewhere / "b.txt"); }, "removed b.txt"},
        {[&] { fs::rename(elsewhere / "in.txt", project / "in.txt"); }, "added in.txt"},
        {[&] { fs::create_directory(project / "folder"); }, "added folder"},
        {[&] { fs::remove(project / "folder"); }, "removed folder"},
        {[&] { fs::remove(project / "in.txt"); }, "removed in.txt"},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_TRUE(recorder.waitFor(step.expected))
            << step.expected << " not among " << ::testing::PrintToString(recorder.lines());
    }

    // Nothing more is reported for a folder no longer watched.
    watcher.unwatch((project / "sub").string());
    EXPECT_FALSE(watcher.isWatching((project / "sub").string()));
    touch(project / "sub" / "quiet.txt");
    // Made after quiet.txt, so that once its line has arrived, one for quiet.txt would be in the
    // list already.
    touch(project / "last.txt");
    ASSERT_TRUE(recorder.waitFor("added last.txt"));
    for (const std::string& line : recorder.lines())
        EXPECT_EQ(line.find("quiet.txt"), std::string::npos);

    std::string error;
    // A plain file cannot be watched; the call returns false and the message names the path.
    EXPECT_FALSE(watcher.watch((project / "last.txt").string(), &error));
    EXPECT_NE(error.find("last.txt"), std::string::npos);
}

// A watched folder moved within the watched ones: what its watches (and those of the folders below
// it) report afterwards comes under its new path, before anyone watches that path again.
TEST(FolderChangeWatcherTest, AMovedFolderReportsUnderItsNewPath) {
    testsupport::TemporaryFolder root;
    const fs::path project = root.path() / "project";
    fs::create_directories(project / "sub" / "deep");
    // Additions carry their path below project, since the bare file name would not show which
    // folder name the event came under.
    Recorder recorder([&](const FolderChange& change) {
        std::string text = describe(change);
        return change.kind == Kind::Added ? "added " + fs::relative(change.path, project).string() : text;
    });
    platform::FolderChangeWatcher watcher([&](const FolderChange& change) { recorder.add(change); });
    for (const fs::path& folder : {project, project / "sub", project / "sub" / "deep"})
        ASSERT_TRUE(watcher.watch(folder.string()));

    fs::rename(project / "sub", project / "moved");
    // No watch is set between the rename and these two files, so their events come from the
    // watches placed on the old paths.
    touch(project / "moved" / "x.txt");
    touch(project / "moved" / "deep" / "y.txt");
    for (const char* expected : {"renamed sub -> moved", "added moved/x.txt", "added moved/deep/y.txt"})
        EXPECT_TRUE(recorder.waitFor(expected))
            << expected << " not among " << ::testing::PrintToString(recorder.lines());
    EXPECT_TRUE(watcher.isWatching((project / "moved" / "deep").string()));
    EXPECT_FALSE(watcher.isWatching((project / "sub").string()));
    // A name that merely starts like the moved one keeps its path.
    fs::create_directories(project / "moved2");
    ASSERT_TRUE(watcher.watch((project / "moved2").string()));
    fs::rename(project / "moved", project / "again");
    touch(project / "moved2" / "z.txt");
    EXPECT_TRUE(recorder.waitFor("added moved2/z.txt")) << ::testing::PrintToString(recorder.lines());
}

// When the kernel's queue runs over, the watcher says so, so that the folders can be listed again.
TEST(FolderChangeWatcherTest, LostEventsAreReportedAsOverflow) {
    // Stays in force if the file cannot be opened, as the read then leaves the variable alone.
    long limit = 16384;
    std::ifstream("/proc/sys/fs/inotify/max_queued_events") >> limit;
    if (limit > 200000)
        GTEST_SKIP() << "the kernel queues " << limit << " events; too many to run over here";
    testsupport::TemporaryFolder root;
    std::mutex gate;
    // Locked before the watcher exists, so its very first callback already has to wait.
    std::unique_lock hold(gate);
    Recorder recorder;
    platform::FolderChangeWatcher watcher([&](const FolderChange& change) {
        // The first event keeps the reader away until the queue has run over.
        std::lock_guard wait(gate);
        recorder.add(change);
    });
    ASSERT_TRUE(watcher.watch(root.path().string()));
    // Runs limit + 1 times, 16385 files for a limit of 16384, while the blocked callback keeps the
    // queue from being drained.
    for (long i = 0; i <= limit; ++i) {
        const std::string name = (root.path() / ("f" + std::to_string(i))).string();
        ::close(::open(name.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600));
    }
    // Must come before the wait, since until then the callback is stuck at the gate and nothing is
    // recorded.
    hold.unlock();
    EXPECT_TRUE(recorder.waitFor("overflow"));
}

} // namespace

} // namespace talvor
