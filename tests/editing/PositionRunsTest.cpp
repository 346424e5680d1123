/*
 * Tests mergedRuns and runsWithout by tables of runs, the first turning unordered runs into
 * sorted, separate ones and the second taking cuts out of runs. A run's end is not part of it, so
 * {1, 5} and {5, 8} touch without sharing a position. The cases share no state, and a failed row
 * does not stop the rows after it.
 */
#include "editing/PositionRuns.h"

#include <gtest/gtest.h>

namespace talvor {

namespace {

// In the last row {1, 4} and {7, 12} do not meet; only {3, 8}, sorted between them, makes all
// three one run.
TEST(PositionRunsTest, MergingSortsJoinsAndDropsEmptyRuns) {
    const struct {
        const char* name;
        PositionRuns runs;
        PositionRuns merged;
    } cases[] = {
        {"none", {}, {}},
        {"only empty and reversed runs", {{4, 4}, {9, 3}}, {}},
        {"apart stay apart, in order", {{10, 12}, {1, 3}}, {{1, 3}, {10, 12}}},
        {"touching join", {{5, 8}, {1, 5}}, {{1, 8}}},
        {"overlapping join", {{1, 6}, {4, 9}}, {{1, 9}}},
        {"nested keep the outer", {{1, 10}, {3, 4}, {2, 10}}, {{1, 10}}},
        {"an empty run between two does not bridge them", {{1, 3}, {4, 4}, {5, 7}}, {{1, 3}, {5, 7}}},
        {"a chain of overlaps joins into one", {{7, 12}, {1, 4}, {3, 8}}, {{1, 12}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mergedRuns(c.runs), c.merged) << c.name;
}

// Each row gives its runs and its cuts in order and without overlaps. A cut that ends with its
// run, such as {18, 20} in {0, 20}, must leave no empty run {20, 20} behind.
TEST(PositionRunsTest, CuttingKeepsOnlyWhatNoCutCovers) {
    const struct {
        const char* name;
        PositionRuns runs;
        PositionRuns cuts;
        PositionRuns left;
    } cases[] = {
        {"no runs", {}, {{1, 5}}, {}},
        {"no cuts", {{1, 5}, {7, 9}}, {}, {{1, 5}, {7, 9}}},
        {"cuts touching a run leave it whole", {{5, 10}}, {{1, 5}, {10, 12}}, {{5, 10}}},
        {"a cut over the start", {{5, 10}}, {{3, 7}}, {{7, 10}}},
        {"a cut over the end", {{5, 10}}, {{8, 12}}, {{5, 8}}},
        {"a cut inside splits the run", {{5, 10}}, {{6, 8}}, {{5, 6}, {8, 10}}},
        {"a cut equal to the run removes it", {{5, 10}}, {{5, 10}}, {}},
        {"a cut around the run removes it", {{5, 10}}, {{0, 20}}, {}},
        {"several cuts in one run", {{0, 20}}, {{2, 4}, {6, 8}, {18, 20}}, {{0, 2}, {4, 6}, {8, 18}}},
        {"one cut across two runs", {{1, 5}, {8, 12}}, {{3, 10}}, {{1, 3}, {10, 12}}},
        {"cuts between runs change nothing", {{1, 3}, {8, 9}}, {{4, 7}}, {{1, 3}, {8, 9}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(runsWithout(c.runs, c.cuts), c.left) << c.name;
}

} // namespace

} // namespace talvor
