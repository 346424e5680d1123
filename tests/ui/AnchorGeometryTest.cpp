#include "ui/AnchorGeometry.h"

#include <gtest/gtest.h>

namespace talvor {

namespace {

const UiRect kStart{20, 30, 120, 80};

} // namespace

// Each flag set against a growth of 30 by 20: the edges the table names move, the others stay.
TEST(AnchorGeometryTest, FlagTable) {
    struct Case {
        int flags;
        UiRect grown;
    };
    const Case cases[] = {
        {0, {50, 50, 120, 80}},   // loses what the dialog gains
        {3, {20, 30, 120, 80}},   // fixed
        {6, {50, 30, 150, 80}},   // follows the right border
        {7, {20, 30, 150, 80}},   // stretches with the width
        {11, {20, 30, 120, 100}}, // stretches with the height
        {12, {50, 50, 150, 100}}, // follows the bottom-right corner
        {13, {20, 50, 150, 100}}, // stretches with the width, follows the bottom
        {15, {20, 30, 150, 100}}, // stretches both ways
    };
    for (const Case& c : cases) {
        UiRect grown = applyAnchors(kStart, c.flags, 30, 20);
        EXPECT_EQ(grown, c.grown) << "flags " << c.flags;
        EXPECT_EQ(applyAnchors(grown, c.flags, -30, -20), kStart) << "flags " << c.flags;
    }
}

// Sizes in several steps add up, down to a 0 by 0 client (minimised) and back to the start.
TEST(AnchorGeometryTest, StepsAccumulateAndReturnExactly) {
    const int sizes[][2] = {{400, 300}, {437, 301}, {390, 350}, {0, 0}, {1000, 20}, {400, 300}};
    for (int flags : {0, 3, 6, 7, 11, 12, 13, 15}) {
        UiRect rect = kStart;
        int width = sizes[0][0];
        int height = sizes[0][1];
        for (const auto& size : sizes) {
            rect = applyAnchors(rect, flags, size[0] - width, size[1] - height);
            width = size[0];
            height = size[1];
        }
        EXPECT_EQ(rect, kStart) << "flags " << flags;
    }
    EXPECT_EQ(applyAnchors(kStart, 15, -400, -300), (UiRect{20, 30, -280, -220}));
}

// Corners are converted, so edges shared in dialog units stay shared; halves round away from zero.
TEST(AnchorGeometryTest, DialogUnitsConvertCorners) {
    struct Case {
        UiRect dlu;
        DluBase base;
        UiRect pixels;
    };
    const Case cases[] = {
        {{0, 0, 300, 200}, {4, 8}, {0, 0, 300, 200}},
        {{0, 0, 300, 200}, {6, 13}, {0, 0, 450, 325}},
        {{1, 1, 3, 3}, {6, 12}, {2, 2, 5, 5}}, // 1.5 and 4.5 round up
        {{246, 182, 296, 196}, {7, 15}, {431, 341, 518, 368}},
        {{-1, -1, 0, 0}, {6, 12}, {-2, -2, 0, 0}}, // -1.5 rounds away from zero
    };
    for (const Case& c : cases)
        EXPECT_EQ(dluToPixels(c.dlu, c.base), c.pixels);
    // Two controls meeting at 138 DLU meet in pixels whatever the base.
    for (int baseX : {5, 6, 7, 9}) {
        UiRect left = dluToPixels({84, 182, 134, 196}, {baseX, 15});
        UiRect right = dluToPixels({134, 182, 188, 196}, {baseX, 15});
        EXPECT_EQ(left.right, right.left) << baseX;
    }
    EXPECT_EQ(mulDiv(7, 3, 2), 11);
    EXPECT_EQ(mulDiv(-7, 3, 2), -11);
    EXPECT_EQ(mulDiv(5, 1, 0), 0);
}

} // namespace talvor
