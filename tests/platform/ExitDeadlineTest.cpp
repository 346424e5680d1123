#include "platform/ExitDeadline.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace talvor::platform {
namespace {

using namespace std::chrono_literals;

TEST(ExitDeadlineTest, RunsOnceAtTheDeadlineUnlessCancelled) {
    std::atomic<int> runs{0};
    {
        ExitDeadline deadline([&] { ++runs; });
        EXPECT_FALSE(deadline.armed());
        // Moved later, then cancelled: it never runs.
        deadline.arm(ExitDeadline::Clock::now() + 50ms);
        deadline.arm(ExitDeadline::Clock::now() + 10min);
        std::this_thread::sleep_for(150ms);
        EXPECT_EQ(runs.load(), 0);
        deadline.cancel();
        EXPECT_FALSE(deadline.armed());

        // Armed again, it runs on its own thread, once.
        deadline.arm(ExitDeadline::Clock::now() + 20ms);
        for (int i = 0; i < 500 && runs.load() == 0; ++i)
            std::this_thread::sleep_for(10ms);
        EXPECT_EQ(runs.load(), 1);
        std::this_thread::sleep_for(50ms);
        EXPECT_EQ(runs.load(), 1);
        EXPECT_FALSE(deadline.armed());

        // Armed far ahead when it goes: the destructor neither waits for it nor runs it.
        deadline.arm(ExitDeadline::Clock::now() + 10min);
    }
    EXPECT_EQ(runs.load(), 1);
}

// An end that keeps going moves its deadline a step at a time, never past the cap; one that stops
// going is ended a step after its last progress.
TEST(ExitDeadlineTest, ProgressMovesTheDeadlineByAStepUpToTheCap) {
    std::atomic<int> runs{0};
    ExitDeadline deadline([&] { ++runs; });
    deadline.progressed(10min, ExitDeadline::Clock::now() + 10min); // unarmed: nothing
    EXPECT_FALSE(deadline.armed());

    const auto start = ExitDeadline::Clock::now();
    deadline.arm(start + 150ms);
    for (int i = 0; i < 4; ++i) { // each step within its 150 ms: 400 ms in all, well past the first
        std::this_thread::sleep_for(100ms);
        deadline.progressed(150ms, start + 10min);
    }
    EXPECT_EQ(runs.load(), 0);
    EXPECT_TRUE(deadline.armed());
    for (int i = 0; i < 500 && runs.load() == 0; ++i) // no more progress: it runs
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(runs.load(), 1);

    // The cap holds however often the end moves on.
    const auto capped = ExitDeadline::Clock::now();
    deadline.arm(capped + 100ms);
    for (int i = 0; i < 100 && runs.load() == 1; ++i) {
        deadline.progressed(10min, capped + 300ms);
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(runs.load(), 2);
    EXPECT_LT(ExitDeadline::Clock::now() - capped, 800ms);
}

} // namespace
} // namespace talvor::platform
