/*
 * Checks who may hold the write, serialize and read locks, in what order they are taken, and what
 * happens during a wait. LockTest gives each test its own lock state over its own delta slot, and
 * the tests often ask from a second thread, with a time limit of 0, whether a lock is free. A
 * batch holds the serialize lock around the write lock, and what it records reaches the listeners
 * when the serialize lock is released. UiThreadScope makes its thread count as the UI thread,
 * whose waits are cut into slices with pump calls between.
 */
#include "symbols/SymbolsLockState.h"
#include "platform/LeafMutex.h"
#include "platform/ManualResetEvent.h"
#include "platform/PumpHook.h"
#include "platform/SingleLock.h"
#include "support/HoldingThread.h"
#include "symbols/Delta.h"
#include "symbols/DeltaListener.h"
#include "symbols/DeltaSlot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace talvor {

namespace {

// Only a hung test reaches these.
constexpr std::uint32_t kTestLimitMs = 10000;

// Runs `body` on another thread and answers its result.
bool onOtherThread(const std::function<bool()>& body) {
    bool result = false;
    // The join comes before the read of result, so a plain bool is enough.
    std::thread other([&] { result = body(); });
    other.join();
    return result;
}

// The calling thread plays the UI thread, with a pump that counts its calls, for the test's scope.
class UiThreadScope {
public:
    explicit UiThreadScope(std::function<void()> onPump = {}) {
        platform::setMainThread();
        // The hook captures this, so it must not outlive the object; the destructor removes it
        // before pumps is destroyed.
        platform::installPumpHook([this, onPump] {
            ++pumps;
            if (onPump)
                onPump();
        });
    }
    ~UiThreadScope() {
        platform::removePumpHook();
        platform::clearMainThread();
    }
    std::atomic<int> pumps{0};
};

class CountingListener : public DeltaListener {
public:
    void onDelta(Delta*) override { ++published; }
    std::atomic<int> published{0};
};

struct LockTest : ::testing::Test {
    DeltaSlot deltas;
    SymbolsLockState lock{deltas};
};

TEST_F(LockTest, WriteMutexIsReentrantForItsHolder) {
    ASSERT_TRUE(lock.writeMutex.lock());
    ASSERT_TRUE(lock.writeMutex.lock());
    EXPECT_TRUE(lock.writeMutex.held);
    EXPECT_FALSE(onOtherThread([&] { return lock.writeMutex.unlock(); })) << "only the holder releases";
    // Two locks need two unlocks: this one takes the depth from 2 to 1, so the other thread's try
    // below is still refused.
    EXPECT_TRUE(lock.writeMutex.unlock());
    EXPECT_FALSE(onOtherThread([&] { return lock.writeMutex.lock(0); }));
    EXPECT_TRUE(lock.writeMutex.unlock());
    EXPECT_TRUE(onOtherThread([&] { return lock.writeMutex.lock(0) && lock.writeMutex.unlock(); }));
    EXPECT_FALSE(lock.writeMutex.unlock());
}

TEST_F(LockTest, SerializeSemaphorePublishesBeforeTheNextBatchStarts) {
    CountingListener listener;
    deltas.addListener(&listener);
    LSymbol* symbol = new LSymbol();
    antlr_improved::RefCount<LSymbol> owned(symbol);
    symbol->name = String("s");

    ASSERT_TRUE(lock.serializeSemaphore.lock());
    // -1 stands for a second batch that never got the lock, which keeps that failure apart from a
    // count of 0.
    std::atomic<int> seenBySecond{-1};
    // Started while this thread holds the serialize lock, so it gets in only after the unlock
    // below. Reading 1 there shows that the change was published before the lock was passed on.
    std::thread second([&] {
        if (lock.serializeSemaphore.lock(kTestLimitMs)) {
            seenBySecond = listener.published.load();
            lock.serializeSemaphore.unlock();
        }
    });
    {
        platform::SingleLock writing(lock.writeMutex, true);
        deltas.recordAdded(symbol);
    }
    EXPECT_EQ(listener.published.load(), 0);
    ASSERT_TRUE(lock.serializeSemaphore.unlock());
    second.join();
    EXPECT_EQ(seenBySecond.load(), 1);
    EXPECT_EQ(listener.published.load(), 1) << "the second batch recorded nothing";
    deltas.removeListener(&listener);
}

TEST_F(LockTest, SerializeSemaphoreRefusesReentryAndAcceptsHandOver) {
    ASSERT_TRUE(lock.serializeSemaphore.lock());
    EXPECT_FALSE(lock.serializeSemaphore.lock(0)) << "a holder asking again must not wait for ever";
    EXPECT_TRUE(lock.serializeSemaphore.held);

    // Handed to a loader thread, which finishes the batch.
    EXPECT_TRUE(onOtherThread([&] {
        // Makes this thread the holder, so the unlock that follows is its own and the first thread
        // has nothing left to release.
        lock.serializeSemaphore.adoptByCurrentThread();
        return lock.serializeSemaphore.unlock();
    }));
    EXPECT_FALSE(lock.serializeSemaphore.held);
    ASSERT_TRUE(lock.serializeSemaphore.lock(0));
    EXPECT_TRUE(lock.serializeSemaphore.unlock());
    EXPECT_FALSE(lock.serializeSemaphore.unlock()) << "nothing left to release";
}

TEST_F(LockTest, UiThreadPumpsBetweenSlices) {
    platform::ManualResetEvent release;
    testsupport::HoldingThread holder(lock.writeMutex, release);
    {
        UiThreadScope ui;
        EXPECT_FALSE(lock.writeMutex.lock(700));
        EXPECT_EQ(ui.pumps.load(), 4) << "slices of 200, 200, 200 and 100 ms, the pump after each";
    }
    {
        // An endless wait goes on slicing until the holder lets go (here: after the third pump).
        UiThreadScope ui([&] { release.set(); });
        ASSERT_TRUE(lock.writeMutex.lock());
        // Only the hook sets release, so the lock cannot be won without at least one pump. The
        // exact count depends on how soon the holder wakes, hence the lower bound.
        EXPECT_GE(ui.pumps.load(), 1);
        EXPECT_TRUE(lock.writeMutex.unlock());
    }
}

TEST_F(LockTest, WritersAndTheUiThreadTakeTurns) {
    constexpr int kRounds = 200;
    std::atomic<int> inside{0};
    std::atomic<bool> overlap{false};
    int counter = 0; // guarded by the write lock only
    auto work = [&] {
        // fetch_add returns the count from before, so anything but 0 means another thread is
        // inside the guarded stretch at the same time.
        if (inside.fetch_add(1) != 0)
            overlap = true;
        ++counter;
        inside.fetch_sub(1);
    };
    auto writer = [&] {
        for (int i = 0; i < kRounds; ++i) {
            // Writers take the serialize lock before the write lock, as the lock order demands.
            // Giving up at the limit leaves counter short, so a hang here shows as a failed total
            // instead of a stuck test.
            if (!lock.serializeSemaphore.lock(kTestLimitMs))
                return;
            {
                platform::SingleLock writing(lock.writeMutex, true);
                work();
            }
            lock.serializeSemaphore.unlock();
        }
    };
    std::thread first(writer);
    std::thread second(writer);
    {
        UiThreadScope ui;
        for (int i = 0; i < kRounds; ++i) {
            platform::SingleLock writing(lock.writeMutex, true);
            ASSERT_TRUE(writing.isLocked());
            work();
        }
    }
    first.join();
    second.join();
    EXPECT_FALSE(overlap.load());
    // Three threads of 200 rounds make 600; an increment lost to a race would leave less.
    EXPECT_EQ(counter, 3 * kRounds);
}

TEST_F(LockTest, AbortMakesEveryWaitFail) {
    {
        platform::ManualResetEvent release;
        testsupport::HoldingThread holder(lock.writeMutex, release);
        std::atomic<int> waiterResult{-1};
        std::thread waiter([&] { waiterResult = lock.writeMutex.lock() ? 1 : 0; });
        std::atomic<int> uiResult{-1};
        std::thread uiWaiter([&] {
            UiThreadScope ui;
            // Whether shutdown comes before or after the first lock, the result is 0: a serialize
            // lock won in time still leaves the wait for the held write lock to fail.
            uiResult = lock.serializeSemaphore.lock() && lock.writeMutex.lock() ? 1 : 0;
        });

        EXPECT_FALSE(lock.shutdown(50)) << "the holder still holds the write lock";
        waiter.join();
        uiWaiter.join();
        EXPECT_EQ(waiterResult.load(), 0);
        EXPECT_EQ(uiResult.load(), 0);
    }
    EXPECT_FALSE(lock.writeMutex.lock(0));
    EXPECT_FALSE(lock.serializeSemaphore.lock());
    EXPECT_FALSE(lock.readSemaphore.lock());
    EXPECT_FALSE(lock.shutdown(0)) << "shut-down runs once";
}

TEST_F(LockTest, SharedHoldersKeepWritersOut) {
    ASSERT_TRUE(lock.readSemaphore.lock());
    EXPECT_TRUE(onOtherThread([&] { return lock.readSemaphore.lock(0); }));
    EXPECT_FALSE(onOtherThread([&] { return lock.writeMutex.lock(0); }));
    EXPECT_TRUE(lock.readSemaphore.unlock());
    // Two shares were taken and one given back, so one is left and a writer is still refused.
    EXPECT_FALSE(onOtherThread([&] { return lock.writeMutex.lock(0); }));
    EXPECT_TRUE(onOtherThread([&] { return lock.readSemaphore.unlock(); }))
        << "the last holder may be another thread";
    EXPECT_TRUE(onOtherThread([&] { return lock.writeMutex.lock(0) && lock.writeMutex.unlock(); }));
}

#ifndef NDEBUG
// A debug build stops at the first breach of the lock order, naming it, before anything can hang.
TEST_F(LockTest, BreachesOfTheLockOrderStopADebugBuild) {
    // The threadsafe style starts the test program anew for each death test instead of only
    // forking, so the child does not inherit locks left held by the parent's other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    platform::LeafMutex leaf("the test's leaf");
    platform::LeafMutex other("another leaf");
    struct Case {
        const char* name;
        std::function<void()> breach;
        // Pattern looked for in the dying process's error output; a death with other words fails
        // the case.
        const char* told;
    };
    const Case cases[] = {
        {"a leaf inside a leaf",
         [&] {
             std::lock_guard<platform::LeafMutex> outer(leaf);
             std::lock_guard<platform::LeafMutex> inner(other);
         },
         "another leaf taken while the test's leaf is held"},
        {"a change set freed under a leaf",
         [&] {
             antlr_improved::RefCount<Delta> set(new Delta());
             std::lock_guard<platform::LeafMutex> held(leaf);
             // Dropped by hand while held is alive: at the end of the scope the leaf would be
             // released first, and the set freed without a breach.
             set.reset();
         },
         "a change set freed while the test's leaf is held"},
        {"a wait under a leaf",
         [&] {
             std::lock_guard<platform::LeafMutex> held(leaf);
             // Even a try with limit 0 is a breach here, unlike the try for the serialize lock
             // under the write lock further down.
             lock.writeMutex.lock(0);
         },
         "a wait for a lock while the test's leaf is held"},
        {"the serialize lock asked for under the write lock",
         [&] {
             platform::SingleLock writing(lock.writeMutex, true);
             lock.serializeSemaphore.lock(50);
         },
         "the serialize lock requested while the write lock is held"},
    };
    for (const Case& c : cases)
        EXPECT_DEATH(c.breach(), c.told) << c.name;
    // In order, nothing is told: the serialize lock first, then the write lock and a leaf; a try for
    // the serialize lock under the write lock waits for nothing.
    ASSERT_TRUE(lock.serializeSemaphore.lock());
    {
        platform::SingleLock writing(lock.writeMutex, true);
        std::lock_guard<platform::LeafMutex> held(leaf);
    }
    EXPECT_TRUE(lock.serializeSemaphore.unlock());
    {
        platform::SingleLock writing(lock.writeMutex, true);
        ASSERT_TRUE(lock.serializeSemaphore.lock(0));
        EXPECT_TRUE(lock.serializeSemaphore.unlock());
    }
}
#endif

} // namespace

} // namespace talvor
