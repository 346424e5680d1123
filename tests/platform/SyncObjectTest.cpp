/*
 * Checks the lockable objects that share the SyncObject interface, and the SingleLock guard that
 * works on them. The semaphore belongs to no thread, the recursive mutex belongs to the thread
 * that locked it, and the event stays open to all until it is reset. Tests that need a second
 * thread start one with std::async or HoldingThread and use short waits to show that an object is
 * blocked. The last two tests run all three kinds through the base interface to show that an abort
 * ends or refuses a wait.
 */
#include "platform/ManualResetEvent.h"
#include "platform/RecursiveTimedMutex.h"
#include "platform/Semaphore.h"
#include "platform/SingleLock.h"

#include "support/HoldingThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace talvor {

namespace {

using platform::ManualResetEvent;
using platform::RecursiveTimedMutex;
using platform::Semaphore;
using platform::SingleLock;
using platform::SyncObject;

// Long enough never to run out in a passing test; only a hang would reach it.
constexpr std::uint32_t kGenerousMs = 10000;

TEST(SemaphoreTest, AnotherThreadReleasesWhatOneAcquired) {
    Semaphore semaphore(1, 1);
    ASSERT_TRUE(semaphore.lock(0));

    // Tells that the waiter's thread is running, though perhaps not yet inside lock. Either order
    // works, because a release that comes early is kept in the count.
    std::promise<void> waiting;
    auto waiter = std::async(std::launch::async, [&] {
        waiting.set_value();
        return semaphore.lock(kGenerousMs);
    });
    waiting.get_future().wait();
    // Released neither by the acquirer nor by the waiter: it belongs to no thread.
    auto releaser = std::async(std::launch::async, [&] { return semaphore.unlock(); });
    EXPECT_TRUE(releaser.get());
    EXPECT_TRUE(waiter.get());
    // The released unit went straight to the waiter, so nothing is left over.
    EXPECT_EQ(semaphore.available(), 0u);
    EXPECT_TRUE(semaphore.unlock());
}

TEST(SemaphoreTest, CountsWithinItsMaximum) {
    struct Case {
        std::uint32_t initial, maximum, expectedAvailable;
    };
    // An initial count above the maximum is cut down, as 5 of 2 gives 2. A maximum of 0 is raised
    // to 1, so 0/0 starts empty but can be released once.
    for (const Case& c : std::vector<Case>{{1, 1, 1}, {0, 1, 0}, {5, 2, 2}, {0, 0, 0}, {3, 7, 3}}) {
        Semaphore semaphore(c.initial, c.maximum);
        const std::string label = std::to_string(c.initial) + "/" + std::to_string(c.maximum);
        EXPECT_EQ(semaphore.available(), c.expectedAvailable) << label;
        // Empties the semaphore first, so that the releases below start from zero and can be
        // counted up to the maximum.
        for (std::uint32_t i = 0; i < c.expectedAvailable; ++i)
            EXPECT_TRUE(semaphore.lock(0)) << label;
        EXPECT_FALSE(semaphore.lock(0)) << label;
        EXPECT_FALSE(semaphore.lock(20)) << label;
        const std::uint32_t maximum = std::max<std::uint32_t>(c.maximum, 1);
        for (std::uint32_t i = 0; i < maximum; ++i)
            EXPECT_TRUE(semaphore.unlock()) << label;
        // Releasing past the maximum fails and changes nothing.
        EXPECT_FALSE(semaphore.unlock()) << label;
        EXPECT_EQ(semaphore.available(), maximum) << label;
    }
}

TEST(RecursiveTimedMutexTest, OwnerMayLockAgainOthersWaitForTheLastUnlock) {
    RecursiveTimedMutex mutex;
    ASSERT_TRUE(mutex.lock());
    ASSERT_TRUE(mutex.lock(0));
    EXPECT_TRUE(mutex.isHeldByCurrentThread());

    // Has to use another thread, because the owner would simply get the mutex again. The same
    // thread also gives it back, since only the holder may unlock.
    auto tryFromOtherThread = [&] {
        return std::async(std::launch::async,
                          [&] {
                              const bool got = mutex.lock(20);
                              if (got)
                                  mutex.unlock();
                              return got;
                          })
            .get();
    };
    EXPECT_FALSE(tryFromOtherThread());
    // Two locks were taken, so after one unlock the mutex is still held and others keep failing.
    ASSERT_TRUE(mutex.unlock());
    EXPECT_FALSE(tryFromOtherThread());
    ASSERT_TRUE(mutex.unlock());
    EXPECT_FALSE(mutex.isHeldByCurrentThread());
    EXPECT_TRUE(tryFromOtherThread());
}

TEST(RecursiveTimedMutexTest, UnlockByANonHolderFailsAndChangesNothing) {
    RecursiveTimedMutex mutex;
    EXPECT_FALSE(mutex.unlock());

    ASSERT_TRUE(mutex.lock());
    // Held by this thread, so the other thread's unlock must fail without lowering the count.
    EXPECT_FALSE(std::async(std::launch::async, [&] { return mutex.unlock(); }).get());
    EXPECT_TRUE(mutex.isHeldByCurrentThread());
    EXPECT_TRUE(mutex.unlock());
    EXPECT_FALSE(mutex.unlock());
}

TEST(RecursiveTimedMutexTest, WaiterGetsTheMutexOnceReleased) {
    RecursiveTimedMutex mutex;
    ManualResetEvent release;
    // From here the mutex belongs to another thread until the event is set, so the short wait
    // below fails and the long one succeeds.
    testsupport::HoldingThread holder(mutex, release);
    EXPECT_FALSE(mutex.lock(20));
    release.set();
    EXPECT_TRUE(mutex.lock(kGenerousMs));
    EXPECT_TRUE(mutex.unlock());
}

// Long jobs let go of a lock only when somebody waits for it.
TEST(RecursiveTimedMutexTest, KnowsWhetherAnotherThreadWaitsForIt) {
    RecursiveTimedMutex mutex;
    ASSERT_TRUE(mutex.lock());
    ASSERT_TRUE(mutex.lock());
    EXPECT_FALSE(mutex.hasWaiters()) << "the holder taking it again does not wait";
    // Locks and unlocks in one expression, because the thread that gets the mutex must also be the
    // one to release it.
    auto waiter = std::async(std::launch::async, [&] { return mutex.lock(kGenerousMs) && mutex.unlock(); });
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kGenerousMs);
    // A started thread is not yet a waiting one, so the test polls until the mutex itself reports
    // a waiter or the time runs out.
    while (!mutex.hasWaiters() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::yield();
    EXPECT_TRUE(mutex.hasWaiters());
    EXPECT_TRUE(mutex.unlock());
    EXPECT_TRUE(mutex.hasWaiters()) << "still held once";
    EXPECT_TRUE(mutex.unlock());
    EXPECT_TRUE(waiter.get());
    EXPECT_FALSE(mutex.hasWaiters());
}

TEST(ManualResetEventTest, StaysSignalledForEveryWaiterUntilReset) {
    ManualResetEvent event;
    EXPECT_FALSE(event.wait(0));
    EXPECT_FALSE(event.wait(20));

    std::vector<std::future<bool>> waiters;
    // One set has to let all three through, whether they are already waiting or arrive later.
    for (int i = 0; i < 3; ++i)
        waiters.push_back(std::async(std::launch::async, [&] { return event.wait(kGenerousMs); }));
    event.set();
    for (std::future<bool>& waiter : waiters)
        EXPECT_TRUE(waiter.get());
    EXPECT_TRUE(event.wait(0));
    // For an event lock means wait: it takes nothing away, so the event is still set afterwards.
    EXPECT_TRUE(event.lock(0));
    EXPECT_TRUE(event.isSet());

    event.reset();
    EXPECT_FALSE(event.isSet());
    EXPECT_FALSE(event.lock(0));
    EXPECT_TRUE(ManualResetEvent(true).wait(0));
}

TEST(SingleLockTest, UnlocksOnlyWhatItLocked) {
    Semaphore semaphore(1, 1);
    {
        // With true the guard locks at once; without it, as below, it starts out holding nothing.
        SingleLock guard(semaphore, true);
        EXPECT_TRUE(guard.isLocked());
        EXPECT_EQ(semaphore.available(), 0u);
    }
    EXPECT_EQ(semaphore.available(), 1u);

    ASSERT_TRUE(semaphore.lock(0));
    {
        SingleLock guard(semaphore);
        // The semaphore is already taken by the test itself, so the guard gets nothing and has
        // nothing to give back.
        EXPECT_FALSE(guard.lock(0));
        EXPECT_FALSE(guard.unlock());
    }
    // The failed guard gave nothing back on its way out.
    EXPECT_EQ(semaphore.available(), 0u);
    ASSERT_TRUE(semaphore.unlock());

    {
        SingleLock guard(semaphore);
        ASSERT_TRUE(guard.lock(0));
        // Given back early, so the guard's end has nothing left to release.
        EXPECT_TRUE(guard.unlock());
        EXPECT_EQ(semaphore.available(), 1u);
    }
    EXPECT_EQ(semaphore.available(), 1u);
}

// Each kind of object, made unavailable to the test thread.
struct Blocked {
    std::string name;
    std::unique_ptr<SyncObject> object;
};

TEST(SyncObjectAbortTest, FlagSetDuringAWaitEndsItWithFailure) {
    std::vector<Blocked> objects;
    objects.push_back({"semaphore", std::make_unique<Semaphore>(0, 1)});
    objects.push_back({"event", std::make_unique<ManualResetEvent>(false)});
    objects.push_back({"mutex", std::make_unique<RecursiveTimedMutex>()});
    ManualResetEvent release;
    // The mutex has to be held by another thread, since the waiters below must not own it. It was
    // added last, hence back(). The holder is declared after the objects and the event and so is
    // destroyed before them.
    testsupport::HoldingThread holder(*objects.back().object, release);

    for (Blocked& blocked : objects) {
        std::atomic<bool> abortFlag{false};
        blocked.object->setAbortFlag(&abortFlag);
        std::promise<void> started;
        auto waiter = std::async(std::launch::async, [&] {
            started.set_value();
            // The wait has no time limit, so only the flag can end it.
            return blocked.object->lock(SyncObject::kInfinite);
        });
        started.get_future().wait();
        abortFlag.store(true);
        EXPECT_FALSE(waiter.get()) << blocked.name;
        EXPECT_TRUE(blocked.object->isAborted()) << blocked.name;
        // The flag lives only for this round, so the object must let go of its address before the
        // round ends.
        blocked.object->setAbortFlag(nullptr);
        EXPECT_FALSE(blocked.object->isAborted()) << blocked.name;
    }
}

TEST(SyncObjectAbortTest, AbortedObjectRefusesEvenWhenFree) {
    std::vector<Blocked> objects;
    objects.push_back({"semaphore", std::make_unique<Semaphore>(1, 1)});
    objects.push_back({"event", std::make_unique<ManualResetEvent>(true)});
    objects.push_back({"mutex", std::make_unique<RecursiveTimedMutex>()});
    for (Blocked& blocked : objects) {
        blocked.object->abort();
        EXPECT_FALSE(blocked.object->lock(SyncObject::kInfinite)) << blocked.name;
        // A guard that locks in its constructor cannot return a failure, so isLocked has to tell.
        SingleLock guard(*blocked.object, true);
        EXPECT_FALSE(guard.isLocked()) << blocked.name;
    }
    // What was refused was not taken.
    EXPECT_EQ(static_cast<Semaphore&>(*objects[0].object).available(), 1u);
}

} // namespace

} // namespace talvor
