#include "editing/FoldCaretRules.h"

#include "JavaStylingSupport.h"

#include "editing/FoldData.h"
#include "editing/FoldDisplayText.h"
#include "editing/FoldKind.h"
#include "editing/MemoryTextModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace talvor {

namespace {

using testsupport::StyledJava;

// Lines:             0            1               2                  3       4             5
const char* const kJava =
    "class A {\n    void f() {\n        int x = 1;\n    }\n    void g() {\n        if (x) {\n"
    //  6          7          8        9
    "            y();\n        }\n    };\n}\n";

struct Collapsed : FoldState {
    std::set<int> lines;
    bool expanded(int line) const override { return lines.count(line) == 0; }
};

class FoldCaretRulesTest : public testing::Test {
protected:
    FoldCaretRulesTest() : java(kJava, "fold=1") { java.styleAll(); }

    int at(const char* what, int line) const {
        const TextModel& t = java.model;
        return static_cast<int>(t.characters().find(what, static_cast<std::size_t>(t.lineStart(line))));
    }
    int start(int line) const { return java.model.lineStart(line); }
    int end(int line) const { return java.model.lineEnd(line); }
    FoldCaretRules rules() const { return FoldCaretRules(java.model, java.folds, state); }

    StyledJava java;
    Collapsed state;
};

TEST_F(FoldCaretRulesTest, BlocksOfCollapsedHeaders) {
    state.lines = {1, 4, 5};
    const auto f = rules().collapsedBlock(1);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->foldStart, at("{", 1));
    EXPECT_EQ(f->lastLine, 3);
    EXPECT_EQ(f->end, at("}", 3));
    EXPECT_TRUE(f->storedEnd);
    EXPECT_FALSE(rules().collapsedBlock(0)); // expanded
    EXPECT_FALSE(rules().collapsedBlock(2)); // no header
    // A line hidden by nested collapsed blocks belongs to the outermost.
    EXPECT_EQ(rules().hidingHeader(6), 4);
    EXPECT_EQ(rules().hidingHeader(2), 1);
    EXPECT_EQ(rules().hidingHeader(4), -1);
    EXPECT_FALSE(rules().visible(8)); // the last line of the block of 4
    EXPECT_TRUE(rules().visible(9));
}

// Keyboard moves: the stock move's result is kept unless it lands in a collapsed block, which the
// caret crosses whole.
// The one-pass visibility agrees with the walk up the parents, line by line, on levels that rise,
// fall and skip (a block ended by a plain line, blank lines, headers without children) and on any
// collapsed set.
TEST(FoldVisibleLinesTest, OnePassAgreesWithTheParentWalk) {
    std::uint32_t seed = 7;
    const auto next = [&seed](std::uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    for (int round = 0; round < 60; ++round) {
        const int lines = 1 + static_cast<int>(next(120));
        MemoryTextModel text(std::string(static_cast<std::size_t>(lines - 1), '\n'));
        FoldData folds;
        Collapsed state;
        int depth = 0;
        for (int line = 0; line < lines; ++line) {
            depth = std::max(0, depth + static_cast<int>(next(5)) - 2);
            int level = FoldLevel::kBase + depth;
            if (next(3) == 0)
                level |= FoldLevel::kHeaderFlag;
            if (next(8) == 0)
                level |= FoldLevel::kWhiteFlag;
            text.setFoldLevel(line, level);
            if ((level & FoldLevel::kHeaderFlag) != 0 && next(2) == 0)
                state.lines.insert(line);
        }
        const FoldCaretRules rules(text, folds, state);
        const std::vector<bool> shown = rules.visibleLines();
        ASSERT_EQ(static_cast<int>(shown.size()), lines);
        for (int line = 0; line < lines; ++line)
            ASSERT_EQ(shown[static_cast<std::size_t>(line)], rules.visible(line))
                << "round " << round << " line " << line;
    }
}

TEST_F(FoldCaretRulesTest, MovesCrossACollapsedBlockWhole) {
    state.lines = {1};
    const int F = at("{", 1);
    const struct {
        const char* name;
        int from;
        int to;
        int expected;
    } cases[] = {
        {"right from the fold start: after the block's end", F, F + 1, end(3)},
        {"left from the line after the block into the header", start(4), end(1), F},
        {"left from the line after the block: after its end", start(4), end(3), end(3)},
        {"left from after the block's end", end(3), end(3) - 1, F},
        {"word right from before the header's brace into hidden text", F - 1, start(2) + 8, end(3)},
        {"onto the fold start", F - 1, F, F},
        {"onto the line after", end(3) + 0, start(4), start(4)},
        {"elsewhere", start(0), start(0) + 1, start(0) + 1},
        {"down into the next line", start(4), start(5), start(5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rules().afterMove(c.from, c.to), c.expected);
    }
    // Without a stored end the block still ends with its last line.
    java.folds.replaceFoldEnds(3, {});
    EXPECT_EQ(rules().afterMove(F, F + 1), start(4));
    EXPECT_EQ(rules().afterMove(start(4), end(3)), F);
}

TEST_F(FoldCaretRulesTest, HomeAndBackspaceAroundHiddenLines) {
    state.lines = {1};
    EXPECT_EQ(rules().homeFromHidden(start(2) + 3), start(1) + 4);
    EXPECT_FALSE(rules().homeFromHidden(start(4) + 3));
    const struct {
        const char* name;
        int caret;
        int expected;
    } cases[] = {
        {"start of the line after the block", start(4), 1},
        {"on a hidden line", start(2) + 2, 1},
        {"inside the line after", start(4) + 2, -1},
        {"start of a line after a shown one", start(1), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rules().expandBeforeDeleteBack(c.caret), c.expected);
    }
}

TEST_F(FoldCaretRulesTest, DeleteOnACollapsedHeaderTakesTheWholeBlock) {
    state.lines = {1};
    const int F = at("{", 1);
    const int E = at("}", 3);
    const std::pair<int, int> block{F, E + 1};
    const struct {
        const char* name;
        int position;
        int length;
        bool focus;
        bool empty;
        std::optional<std::pair<int, int>> expected;
    } cases[] = {
        {"holds the fold start", F, 1, true, true, block},
        {"at the header's line end: neither start nor end", end(1), 1, true, true, std::nullopt},
        {"from before the fold start over it", F - 1, 2, true, true, std::pair{F, E + 1}},
        {"holds the end", E, 1, true, true, block},
        {"before the fold start", F - 2, 1, true, true, std::nullopt},
        {"without the focus", F, 1, false, true, std::nullopt},
        {"with a selection", F, 1, true, false, std::nullopt},
        {"in a shown line", start(4), 1, true, true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rules().widenDeletion(c.position, c.length, c.focus, c.empty), c.expected);
    }
    // Without a stored end the block runs to the end of its last line's text.
    java.folds.replaceFoldEnds(3, {});
    EXPECT_EQ(rules().widenDeletion(F, 1, true, true), (std::pair{F, end(3)}));
    // Fold data the text has left behind (the start no longer on its header) widens nothing.
    java.folds.setFoldStart(1, start(2) + 1);
    EXPECT_FALSE(rules().widenDeletion(F, 1, true, true));
}

TEST_F(FoldCaretRulesTest, ACollapseMovesTheSelectionOutOfTheBlock) {
    state.lines = {1};
    const int F = at("{", 1);
    const int inside = start(2) + 4;
    const struct {
        const char* name;
        int anchor;
        int caret;
        std::pair<int, int> expected; // anchor, caret
    } cases[] = {
        {"both inside", inside, inside + 2, {F, F}},
        {"caret inside, anchor before", start(0), inside, {start(0), F}},
        {"caret inside, anchor after", start(8), inside, {start(8), start(4)}},
        {"anchor inside, caret before", inside, start(0), {F, start(0)}},
        {"anchor inside, caret after", inside, start(8), {start(4), start(8)}},
        {"both outside", start(0), start(8), {start(0), start(8)}},
        {"on the header's end", end(1), end(1), {F, F}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rules().selectionAfterCollapse(1, c.anchor, c.caret), c.expected);
    }
    // Without a stored end: hidden through the end of the last line's text.
    java.folds.replaceFoldEnds(3, {});
    EXPECT_EQ(rules().selectionAfterCollapse(1, end(3), end(3)), (std::pair{F, F}));
}

TEST(FoldDisplayTextTest, PlaceholderThenTheTailOfTheBlocksLastLine) {
    const struct {
        const char* name;
        const char* text;
        const char* properties;
        const char* placeholder;
        const char* expected;
    } cases[] = {
        {"brace alone on its line", "void f() {\n  x();\n}\n", "fold=1", " ... } ", "... }"},
        {"semicolon after the brace", "int[] a = {\n  1,\n};\n", "fold=1,fold.compact=0", "... }", "... };"},
        // Without folding at "else" the catch clause is inside the block, whose tail is then empty.
        {"a catch clause inside the block", "try {\n  x();\n} catch (E e) {\n  y();\n}\n",
         "fold=1,fold.compact=0", "... }", "... }"},
        {"a long tail is cut",
         "f() {\n  x();\n} // a trailing comment that goes on and on and on, well beyond what fits\n",
         "fold=1,fold.compact=0", "... }", "... } // a trailing comment that goes on and on and on, w..."},
        {"a trailing blank line belongs to the block", "int[] a = {\n  1,\n};\n", "fold=1", "... }", "... }"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StyledJava java(c.text, c.properties);
        java.styleAll();
        EXPECT_EQ(foldDisplayText(java.model, java.folds, 0, c.placeholder), c.expected);
    }
}

TEST(FoldDisplayTextTest, MarkupGapAndFoldStartsOffTheHeader) {
    // A closing tag at the block's end stays whole after the box.
    MemoryTextModel markup("<div>\n<p>x</p>\n</div> <br>\n");
    markup.setFoldLevel(0, 0x2400);
    markup.setFoldLevel(1, 0x401);
    markup.setFoldLevel(2, 0x401);
    FoldData folds;
    folds.setFoldStart(0, 5);
    const int close = static_cast<int>(markup.characters().find("</div>"));
    folds.setFoldEnd(2, close, 0);
    // The closing tag's line is the block's last line only when its level is still inside.
    EXPECT_EQ(foldDisplayText(markup, folds, 0, "..."), "... </div> <br>");
    // A fold start never stored on the header: the box holds the tail alone.
    folds.setFoldStart(0, -1);
    EXPECT_EQ(foldDisplayText(markup, folds, 0, "..."), "</div> <br>");
    // No end stored: the placeholder alone.
    folds.setFoldStart(0, 5);
    folds.replaceFoldEnds(2, {});
    EXPECT_EQ(foldDisplayText(markup, folds, 0, "..."), "...");
}

TEST(FoldDisplayTextTest, TheHeadersTextIsHiddenFromItsFoldStart) {
    MemoryTextModel text("x\nvoid f() {\n  y();\n}\n");
    const int header = 1;
    const int lineStart = text.lineStart(header);
    const int brace = static_cast<int>(text.characters().find('{'));
    const struct {
        const char* name;
        int foldStart;
        int hiddenFrom;
    } cases[] = {
        {"at the opening brace", brace, brace},
        {"at the header's end, after an opening tag", text.lineEnd(header), text.lineEnd(header)},
        {"never stored: the whole header", -1, lineStart},
        {"on the line before: the whole header", 0, lineStart},
        {"on a later line: the header whole", text.lineStart(2) + 1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FoldData folds;
        folds.setFoldStart(header, c.foldStart);
        EXPECT_EQ(foldHiddenFrom(text, folds, header), c.hiddenFrom);
    }
}

} // namespace

} // namespace talvor
