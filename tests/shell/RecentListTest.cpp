/*
 * Checks a capped list, latest entry first, through adding, removing and a round trip through a
 * profile file, and the text an entry gets in a menu. An entry is a path, with an optional ";" and
 * project name behind it. Later steps build on the list and the file that earlier ones left, so
 * their order matters.
 */
#include "shell/RecentList.h"

#include "platform/ProfileStore.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace talvor {

namespace {

using namespace talvor;

TEST(RecentListTest, EntriesRoundTripThroughTheProfileLatestFirstAndCapped) {
    testsupport::TemporaryFolder folder;
    const std::string path = folder / "profile.ini";
    RecentList files("My Recent Files", "File");
    for (int i = 0; i < 20; ++i) {
        files.add("/w/F" + std::to_string(i) + ".java");
    }
    // The capacity works out as 16 (see the count at the end), so F0 to F3 have dropped out by now
    // while F5 is still listed.
    files.add("/w/F5.java"); // again: moves to the front, no duplicate
    ASSERT_EQ(files.entries().size(), RecentList::kCapacity);
    EXPECT_EQ(files.entries().front(), "/w/F5.java");
    EXPECT_EQ(files.entries()[1], "/w/F19.java");
    {
        // This store's scope ends before a second one opens the same path, so what is read below
        // has been through the file.
        platform::ProfileStore store(path);
        ASSERT_TRUE(files.write(store));
    }
    platform::ProfileStore store(path);
    EXPECT_EQ(store.getString("My Recent Files", "File1", ""), "/w/F5.java");
    RecentList again("My Recent Files", "File");
    again.read(store);
    EXPECT_EQ(again.entries(), files.entries());

    // Shrinking empties the entries behind the last, so a later read stops there.
    EXPECT_TRUE(again.remove("/w/F19.java;demo"));
    EXPECT_FALSE(again.remove("/w/none.java"));
    // An entry that names its project goes by its file alone.
    again.add("/w/Named.java;demo");
    EXPECT_TRUE(again.remove("/w/Named.java"));
    EXPECT_EQ(std::count(again.entries().begin(), again.entries().end(), "/w/Named.java;demo"), 0);
    for (std::size_t i = 0; i < 10; ++i) {
        again.remove(again.entries().back());
    }
    ASSERT_TRUE(again.write(store));
    RecentList third("My Recent Files", "File");
    third.read(store);
    EXPECT_EQ(third.entries(), again.entries());
    // 16 entries less F19 and less the ten taken off the back leave 5; Named came and went in
    // between.
    EXPECT_EQ(third.entries().size(), 5u);
}

TEST(RecentListTest, MenuTextShowsTheFileNameAndAProjectTail) {
    EXPECT_EQ(RecentList::menuText("/w/src/A.java"), "A.java");
    EXPECT_EQ(RecentList::menuText("/w/src/A.java;demo"), "A.java [demo]");
    EXPECT_EQ(RecentList::menuText("plain"), "plain");
}

} // namespace

} // namespace talvor
