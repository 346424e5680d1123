#include "symbols/CodeUnit.h"
#include "platform/SingleLock.h"
#include "symbols/FieldInfo.h"
#include "symbols/JavaModifiers.h"
#include "symbols/SymbolsLockState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace talvor {

namespace {

// A unit whose last reference goes on another thread while this one holds the write lock: it waits
// for the lock, unless that thread declared its drops unpublished (a class-file reader's own reads).
TEST(CodeUnitTest, LastReferenceWaitsForTheWriteLockUnlessTheDropsAreUnpublished) {
    for (const bool unpublished : {false, true}) {
        SCOPED_TRACE(unpublished ? "unpublished" : "published");
        SymbolsLockState& lockState = SymbolsLockState::global();
        std::atomic<bool> dropped{false};
        std::thread dropper;
        {
            platform::SingleLock writing(lockState.writeMutex, true);
            ASSERT_TRUE(writing.isLocked());
            dropper = std::thread([&] {
                CodeUnit::SymbolRef unit(new FieldInfo(String("value"), JavaModifiers(), TypeSpec()));
                if (unpublished) {
                    const CodeUnit::UnpublishedDrops fresh;
                    unit.reset();
                } else {
                    unit.reset();
                }
                dropped.store(true);
            });
            // Either the drop is done or the dropper waits for the lock; a deadline only guards the test.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (!dropped.load() && !lockState.hasWaiters() && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            EXPECT_EQ(dropped.load(), unpublished);
            EXPECT_EQ(lockState.hasWaiters(), !unpublished);
        }
        dropper.join();
        EXPECT_TRUE(dropped.load());
    }
}

} // namespace

} // namespace talvor
