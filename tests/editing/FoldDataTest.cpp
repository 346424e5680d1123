#include "editing/FoldData.h"

#include "editing/FoldKind.h"
#include "editing/MemoryTextModel.h"

#include <gtest/gtest.h>

namespace talvor {

TEST(FoldDataTest, ReadsPastTheEndGiveDefaultsWithoutGrowing) {
    FoldData folds;
    folds.setFoldKind(2, FoldKind::kMethod);
    EXPECT_EQ(folds.foldStart(100000), -1);
    EXPECT_EQ(folds.foldKind(100000), 0);
    EXPECT_EQ(folds.foldEnd(100000, 0), -1);
    EXPECT_TRUE(folds.foldEnds(100000).empty());
    EXPECT_EQ(folds.foldDepthAt(100000, 5), -1);
    EXPECT_EQ(folds.lineCount(), 3);
    EXPECT_EQ(folds.foldStart(1), -1);
    EXPECT_EQ(folds.foldKind(2), FoldKind::kMethod);
}

TEST(FoldDataTest, SettersAnswerThePreviousValueAndEndsAreKeyedByDepth) {
    FoldData folds;
    EXPECT_EQ(folds.setFoldStart(4, 40), -1);
    EXPECT_EQ(folds.setFoldStart(4, 41), 40);
    EXPECT_EQ(folds.setFoldKind(4, FoldKind::kBlock), 0);
    EXPECT_EQ(folds.setFoldKind(4, FoldKind::kComment), FoldKind::kBlock);

    folds.setFoldEnd(5, 50, 0);
    EXPECT_EQ(folds.foldEnd(5, 0), 50);
    EXPECT_EQ(folds.foldEnd(5, 1), -1);
    folds.setFoldEnd(5, 52, 0); // same depth: replaced
    folds.setFoldEnd(5, 51, 1); // another depth: appended
    ASSERT_EQ(folds.foldEnds(5).size(), 2U);
    EXPECT_EQ(folds.foldEnd(5, 0), 52);
    EXPECT_EQ(folds.foldEnds(5)[1], (FoldEnd{1, 51, true}));
}

TEST(FoldDataTest, FoldDepthAtPrefersACollapsedBlock) {
    FoldData folds;
    // Line 3 closes a depth-2 block at 30 and a depth-1 block at 34.
    folds.setFoldEnd(3, 30, 2);
    folds.setFoldEnd(3, 34, 1);
    const struct {
        const char* name;
        int position;
        int depth;
    } open[] = {{"before every end", 29, -1}, {"at the first end", 30, 2}, {"after both", 40, 1}};
    for (const auto& c : open)
        EXPECT_EQ(folds.foldDepthAt(3, c.position), c.depth) << c.name;
    folds.markFoldEnd(3, 2, false);
    EXPECT_EQ(folds.foldDepthAt(3, 40), 2);
    EXPECT_EQ(folds.foldDepthAt(3, 0), 2);
    folds.markFoldEnd(3, 2, true);
    EXPECT_EQ(folds.foldDepthAt(3, 40), 1);
}

// Positions move with the characters they name; rows follow their lines.
TEST(FoldDataTest, MovesWithTheText) {
    MemoryTextModel text("a {\n  b;\n}\nc {\n}\n");
    FoldData folds;
    folds.setFoldStart(0, 2);
    folds.setFoldEnd(2, 9, 0);
    folds.setFoldStart(3, 13);
    folds.setFoldKind(3, FoldKind::kMethod);
    folds.setFoldEnd(4, 15, 0);

    struct Feed : TextModelListener {
        FoldData& folds;
        explicit Feed(FoldData& f) : folds(f) {}
        void textChanged(const TextChange& change) override { folds.textChanged(change); }
    } feed(folds);
    text.addListener(&feed);

    text.insertText(4, "x\ny\n"); // two lines after line 0, before "  b;"
    EXPECT_EQ(folds.foldStart(0), 2);
    EXPECT_EQ(folds.foldEnd(4, 0), 13);
    EXPECT_EQ(folds.foldStart(5), 17);
    EXPECT_EQ(folds.foldKind(5), FoldKind::kMethod);
    EXPECT_EQ(folds.foldEnd(6, 0), 19);

    text.deleteRange(8, 7); // "  b;\n}\n" goes: the rows after the changed line close up
    EXPECT_EQ(text.characters(), "a {\nx\ny\nc {\n}\n");
    EXPECT_EQ(folds.foldEnd(4, 0), 12);
    EXPECT_EQ(folds.foldStart(0), 2);
    EXPECT_EQ(folds.lineCount(), 5);
    text.removeListener(&feed);
}

TEST(FoldDataTest, LastChildFromStoredLevels) {
    // 0 header(1024)  1 body(1025)  2 header(1025)  3 body(1026)  4 closes both  5 white  6 top
    MemoryTextModel text("h0\nb1\nh2\nb3\nc4\n\nt6\n");
    const int levels[] = {0x2400, 0x401, 0x2401, 0x402, 0x402, 0x1400, 0x400, 0x400};
    for (int line = 0; line < text.lineCount(); ++line)
        text.setFoldLevel(line, levels[line]);
    EXPECT_EQ(FoldData::lastChild(text, 2), 4);
    // A blank line before a line of the header's own level stays in the block; before a line of a
    // lower level (as for line 2) it goes to the enclosing block.
    EXPECT_EQ(FoldData::lastChild(text, 0), 5);
    EXPECT_EQ(FoldData::lastChild(text, 6), 6);
    // Blank lines that end the text are no block's, whatever their level (the stock lexers mark the
    // empty last line white at the block's depth).
    MemoryTextModel last("h0\nb1\nc2\n\n");
    const int ending[] = {0x2400, 0x401, 0x401, 0x1401, 0x1401};
    for (int line = 0; line < last.lineCount(); ++line)
        last.setFoldLevel(line, ending[line]);
    EXPECT_EQ(FoldData::lastChild(last, 0), 2);
}

} // namespace talvor
