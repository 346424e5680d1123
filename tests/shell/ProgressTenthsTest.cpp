/*
 * Drives a progress object through runs of (done, total, message) calls and checks which of them
 * yield a step for the bar. A call that would leave the bar where it stands returns an empty
 * optional, so a caller touches the bar only when a step comes back. State carries over from call
 * to call, so the order of the calls in a test matters.
 */
#include "shell/ProgressTenths.h"

#include <gtest/gtest.h>

namespace talvor {
namespace {

TEST(ProgressTenthsTest, EachTenthIsSetOnceAndCompletionShowsTheNextMessage) {
    ProgressTenths progress;
    EXPECT_FALSE(progress.update(3, 0, 1));
    EXPECT_FALSE(progress.update(0, 10, 1));

    std::optional<ProgressTenths::Step> half = progress.update(5, 10, 1);
    ASSERT_TRUE(half);
    EXPECT_TRUE(half->createBar);
    EXPECT_EQ(half->position, 5);
    EXPECT_EQ(half->messageId, 1);
    EXPECT_FALSE(half->removeBar);

    // 1,000 steps of a large total move the bar at most ten times.
    int moves = 0;
    // Tenths round down: 99 of 1000 is still tenth 0, 100 begins tenth 1 and 999 stays in tenth 9.
    for (long long done = 0; done <= 999; ++done)
        if (const auto step = progress.update(done, 1000, 3)) {
            ++moves;
            EXPECT_FALSE(step->createBar);
            EXPECT_FALSE(step->removeBar);
        }
    EXPECT_EQ(moves, 10); // 0 .. 9, the first moving back from 5 to 0

    const std::optional<ProgressTenths::Step> done = progress.update(1000, 1000, 3);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->position, 10);
    EXPECT_TRUE(done->removeBar);
    // Message 3 went in, and completion reports 3 + 1 = 4.
    EXPECT_EQ(done->messageId, 4);
    EXPECT_FALSE(progress.barShown());
    // A new run makes a new bar.
    const std::optional<ProgressTenths::Step> again = progress.update(2, 10, 1);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->createBar);
}

TEST(ProgressTenthsTest, ABarWithoutMessageEndsWithoutOne) {
    ProgressTenths progress;
    ASSERT_TRUE(progress.update(1, 10, -1));
    const std::optional<ProgressTenths::Step> done = progress.update(10, 10, -1);
    ASSERT_TRUE(done);
    EXPECT_TRUE(done->removeBar);
    // Adding 1 to -1 would give 0, so a negative id must stay negative at completion.
    EXPECT_LT(done->messageId, 0) << "no status text (message 0 does not exist)";
}

} // namespace
} // namespace talvor
