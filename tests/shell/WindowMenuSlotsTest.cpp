/*
 * Checks that document titles become numbered captions in ten fixed menu slots, and that a slot's
 * command id leads back to its document's index.
 */
#include "shell/WindowMenuSlots.h"

#include <gtest/gtest.h>

namespace talvor {
namespace {

TEST(WindowMenuSlotsTest, TheFirstTenDocumentsFillTheSlots) {
    std::vector<std::string> titles;
    for (int i = 1; i <= 12; ++i)
        titles.push_back("Doc" + std::to_string(i) + ".java");
    const auto slots = WindowMenuSlots::fill(titles);
    ASSERT_EQ(slots.size(), 10u);
    EXPECT_EQ(slots.front().caption, "1 Doc1.java");
    EXPECT_EQ(slots.back().caption, "10 Doc10.java");
    EXPECT_EQ(slots.back().commandId, 32870);

    const auto two = WindowMenuSlots::fill({"A.java", "B.java"});
    EXPECT_TRUE(two[1].shown);
    EXPECT_FALSE(two[2].shown);
    // The last slot, index 9, has id 32870, so 32862 is index 1. The ids just outside the range
    // give no index.
    EXPECT_EQ(WindowMenuSlots::documentIndex(32862), 1u);
    EXPECT_FALSE(WindowMenuSlots::documentIndex(32871));
    EXPECT_FALSE(WindowMenuSlots::documentIndex(32860));
}

} // namespace
} // namespace talvor
