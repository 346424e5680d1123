/*
 * Checks the order, the capacity and the case-insensitive duplicates of the search history.
 */
#include "dialogs/FindHistory.h"

#include <gtest/gtest.h>

namespace talvor {
namespace {

TEST(FindHistoryTest, NewestFirstCaseInsensitiveOnceAndTheSeventeenthEvictsTheOldest) {
    FindHistory history;
    for (int i = 1; i <= 16; ++i)
        history.add("text" + std::to_string(i));
    // An empty text is not stored: with sixteen entries in place it would have pushed out text1.
    history.add("");
    ASSERT_EQ(history.entries().size(), FindHistory::kCapacity);
    EXPECT_EQ(history.entries().back(), "text1");

    history.add("text17");
    ASSERT_EQ(history.entries().size(), FindHistory::kCapacity);
    EXPECT_EQ(history.entries().front(), "text17");
    EXPECT_EQ(history.entries().back(), "text2");

    // Searched again in another case: one entry, spelled as searched last, back on top.
    history.add("TEXT5");
    EXPECT_EQ(history.entries().size(), FindHistory::kCapacity);
    EXPECT_EQ(history.entries().front(), "TEXT5");
    // std::count compares exactly, so this shows that the old spelling is gone.
    EXPECT_EQ(std::count(history.entries().begin(), history.entries().end(), "text5"), 0);
    EXPECT_EQ(history.entries().back(), "text2");
}

} // namespace
} // namespace talvor
