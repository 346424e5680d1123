/*
 * Exercises the model behind a search results pane, which keeps one record per output line and
 * buffers the text on its way to the pane. Records and text are separate: setting line records
 * writes nothing, and text goes out through the callback given to the constructor. A double click
 * is simulated with openLineAt, which looks up the record and leaves the opening to a function
 * supplied by the caller.
 */
#include "project/output/SearchResultsModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talvor {
namespace {

TEST(SearchResultsModelTest, RecordsFollowTheLinesAndDoubleClicksOpenOnlyResults) {
    std::vector<std::string> pane;
    SearchResultsModel model([&](std::string_view text) { pane.emplace_back(text); });
    ASSERT_TRUE(model.setLineInfo(OutputSearchLine::kPlain, "", -1, 0)); // the header
    ASSERT_TRUE(model.setLineInfo(OutputSearchLine::kMatch, "/p/A.java", -1, 120));
    ASSERT_TRUE(model.setLineInfo(OutputSearchLine::kMatch, "/p/Gone.java", -1, 7));
    ASSERT_TRUE(model.setLineInfo(OutputSearchLine::kPlain, "", -1, 0)); // the summary
    // Index -1 appends, while an index below the record count replaces. Four records exist, so 3
    // overwrites the summary and 4 is refused, as is -2. The count stays at four.
    EXPECT_TRUE(model.setLineInfo(OutputSearchLine::kMatch, "/p/B.java", 3, 9));
    EXPECT_FALSE(model.setLineInfo(OutputSearchLine::kMatch, "/p/C.java", 4, 9));
    EXPECT_FALSE(model.setLineInfo(OutputSearchLine::kMatch, "/p/C.java", -2, 9));
    ASSERT_EQ(model.records().size(), 4u);
    EXPECT_EQ(model.records()[3].path, "/p/B.java");

    std::vector<std::string> opened;
    // Returning false stands for a file that cannot be opened; the model must then report failure
    // too.
    auto open = [&](const OutputSearchLine& place) {
        if (place.path == "/p/Gone.java")
            return false; // deleted since the search
        opened.push_back(place.path + ":" + std::to_string(place.position));
        return true;
    };
    EXPECT_TRUE(model.openLineAt(1, open));
    EXPECT_EQ(model.highlightedLine(), 1);
    EXPECT_FALSE(model.openLineAt(0, open)); // the header
    EXPECT_FALSE(model.openLineAt(2, open)); // a file that does not open
    EXPECT_FALSE(model.openLineAt(9, open));
    EXPECT_FALSE(model.openLineAt(-1, open));
    EXPECT_EQ(model.highlightedLine(), 1);
    EXPECT_EQ(opened, std::vector<std::string>{"/p/A.java:120"});

    model.clearLineInfo();
    EXPECT_TRUE(model.records().empty());
    // Clearing drops the records but not the highlighted line, so a highlight can refer to a line
    // that no longer has a record.
    EXPECT_EQ(model.highlightedLine(), 1);
    EXPECT_FALSE(model.openLineAt(1, open));
    EXPECT_TRUE(pane.empty());
}

TEST(SearchResultsModelTest, BufferedTextReachesThePaneWhenItRunsOverAndAtTheFlush) {
    std::vector<std::string> pane;
    SearchResultsModel model([&](std::string_view text) { pane.emplace_back(text); });
    model.beginBuffer();
    // 4095 and 1 characters make 4096, which is still held back. One more exceeds the limit, and
    // the whole 4097 go out as one piece.
    model.bufferText(std::string(4095, 'a'));
    model.bufferText("b");
    EXPECT_TRUE(pane.empty()); // 4096 characters stay
    model.bufferText("c");
    ASSERT_EQ(pane.size(), 1u); // 4097 go at once
    EXPECT_EQ(pane[0].size(), 4097u);
    model.bufferText("rest\n");
    model.flushBuffer();
    ASSERT_EQ(pane.size(), 2u);
    EXPECT_EQ(pane[1], "rest\n");
    EXPECT_FALSE(model.buffering());
    model.beginBuffer();
    model.flushBuffer(); // nothing pending: nothing written
    EXPECT_EQ(pane.size(), 2u);
    model.bufferText("direct\n"); // no buffer: straight to the pane
    EXPECT_EQ(pane.back(), "direct\n");
}

} // namespace
} // namespace talvor
