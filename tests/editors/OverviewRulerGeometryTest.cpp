/*
 * Checks how syntax errors become marks on a vertical band and how a point on the band leads back
 * to an error. layOut writes the marks' tops and bottoms into the errors themselves, so it has to
 * run before hitTest, which answers with an index into the list or -1.
 */
#include "editors/language/OverviewRulerGeometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace talvor {

namespace {

EditorSyntaxError error(int startLine, int endLine) {
    EditorSyntaxError e;
    e.startLine = startLine;
    e.endLine = endLine;
    return e;
}

TEST(OverviewRulerGeometry, MarksAtTheirShareOfTheBandAtLeastFourPixels) {
    struct Case {
        const char* name;
        int startLine;
        int endLine;
        int lines;
        int top; // expected, band from 20, 400 high
        int bottom;
    } cases[] = {
        {"first line of a 100-line file", 0, 0, 100, 20, 24},
        {"lines 50-74 of 100", 50, 74, 100, 220, 320},
        {"one line of 10000", 5000, 5000, 10000, 220, 224},
        {"last line of 3", 2, 2, 3, 286, 420},
        {"line far down a huge file", 1999999, 1999999, 2000000, 419, 423},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<EditorSyntaxError> errors{error(c.startLine, c.endLine)};
        OverviewRulerGeometry::layOut(errors, 20, 400, c.lines);
        EXPECT_EQ(errors[0].markTop, c.top);
        EXPECT_EQ(errors[0].markBottom, c.bottom);
    }
}

TEST(OverviewRulerGeometry, HitTestTakesTheFirstMarkStrictlyAroundThePoint) {
    std::vector<EditorSyntaxError> errors{error(10, 19), error(15, 15), error(90, 90)};
    OverviewRulerGeometry::layOut(errors, 0, 100, 100); // marks [10,20), [15,19), [90,94)
    EXPECT_EQ(OverviewRulerGeometry::hitTest(errors, 16), 0) << "overlapping marks: the first in the list";
    EXPECT_EQ(OverviewRulerGeometry::hitTest(errors, 11), 0);
    EXPECT_EQ(OverviewRulerGeometry::hitTest(errors, 10), -1) << "the top edge itself is outside";
    EXPECT_EQ(OverviewRulerGeometry::hitTest(errors, 20), -1);
    EXPECT_EQ(OverviewRulerGeometry::hitTest(errors, 50), -1) << "between marks";
    EXPECT_EQ(OverviewRulerGeometry::hitTest(errors, 92), 2);
    std::vector<EditorSyntaxError> none;
    EXPECT_EQ(OverviewRulerGeometry::hitTest(none, 5), -1);
}

TEST(EditorSyntaxError, ContainsComparesColumnsOnlyOnItsFirstAndLastLine) {
    EditorSyntaxError e = error(3, 5);
    e.startColumn = 4;
    e.endColumn = 2;
    EXPECT_FALSE(e.contains(3, 3));
    EXPECT_TRUE(e.contains(3, 4));
    EXPECT_TRUE(e.contains(4, 0));
    EXPECT_TRUE(e.contains(4, 99));
    EXPECT_TRUE(e.contains(5, 2));
    EXPECT_FALSE(e.contains(5, 3));
    EXPECT_FALSE(e.contains(2, 10));
    EXPECT_FALSE(e.contains(6, 0));
}

} // namespace

} // namespace talvor
