#include "core/ThreadStopSync.h"

#include "LoggerFixture.h"
#include "support/HoldingThread.h"

#include "platform/Clock.h"
#include "platform/ManualResetEvent.h"
#include "platform/PumpHook.h"
#include "platform/RecursiveTimedMutex.h"
#include "platform/Semaphore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace talvor {

namespace {

using platform::ManualResetEvent;
using talvor::ThreadStopSync;

// Long enough never to run out in a passing test; only a hang would reach it.
constexpr std::uint32_t kGenerousMs = 10000;

class ThreadStopSyncTest : public LoggerFixture {
protected:
    void TearDown() override {
        platform::removePumpHook();
        platform::clearMainThread();
        LoggerFixture::TearDown();
    }

    // The texts after "ThreadSync: " of the lines logged so far.
    std::vector<std::string> syncMessages() const {
        std::vector<std::string> messages;
        const std::string prefix = "*** ThreadSync: ";
        for (const std::string& body : bodiesOf(fileLines())) {
            if (body.rfind(prefix, 0) == 0)
                messages.push_back(body.substr(prefix.size()));
        }
        return messages;
    }
};

TEST_F(ThreadStopSyncTest, StopWithoutWorkersReturnsAtOnceAndThenRefusesEntry) {
    ThreadStopSync sync;
    EXPECT_FALSE(sync.stopRequested());
    EXPECT_TRUE(sync.stopThreading(kGenerousMs));
    EXPECT_TRUE(sync.stopRequested());
    EXPECT_TRUE(sync.stopFlag().load());
    EXPECT_FALSE(sync.tryEnter());
    EXPECT_TRUE(sync.stopThreadingPumping());
    EXPECT_TRUE(fileLines().empty());
}

TEST_F(ThreadStopSyncTest, StopSucceedsOnlyOnceTheLastWorkerLeft) {
    ThreadStopSync sync;
    ASSERT_TRUE(sync.tryEnter());
    ASSERT_TRUE(sync.tryEnter());
    sync.leave();
    EXPECT_FALSE(sync.stopThreading(0));
    EXPECT_FALSE(sync.tryEnter());
    sync.leave();
    EXPECT_TRUE(sync.stopThreading(0));

    // The last stop found nobody inside: no wait, nothing logged.
    const std::vector<std::string> expected{"stopThreading() wait", "stopThreading() wait failed"};
    EXPECT_EQ(syncMessages(), expected);
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(ThreadStopSyncTest, BusyWorkerIsWaitedFor) {
    ThreadStopSync sync;
    ManualResetEvent started;
    std::atomic<bool> finished{false};
    ASSERT_TRUE(sync.tryEnter());
    std::thread worker([&] {
        started.set();
        // Works until it sees the stop, then takes a moment to wind down.
        while (!sync.stopRequested())
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        finished.store(true);
        sync.leave();
    });
    ASSERT_TRUE(started.wait(kGenerousMs));
    EXPECT_TRUE(sync.stopThreading(kGenerousMs));
    EXPECT_TRUE(finished.load());
    worker.join();
    const std::vector<std::string> expected{"stopThreading() wait", "stopThreading() awake"};
    EXPECT_EQ(syncMessages(), expected);
}

TEST_F(ThreadStopSyncTest, PumpingStopGivesUpOnAStuckWorkerAfterItsBound) {
    ThreadStopSync sync;
    ManualResetEvent release;
    ASSERT_TRUE(sync.tryEnter());
    std::thread worker([&] {
        release.wait(kGenerousMs);
        sync.leave();
    });
    EXPECT_FALSE(sync.stopThreadingPumping(250));
    EXPECT_FALSE(sync.tryEnter());

    const std::vector<std::string> errors = errorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(
                  "ThreadSync: WARNING: stopThreadingPumping() gave up after 250 ms with 1 workers running"),
              std::string::npos)
        << errors[0];
    const std::vector<std::string> messages = syncMessages();
    ASSERT_GE(messages.size(), 3u);
    EXPECT_EQ(messages[0], "stopThreading() wait");
    EXPECT_EQ(messages[1], "stopThreading() wait failed");

    // The request stays in force: once the worker ends, the stop succeeds.
    release.set();
    worker.join();
    EXPECT_TRUE(sync.stopThreading(kGenerousMs));
}

TEST_F(ThreadStopSyncTest, PumpingStopOnTheUiThreadHandlesWhatTheWorkerSendsIt) {
    platform::setMainThread();
    const std::uint64_t uiThread = platform::currentThreadId();
    std::mutex queueLock;
    std::deque<std::function<void()>> queue;
    platform::installPumpHook([&] {
        std::deque<std::function<void()>> pending;
        {
            std::lock_guard<std::mutex> held(queueLock);
            pending.swap(queue);
        }
        for (std::function<void()>& call : pending)
            call();
    });

    ThreadStopSync sync;
    ASSERT_TRUE(sync.tryEnter());
    std::atomic<std::uint64_t> handledOn{0};
    std::thread worker([&] {
        // Sends the UI a call and cannot finish before the UI handled it.
        ManualResetEvent handled;
        {
            std::lock_guard<std::mutex> held(queueLock);
            queue.push_back([&] {
                handledOn.store(platform::currentThreadId());
                handled.set();
            });
        }
        handled.wait(kGenerousMs);
        sync.leave();
    });
    EXPECT_TRUE(sync.stopThreadingPumping(kGenerousMs));
    EXPECT_EQ(handledOn.load(), uiThread);
    worker.join();
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(ThreadStopSyncTest, LockPumpingMessagesPumpsOnTheUiThreadOnly) {
    // On the UI thread: the holder lets go only after the UI pumped.
    platform::setMainThread();
    platform::RecursiveTimedMutex mutex;
    ManualResetEvent pumped;
    platform::installPumpHook([&] { pumped.set(); });
    {
        testsupport::HoldingThread holder(mutex, pumped);
        EXPECT_TRUE(ThreadStopSync::lockPumpingMessages(mutex));
        EXPECT_TRUE(pumped.isSet());
        EXPECT_TRUE(mutex.isHeldByCurrentThread());
        EXPECT_TRUE(mutex.unlock());
    }

    // Elsewhere: one plain wait, released by another thread, without the pump.
    platform::Semaphore semaphore(0, 1);
    pumped.reset();
    std::thread waiter([&] { EXPECT_TRUE(ThreadStopSync::lockPumpingMessages(semaphore)); });
    semaphore.unlock();
    waiter.join();
    EXPECT_FALSE(pumped.isSet());

    // An aborted object ends the wait with failure instead of waiting for ever.
    semaphore.abort();
    EXPECT_FALSE(ThreadStopSync::lockPumpingMessages(semaphore));
}

} // namespace

} // namespace talvor
