/*
 * Feeds a phase recorder made-up clock times and checks how it turns a row of end times into
 * durations. A phase's length is its end less the end before it, with the start time as the first
 * base, so the order of the endAt calls matters.
 */
#include "shell/StartPhases.h"

#include <gtest/gtest.h>

namespace talvor {
namespace {

using namespace std::chrono_literals;

TEST(StartPhasesTest, EachPhaseLastsFromTheEndOfTheOneBefore) {
    const StartPhases::Clock::time_point start{};
    StartPhases phases(start);
    phases.endAt("toolkit", start + 40ms);
    phases.endAt("settings", start + 55ms);
    // A clock read before the last end: the phase lasted nothing, the order stays.
    phases.endAt("first paint", start + 50ms);
    // The early end before this one was held at 55, so this phase lasts 90 - 55 = 35 ms, not 90 -
    // 50 = 40.
    phases.endAt("first idle", start + 90ms);
    ASSERT_EQ(phases.phases().size(), 4u);
    const struct {
        const char* name;
        double ms;
        double endMs;
    } expected[] = {
        {"toolkit", 40, 40}, {"settings", 15, 55}, {"first paint", 0, 55}, {"first idle", 35, 90}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(phases.phases()[i].name, expected[i].name);
        EXPECT_DOUBLE_EQ(phases.phases()[i].ms, expected[i].ms) << expected[i].name;
        EXPECT_DOUBLE_EQ(phases.phases()[i].endMs, expected[i].endMs) << expected[i].name;
    }
    EXPECT_TRUE(phases.ended("first paint"));
    EXPECT_FALSE(phases.ended("pane fills"));
    const std::string report = phases.report();
    EXPECT_NE(report.find("phase toolkit"), std::string::npos) << report;
    EXPECT_NE(report.find("35.0 ms  (at     90.0 ms)"), std::string::npos) << report;
}

} // namespace
} // namespace talvor
