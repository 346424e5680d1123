/*
 * Drives a NavigationHistory through hooks into a small in-memory editor, so that no real files or
 * windows are needed. A jump records the place being left, and Back and Forward then open recorded
 * places through the hooks, which move the active location in turn. While the user is at a live
 * place there is no current index; the first Back also stores that place, so that Forward can
 * return to it. The tests cover duplicates, loose files, missing files, the drop-down captions and
 * the capacity limit.
 */
#include "shell/NavigationHistory.h"

#include <gtest/gtest.h>

#include <set>

namespace talvor {
namespace {

using Location = NavigationHistory::Location;

// An editor world: the active location follows every open, files can vanish, reports are kept.
struct World {
    // Both the hooks and the tests write this: it stands for the caret's place, and an empty value
    // means that no editor is active.
    std::optional<Location> active;
    // Only navigation asks about existence here. A place can be recorded without being in this
    // set, as "/w/a.java" is in the first test.
    std::set<std::string> files{"/w/A.java", "/w/B.java", "/w/C.java", "/w/D.java"};
    std::set<std::string> loose{"/tmp/Loose.java"};
    // Holds only what the history itself opened; jump() sets the active location directly and adds
    // nothing here.
    std::vector<Location> opened;
    std::vector<std::string> reports;

    // The hooks capture this World's address, so a copied or moved World would still have hooks
    // acting on the old one.
    NavigationHistory history{NavigationHistory::Hooks{
        [this]() -> std::optional<Location> {
            // A loose file counts as no place at all, so addNavigationEntry(-1) finds nothing to
            // record while one is active.
            if (active && loose.count(active->path) == 0)
                return active;
            return std::nullopt;
        },
        [this](const std::string& path) { return loose.count(path) == 0; },
        [this](const std::string& path) { return files.count(path) != 0; },
        [this](const Location& location) {
            opened.push_back(location);
            // Without this the history would read a stale place as the current one on its next
            // step.
            active = location;
            return true;
        },
        [this](const std::string& path) { reports.push_back(path); },
    }};

    // The user at a place jumps elsewhere (go to definition): the place left is recorded.
    void jump(const Location& from, const Location& to) {
        active = from;
        // Has to run while the active location is still the place left. The -1 takes the line from
        // that location, and the target is not recorded until it is left in turn.
        history.addNavigationEntry(-1);
        active = to;
    }
};

TEST(NavigationHistoryTest, RecordsOnePlaceOnceAndNeverALooseFile) {
    World world;
    world.jump({"/w/A.java", 4}, {"/w/B.java", 0});
    // The same place left twice in a row must give one record, not two.
    world.jump({"/w/A.java", 4}, {"/w/B.java", 0});
    world.active = Location{"/tmp/Loose.java", 3};
    world.history.addNavigationEntry(-1);
    world.history.addNavigationEntry("/tmp/Loose.java", 3);
    // An explicit line wins over the caret; case matters in paths.
    world.active = Location{"/w/A.java", 9};
    world.history.addNavigationEntry(2);
    world.history.addNavigationEntry("/w/a.java", 2);
    EXPECT_EQ(world.history.records(),
              (std::vector<Location>{{"/w/A.java", 4}, {"/w/A.java", 2}, {"/w/a.java", 2}}));
    EXPECT_FALSE(world.history.currentIndex());
}

TEST(NavigationHistoryTest, BackFromLiveThenForwardReturnsToThePlaceLeft) {
    World world;
    world.jump({"/w/A.java", 4}, {"/w/B.java", 7});
    ASSERT_TRUE(world.history.canGoBack());
    EXPECT_FALSE(world.history.canGoForward());

    EXPECT_TRUE(world.history.navigateBack(1, false));
    EXPECT_EQ(world.active, (Location{"/w/A.java", 4}));
    EXPECT_TRUE(world.history.canGoForward());
    EXPECT_FALSE(world.history.canGoBack());

    EXPECT_TRUE(world.history.navigateForward(1, false));
    EXPECT_EQ(world.active, (Location{"/w/B.java", 7}));
    EXPECT_FALSE(world.history.canGoForward());
    // Past either end nothing happens.
    EXPECT_TRUE(world.history.navigateForward(1, false));
    // Five steps back are more than the list holds. The move is not shortened to the oldest
    // record; it does nothing and still returns true, so only the two earlier opens count.
    EXPECT_TRUE(world.history.navigateBack(5, false));
    EXPECT_EQ(world.opened.size(), 2u);
}

TEST(NavigationHistoryTest, ANewJumpFromAnOlderPlaceDropsTheNewerRecords) {
    World world;
    world.jump({"/w/A.java", 1}, {"/w/B.java", 2});
    world.jump({"/w/B.java", 2}, {"/w/C.java", 3});
    world.jump({"/w/C.java", 3}, {"/w/D.java", 4});
    // The records are A 1, B 2 and C 3, with the live place D 4 stored behind them, so two steps
    // back from D reach B.
    ASSERT_TRUE(world.history.navigateBack(2, false));
    EXPECT_EQ(world.active, (Location{"/w/B.java", 2}));
    ASSERT_TRUE(world.history.canGoForward());

    // Leaving B again cuts off C and D but does not add B a second time, since it is already the
    // record at the current position.
    world.jump({"/w/B.java", 2}, {"/w/D.java", 40});
    EXPECT_FALSE(world.history.canGoForward());
    EXPECT_EQ(world.history.records(), (std::vector<Location>{{"/w/A.java", 1}, {"/w/B.java", 2}}));
    EXPECT_TRUE(world.history.forwardCaptions().empty());
}

TEST(NavigationHistoryTest, AMissingFileIsReportedOrDroppedSilently) {
    struct Case {
        bool report;
        std::vector<std::string> reports;
        Location endsAt;
    };
    const Case cases[] = {
        // A drop-down entry tells the user; the caller stays where it was.
        {true, {"/w/B.java"}, {"/w/D.java", 4}},
        // The Back button removes the record and shows the current place again.
        {false, {}, {"/w/D.java", 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        World world;
        world.jump({"/w/A.java", 1}, {"/w/B.java", 2});
        world.jump({"/w/B.java", 2}, {"/w/D.java", 4});
        world.files.erase("/w/B.java");
        // False tells that the move failed. In both modes the dead record goes, so the next Back
        // reaches A.java instead of failing on B.java again.
        EXPECT_FALSE(world.history.navigateBack(1, c.report));
        EXPECT_EQ(world.reports, c.reports);
        EXPECT_EQ(world.active, c.endsAt);
        for (const Location& record : world.history.records())
            EXPECT_NE(record.path, "/w/B.java");
        // The older record is still reachable.
        EXPECT_TRUE(world.history.navigateBack(1, false));
        EXPECT_EQ(world.active, (Location{"/w/A.java", 1}));
    }
}

TEST(NavigationHistoryTest, DropDownsListTheTenNearestNewestFirst) {
    World world;
    for (int line = 0; line < 15; ++line)
        world.history.addNavigationEntry("/w/A.java", line);
    // A live place outside A.java shows up later as a forward entry of its own, "B.java:100".
    world.active = Location{"/w/B.java", 99};
    const std::vector<std::string> back = world.history.backCaptions();
    ASSERT_EQ(back.size(), NavigationHistory::kDropDownEntries);
    EXPECT_EQ(back.front(), "A.java:15");
    EXPECT_EQ(back.back(), "A.java:6");
    EXPECT_TRUE(world.history.forwardCaptions().empty());

    // Entry k of the back list goes k + 1 steps: the third entry is line 13 (caption 13).
    ASSERT_TRUE(world.history.navigateBack(3, true));
    EXPECT_EQ(world.active, (Location{"/w/A.java", 12}));
    const std::vector<std::string> forward = world.history.forwardCaptions();
    // The forward list also starts with the nearest entry, so here it runs from older to newer,
    // ending at the place Back was first used from.
    EXPECT_EQ(forward, (std::vector<std::string>{"A.java:14", "A.java:15", "B.java:100"}));
    EXPECT_EQ(world.history.backCaptions().front(), "A.java:12");
}

TEST(NavigationHistoryTest, KeepsTheNewestHundredAndClears) {
    World world;
    for (int line = 0; line < 130; ++line)
        world.history.addNavigationEntry("/w/C.java", line);
    ASSERT_EQ(world.history.records().size(), NavigationHistory::kCapacity);
    EXPECT_EQ(world.history.records().front().line, 30);
    // Back from live at capacity still lands on the newest record before the place left.
    world.active = Location{"/w/D.java", 0};
    ASSERT_TRUE(world.history.navigateBack(1, false));
    EXPECT_EQ(world.active, (Location{"/w/C.java", 129}));
    EXPECT_EQ(world.history.records().size(), NavigationHistory::kCapacity);
    world.history.clear();
    EXPECT_TRUE(world.history.records().empty());
    EXPECT_FALSE(world.history.canGoBack());
    // Having nowhere to go counts as success, unlike a missing file, which returns false.
    EXPECT_TRUE(world.history.navigateBack(1, true));
}

} // namespace
} // namespace talvor
