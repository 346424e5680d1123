#include "shell/StatusFieldWidths.h"

#include <gtest/gtest.h>

#include <numeric>

namespace talvor {
namespace {

using Field = StatusFieldWidths::Field;

TEST(StatusFieldWidthsTest, TheMessageFieldKeepsItsMinimumAsTheBarNarrows) {
    // A wide field that may give up to 200, one that may give 50, two that give nothing.
    const std::vector<Field> fields{{300, 100}, {100, 50}, {40, 40}, {60, 60}};
    struct Case {
        int bar;
        int minimum;
        std::vector<int> widths;
    };
    const Case cases[] = {
        {1000, 250, {300, 100, 40, 60}}, // room to spare: as wanted
        {750, 250, {300, 100, 40, 60}},  // just enough
        {625, 250, {200, 75, 40, 60}},   // 125 taken: 100 and 25, as 200:50
        {500, 250, {100, 50, 40, 60}},   // all the slack taken
        {375, 125, {100, 50, 40, 60}},   // the least widths fit beside a smaller minimum
        {375, 250, {50, 25, 20, 30}},    // half of the least widths
        {100, 250, {0, 0, 0, 0}},        // narrower than the minimum: the message field has it all
        {0, 0, {0, 0, 0, 0}},            // before the bar has a size
    };
    for (const Case& c : cases) {
        const std::vector<int> widths = StatusFieldWidths::fit(fields, c.bar, c.minimum);
        EXPECT_EQ(widths, c.widths) << c.bar << " " << c.minimum;
        if (c.bar >= c.minimum) {
            EXPECT_LE(std::accumulate(widths.begin(), widths.end(), 0), c.bar - c.minimum) << c.bar;
        }
    }
}

TEST(StatusFieldWidthsTest, UnevenSharesStillAddUpAndStayWithinEachField) {
    const std::vector<Field> fields{{347, 120}, {147, 73}, {115, 115}, {239, 239}, {44, 44}, {49, 49}};
    for (int bar = 0; bar <= 1400; bar += 7) {
        const int minimum = bar / 4;
        const std::vector<int> widths = StatusFieldWidths::fit(fields, bar, minimum);
        ASSERT_EQ(widths.size(), fields.size());
        int sum = 0;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            EXPECT_GE(widths[i], 0) << bar;
            EXPECT_LE(widths[i], fields[i].wanted) << bar;
            sum += widths[i];
        }
        // The fields take all the room the message field leaves, or all they want.
        EXPECT_EQ(sum, std::min(bar - minimum, 941)) << bar;
    }
}

} // namespace
} // namespace talvor
