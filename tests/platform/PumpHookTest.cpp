/*
 * Checks waitPumping, which lets a registered thread wait for an object in slices and run a hook
 * between them, so that events are still handled. The fixture registers the test thread before
 * each test and takes the hook and the registration away afterwards, because both outlive a single
 * test. The tests vary who waits and what ends the wait: a freed object, a time-out or an abort
 * flag.
 */
#include "platform/PumpHook.h"

#include "platform/ManualResetEvent.h"
#include "platform/Semaphore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace talvor {

namespace {

using platform::Semaphore;
using platform::SyncObject;

// Registers the test thread as the UI thread and clears every trace afterwards.
class PumpHookTest : public ::testing::Test {
protected:
    void SetUp() override { platform::setMainThread(); }
    void TearDown() override {
        platform::removePumpHook();
        platform::clearMainThread();
    }
};

TEST_F(PumpHookTest, MainThreadIsTheRegisteredOneOnly) {
    EXPECT_TRUE(platform::isMainThread());
    EXPECT_FALSE(std::async(std::launch::async, [] { return platform::isMainThread(); }).get());
    platform::clearMainThread();
    EXPECT_FALSE(platform::isMainThread());
}

TEST_F(PumpHookTest, PumpRunsBetweenSlicesUntilTheObjectIsFree) {
    Semaphore semaphore(0, 1);
    int pumped = 0;
    // Like the UI handling an event that frees the lock it waits for.
    platform::installPumpHook([&] {
        // Three slices of 5 ms run out; the third pump frees the semaphore and the next try takes
        // it, so no fourth pump follows.
        if (++pumped == 3)
            semaphore.unlock();
    });
    EXPECT_TRUE(platform::waitPumping(semaphore, SyncObject::kInfinite, 5));
    EXPECT_EQ(pumped, 3);
}

TEST_F(PumpHookTest, FiniteTimeOutIsCutIntoSlicesEachFollowedByThePump) {
    struct Case {
        std::uint32_t timeoutMs, sliceMs;
        int expectedPumps;
    };
    // 25 ms in slices of 10 makes 10, 10 and 5, hence three pumps. A zero time-out still pumps
    // once, and a zero slice acts as 1 ms, giving ten.
    for (const Case& c : {Case{50, 10, 5}, Case{25, 10, 3}, Case{0, 10, 1}, Case{10, 0, 10}}) {
        Semaphore semaphore(0, 1);
        int pumped = 0;
        platform::installPumpHook([&] { ++pumped; });
        EXPECT_FALSE(platform::waitPumping(semaphore, c.timeoutMs, c.sliceMs));
        EXPECT_EQ(pumped, c.expectedPumps) << c.timeoutMs << "/" << c.sliceMs;
    }
}

TEST_F(PumpHookTest, OtherThreadsWaitWithoutThePump) {
    Semaphore semaphore(0, 1);
    std::atomic<int> pumped{0};
    platform::installPumpHook([&] { ++pumped; });
    EXPECT_FALSE(
        std::async(std::launch::async, [&] { return platform::waitPumping(semaphore, 30, 5); }).get());
    // With no thread registered even this one waits plainly, and pumpPendingEvents leaves the hook
    // alone.
    platform::clearMainThread();
    EXPECT_FALSE(platform::waitPumping(semaphore, 30, 5));
    platform::pumpPendingEvents();
    EXPECT_EQ(pumped.load(), 0);
}

TEST_F(PumpHookTest, AbortEndsAnEndlessPumpingWait) {
    Semaphore semaphore(0, 1);
    std::atomic<bool> abortFlag{false};
    semaphore.setAbortFlag(&abortFlag);
    int pumped = 0;
    platform::installPumpHook([&] {
        if (++pumped == 2)
            abortFlag.store(true);
    });
    EXPECT_FALSE(platform::waitPumping(semaphore, SyncObject::kInfinite, 5));
    EXPECT_EQ(pumped, 2);
}

} // namespace

} // namespace talvor
