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

} // namespace
} // namespace talvor::platform
