#include "classpath/WriteLockHandOver.h"
#include "platform/SingleLock.h"
#include "symbols/SymbolsLockState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace talvor {

namespace {

SymbolsLockState::WriteMutex& writeMutex() {
    return SymbolsLockState::global().writeMutex;
}

TEST(WriteLockHandOverTest, IsDueOnlyOnceItsPeriodHasPassed) {
    platform::SingleLock writing(writeMutex(), true);
    WriteLockHandOver hourly(std::chrono::hours(1));
    EXPECT_FALSE(hourly.due());
    WriteLockHandOver always(std::chrono::milliseconds(0));
    EXPECT_TRUE(always.due());
    EXPECT_TRUE(always.handOver(writing));
    EXPECT_TRUE(writing.isLocked());
}

// The lock is not fair: letting go and taking it again at once would keep a waiter out for ever.
TEST(WriteLockHandOverTest, AWaitingThreadGetsTheLockAtAHandOver) {
    platform::SingleLock writing(writeMutex(), true);
    std::atomic<bool> started{false};
    std::atomic<bool> gotIn{false};
    std::thread waiter([&] {
        started.store(true);
        platform::SingleLock mine(writeMutex(), true);
        gotIn.store(mine.isLocked());
    });
    while (!started.load())
        std::this_thread::yield();
    // Most likely waiting in its lock by then; should it not be, a few more hand-overs are plenty.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    WriteLockHandOver handOver(std::chrono::milliseconds(0));
    for (int attempt = 0; attempt < 200 && !gotIn.load(); ++attempt)
        ASSERT_TRUE(handOver.handOver(writing));
    EXPECT_TRUE(gotIn.load());
    EXPECT_TRUE(writeMutex().isHeldByCurrentThread());
    writing.unlock();
    waiter.join();
}

// A thread waiting for the lock (the user interface opening a project) is let in long before the
// job's period is out.
TEST(WriteLockHandOverTest, IsDueSoonWhileAThreadWaits) {
    platform::SingleLock writing(writeMutex(), true);
    WriteLockHandOver hourly(std::chrono::hours(1));
    std::this_thread::sleep_for(WriteLockHandOver::kWaiterPeriod * 2);
    EXPECT_FALSE(hourly.due()) << "nobody waits";
    std::atomic<bool> gotIn{false};
    std::thread waiter([&] {
        platform::SingleLock mine(writeMutex(), true);
        gotIn.store(mine.isLocked());
    });
    for (int i = 0; i < 2000 && !SymbolsLockState::global().hasWaiters(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(SymbolsLockState::global().hasWaiters());
    EXPECT_TRUE(hourly.due());
    ASSERT_TRUE(hourly.handOver(writing));
    EXPECT_FALSE(hourly.due()) << "the period starts again at the hand-over";
    writing.unlock();
    waiter.join();
    EXPECT_TRUE(gotIn.load());
}

TEST(WriteLockHandOverTest, ALockHeldFurtherOutStaysHeld) {
    platform::SingleLock outer(writeMutex(), true);
    platform::SingleLock inner(writeMutex(), true);
    WriteLockHandOver handOver(std::chrono::milliseconds(0));
    EXPECT_TRUE(handOver.handOver(inner));
    EXPECT_TRUE(inner.isLocked());
    inner.unlock();
    EXPECT_TRUE(writeMutex().isHeldByCurrentThread());
}

} // namespace

} // namespace talvor
