/*
 * Runs an AutoSaveScheduler against a clock set by hand and counts the saves it asks for, so
 * intervals of hours take no real time. Each call of Ticks::at moves the clock and then ticks
 * once; the scheduler answers through two callbacks that raise the counters. Times go forward
 * within a test, because a save starts the next interval.
 */
#include "shell/AutoSaveScheduler.h"

#include "project/settings/CGlobalSetting.h"

#include <gtest/gtest.h>

#include <chrono>

namespace talvor {
namespace {

using Clock = AutoSaveScheduler::Clock;
using std::chrono::seconds;

struct Ticks {
    explicit Ticks(int documentIndex, int workspaceIndex = 15) {
        settings.saveDocumentInterval = documentIndex;
        settings.saveWorkspaceInterval = workspaceIndex;
    }
    void at(seconds since, bool workspaceHasFile = true) {
        now = Clock::time_point() + since;
        scheduler.tick(workspaceHasFile, {[this] { ++workspaceSaves; }, [this] { ++documentSaves; }});
    }
    CGlobalSetting settings;
    Clock::time_point now{};
    // The indexes are assigned in the constructor body, after this scheduler exists, so it has to
    // read the settings at tick time and not keep a copy from its construction.
    AutoSaveScheduler scheduler{settings, [this] { return now; }};
    int workspaceSaves = 0;
    int documentSaves = 0;
};

TEST(AutoSaveSchedulerTest, SavesStrictlyAfterTheIntervalAndNeverForIndexFifteenOrBelowZero) {
    struct Case {
        int index;
        seconds notYet;
        seconds due;
    };
    const Case cases[] = {{0, seconds(60), seconds(61)},
                          {3, seconds(300), seconds(301)},
                          {14, seconds(5 * 3600), seconds(5 * 3600 + 1)}};
    for (const Case& c : cases) {
        Ticks ticks(c.index);
        ticks.at(c.notYet);
        EXPECT_EQ(ticks.documentSaves, 0) << c.index;
        ticks.at(c.due);
        EXPECT_EQ(ticks.documentSaves, 1) << c.index;
        // The next interval counts from that save.
        ticks.at(c.due + c.notYet);
        EXPECT_EQ(ticks.documentSaves, 1) << c.index;
        ticks.at(c.due + c.due);
        EXPECT_EQ(ticks.documentSaves, 2) << c.index;
        EXPECT_EQ(ticks.workspaceSaves, 0) << c.index;
    }
    for (const int never : {15, -1, 99}) {
        Ticks ticks(never, never);
        ticks.at(seconds(100 * 3600));
        EXPECT_EQ(ticks.documentSaves + ticks.workspaceSaves, 0) << never;
    }
}

TEST(AutoSaveSchedulerTest, TheWorkspaceAndDocumentsKeepTheirOwnTimesAndAnUntitledWorkspaceNeverSaves) {
    Ticks ticks(1, 0); // documents every 2 minutes, the workspace every minute
    ticks.at(seconds(61), false);
    EXPECT_EQ(ticks.workspaceSaves, 0);
    // The refused tick at 61 did not restart the interval: 62 seconds since the start is still
    // more than 60, so the save comes at once.
    ticks.at(seconds(62));
    EXPECT_EQ(ticks.workspaceSaves, 1);
    EXPECT_EQ(ticks.documentSaves, 0);
    ticks.at(seconds(121));
    EXPECT_EQ(ticks.documentSaves, 1);
    EXPECT_EQ(ticks.workspaceSaves, 1);
    // The workspace saved at 62, so 121 was 59 seconds later and too early, while 123 is 61
    // seconds later.
    ticks.at(seconds(123));
    EXPECT_EQ(ticks.workspaceSaves, 2);
    // A long pause gives one save each, not one per missed interval.
    ticks.at(seconds(3600));
    EXPECT_EQ(ticks.workspaceSaves, 3);
    EXPECT_EQ(ticks.documentSaves, 2);
}

} // namespace
} // namespace talvor
