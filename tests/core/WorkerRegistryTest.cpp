#include "core/WorkerRegistry.h"
#include "LoggerFixture.h"
#include "core/WorkerRegistration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace talvor {

namespace {

// A worker of the kind the program runs: it lists itself, works until asked to stop (or until it
// finishes by itself), and is joined by its owner.
class LoopingWorker {
public:
    LoopingWorker(WorkerRegistry& registry, std::string name, bool heedsStop = true)
        : thread_([this, &registry, name = std::move(name), heedsStop] {
              const WorkerRegistration registered(
                  name,
                  [this, heedsStop] {
                      askedToStop_ = true;
                      if (heedsStop)
                          wake();
                  },
                  registry);
              listed_ = true;
              std::unique_lock lock(mutex_);
              woken_.wait(lock, [this] { return stop_; });
          }) {}
    ~LoopingWorker() {
        wake();
        thread_.join();
    }
    void wake() {
        std::lock_guard lock(mutex_);
        stop_ = true;
        woken_.notify_all();
    }
    bool listed() const { return listed_; }
    bool askedToStop() const { return askedToStop_; }

private:
    std::mutex mutex_;
    std::condition_variable woken_;
    bool stop_ = false;
    std::atomic<bool> listed_{false};
    std::atomic<bool> askedToStop_{false};
    std::thread thread_;
};

void waitListed(const std::vector<std::unique_ptr<LoopingWorker>>& workers) {
    for (const auto& worker : workers) {
        while (!worker->listed())
            std::this_thread::yield();
    }
}

TEST(WorkerRegistryTest, DrainAsksEveryListedWorkerToStopAndReturnsOnceAllEnded) {
    WorkerRegistry registry;
    std::vector<std::unique_ptr<LoopingWorker>> workers;
    for (const char* name : {"tool runner", "search", "folder copy"})
        workers.push_back(std::make_unique<LoopingWorker>(registry, name));
    waitListed(workers);
    std::vector<std::string> names = registry.runningNames(); // in the order their threads came
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"folder copy", "search", "tool runner"}));

    EXPECT_TRUE(registry.drain(10000));
    EXPECT_EQ(registry.runningCount(), 0u);
    for (const auto& worker : workers)
        EXPECT_TRUE(worker->askedToStop());
    workers.clear(); // the owners' joins return at once: nothing listed is left behind
}

TEST(WorkerRegistryTest, AWorkerThatEndsByItselfLeavesTheList) {
    WorkerRegistry registry;
    {
        std::vector<std::unique_ptr<LoopingWorker>> workers;
        workers.push_back(std::make_unique<LoopingWorker>(registry, "search"));
        workers.push_back(std::make_unique<LoopingWorker>(registry, "tool runner"));
        waitListed(workers);
        workers[0].reset(); // ends on its own, not asked
        EXPECT_EQ(registry.runningNames(), std::vector<std::string>{"tool runner"});
    }
    EXPECT_TRUE(registry.waitUntilEmpty(10000));
    registry.unregisterRunning(12345); // a key never given: nothing happens
    EXPECT_EQ(registry.runningCount(), 0u);
}

TEST(WorkerRegistryTest, ADrainGivesUpAfterItsBoundOnAWorkerThatDoesNotStop) {
    WorkerRegistry registry;
    std::vector<std::unique_ptr<LoopingWorker>> workers;
    workers.push_back(std::make_unique<LoopingWorker>(registry, "stubborn", false));
    waitListed(workers);
    EXPECT_FALSE(registry.drain(100));
    EXPECT_TRUE(workers[0]->askedToStop());
    EXPECT_EQ(registry.runningNames(), std::vector<std::string>{"stubborn"});
    workers.clear(); // its owner still ends and joins it
    EXPECT_EQ(registry.runningCount(), 0u);
}

TEST(WorkerRegistryTest, AWorkerThatRegistersDuringADrainIsAskedToStopAtOnce) {
    WorkerRegistry registry;
    std::vector<std::unique_ptr<LoopingWorker>> workers;
    workers.push_back(std::make_unique<LoopingWorker>(registry, "slow", false));
    waitListed(workers);
    std::thread drain([&] { EXPECT_TRUE(registry.drain(20000)); });
    while (!workers[0]->askedToStop())
        std::this_thread::yield();
    // The drain is under way: a newcomer is told to stop as it lists itself.
    workers.push_back(std::make_unique<LoopingWorker>(registry, "late"));
    waitListed(workers);
    EXPECT_TRUE(workers[1]->askedToStop());
    workers[0]->wake(); // the slow one ends at last, and the drain with it
    drain.join();
    EXPECT_EQ(registry.runningCount(), 0u);
}

// The close of the main frame: the user sees the wait (a progress bar), then a short bounded wait
// follows. Only a worker still running after both is worth a warning.
class WorkerRegistryShownWaitTest : public LoggerFixture {};

TEST_F(WorkerRegistryShownWaitTest, WorkersThatEndDuringTheShownWaitLeaveTheErrorStreamClean) {
    WorkerRegistry registry;
    std::vector<std::unique_ptr<LoopingWorker>> workers;
    workers.push_back(std::make_unique<LoopingWorker>(registry, "tool runner", false));
    waitListed(workers);
    bool shown = false;
    EXPECT_TRUE(registry.drain(3000, [&] {
        shown = true;
        EXPECT_TRUE(workers[0]->askedToStop());
        // Still draining: one that starts now is asked to stop as it lists itself.
        workers.push_back(std::make_unique<LoopingWorker>(registry, "search"));
        waitListed(workers);
        EXPECT_TRUE(workers[1]->askedToStop());
        workers[0]->wake(); // the server's stop command has ended it
        EXPECT_TRUE(registry.waitUntilEmpty(10000));
    }));
    EXPECT_TRUE(shown);
    EXPECT_EQ(errorLines(), std::vector<std::string>{});
}

TEST_F(WorkerRegistryShownWaitTest, AWorkerStillRunningAfterTheWholeWaitIsNamedWithTheTimeWaited) {
    WorkerRegistry registry;
    std::vector<std::unique_ptr<LoopingWorker>> workers;
    workers.push_back(std::make_unique<LoopingWorker>(registry, "stubborn", false));
    waitListed(workers);
    EXPECT_FALSE(registry.drain(100, [] { std::this_thread::sleep_for(std::chrono::milliseconds(200)); }));
    const std::vector<std::string> lines = errorLines();
    ASSERT_EQ(lines.size(), 1u) << errors->text();
    EXPECT_NE(lines[0].find("the worker stubborn still runs after "), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find("after 100 ms"), std::string::npos) << "the shown wait counts too: " << lines[0];
    workers.clear();
}

} // namespace

} // namespace talvor
