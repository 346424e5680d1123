// The run-profile editor's main-class list as it fills: the sources read on a worker, the list handed
// to the UI thread once, a cancelled or abandoned fill never calling back. Run under ThreadSanitizer
// too (scripts/build.sh --tsan).
#include "core/BackgroundFill.h"
#include "platform/PostedCallQueue.h"
#include "project/model/MainClassFinder.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>

namespace talvor {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// Sources in 20 packages, every third class with a main method; answers those classes, sorted.
Names writeSources(const fs::path& root) {
    Names mains;
    for (int p = 0; p < 20; ++p) {
        const fs::path folder = root / ("pkg" + std::to_string(p));
        fs::create_directories(folder);
        for (int c = 0; c < 15; ++c) {
            const std::string name = "C" + std::to_string(c);
            std::ofstream file(folder / (name + ".java"));
            file << "package pkg" << p << ";\n\npublic class " << name << " {\n";
            if ((p * 15 + c) % 3 == 0) {
                file << "    public static void main(String[] args) {}\n";
                mains.push_back("pkg" + std::to_string(p) + "." + name);
            } else {
                file << "    // public static void main(String[] args) {}\n";
            }
            file << "}\n";
        }
    }
    std::sort(mains.begin(), mains.end());
    return mains;
}

// The UI thread's queue, telling when a worker has posted.
class WatchedQueue : public platform::UiPoster {
public:
    void post(std::function<void()> call) override {
        queue.post(std::move(call));
        std::lock_guard<std::mutex> lock(mutex_);
        ++posted_;
        arrived_.notify_all();
    }
    bool waitForPosts(int count) {
        std::unique_lock<std::mutex> lock(mutex_);
        return arrived_.wait_for(lock, std::chrono::seconds(20), [&] { return posted_ >= count; });
    }
    platform::PostedCallQueue queue;

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    int posted_ = 0;
};

TEST(MainClassFillTest, TheListArrivesOnTheUiThreadOnce) {
    testsupport::TemporaryFolder folder;
    const Names expected = writeSources(folder.path() / "src");
    WatchedQueue ui;
    BackgroundFill fill(ui);
    std::optional<Names> shown;
    int calls = 0;
    const std::thread::id uiThread = std::this_thread::get_id();
    fill.start([roots = Names{(folder.path() / "src").string()}](
                   const std::atomic<bool>& stop) { return MainClassFinder::allInSources(roots, &stop); },
               [&](Names found) {
                   EXPECT_EQ(std::this_thread::get_id(), uiThread);
                   ++calls;
                   shown = std::move(found);
               });
    EXPECT_TRUE(fill.busy());
    ASSERT_TRUE(ui.waitForPosts(1));
    ui.queue.runPending();
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(*shown, expected);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(fill.busy());
}

// Cancelled while the worker reads, the worker stops early and nothing is shown; a result already
// posted when the owner goes is dropped; a new start drops the old fill's result.
TEST(MainClassFillTest, ACancelledOrAbandonedFillNeverCallsBack) {
    testsupport::TemporaryFolder folder;
    const Names expected = writeSources(folder.path() / "src");
    const Names roots{(folder.path() / "src").string()};
    WatchedQueue ui;
    int calls = 0;

    {
        BackgroundFill fill(ui);
        std::atomic<bool> reading{false};
        fill.start(
            [&](const std::atomic<bool>& stop) {
                reading = true;
                while (!stop)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return MainClassFinder::allInSources(roots, &stop);
            },
            [&](Names) { ++calls; });
        while (!reading)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        fill.cancel();
        EXPECT_FALSE(fill.busy());
    }
    EXPECT_EQ(ui.queue.runPending(), 0u);

    {
        BackgroundFill fill(ui);
        fill.start([&](const std::atomic<bool>& stop) { return MainClassFinder::allInSources(roots, &stop); },
                   [&](Names) { ++calls; });
        ASSERT_TRUE(ui.waitForPosts(1));
    }
    EXPECT_EQ(ui.queue.runPending(), 1u);

    BackgroundFill fill(ui);
    Names last;
    fill.start([&](const std::atomic<bool>&) { return Names{"first"}; }, [&](Names) { ++calls; });
    ASSERT_TRUE(ui.waitForPosts(2));
    fill.start([&](const std::atomic<bool>& stop) { return MainClassFinder::allInSources(roots, &stop); },
               [&](Names found) { last = std::move(found); });
    ASSERT_TRUE(ui.waitForPosts(3));
    ui.queue.runPending();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(last, expected);
}

} // namespace
} // namespace talvor
