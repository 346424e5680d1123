#include "editing/FoldCaretRules.h"

#include "JavaStylingSupport.h"

#include "editing/FoldData.h"
#include "editing/FoldKind.h"
#include "editing/FoldRowLayout.h"
#include "editing/MemoryTextModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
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
// The one-pass visibility, and the collapsed headers hiding a range, agree with the walk up the
// parents, line by line, on levels that rise, fall and skip (a block ended by a plain line, blank
// lines, headers without children) and on any collapsed set.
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
        // The collapsed headers hiding some line of a range: those a walk up each line's parents
        // meets.
        for (int range = 0; range < 10; ++range) {
            const int first = static_cast<int>(next(static_cast<std::uint32_t>(lines)));
            const int last = first + static_cast<int>(next(static_cast<std::uint32_t>(lines - first)));
            std::set<int> walked;
            for (int line = first; line <= last; ++line)
                for (int p = rules.parent(line); p >= 0; p = rules.parent(p))
                    if (!state.expanded(p))
                        walked.insert(p);
            ASSERT_EQ(rules.collapsedHeadersHiding(first, last),
                      std::vector<int>(walked.begin(), walked.end()))
                << "round " << round << " lines " << first << "-" << last;
            // A deletion over the range opens what a walk up each line's parents finds first (no
            // block is stored here, so hidden text is shown before it changes).
            const int position = text.lineStart(first);
            const int length = std::max(1, text.lineStart(last) - position);
            int expected = -1;
            for (int line = first; line <= text.lineFromPosition(position + length) && expected < 0; ++line)
                expected = rules.hidingHeader(line);
            ASSERT_EQ(rules.expandBeforeDelete(position, length), expected)
                << "round " << round << " lines " << first << "-" << last;
        }
    }
}

// Replace All and its Undo delete the whole text at once: the rule reads each line's level once,
// instead of walking every line's parents back through the text.
TEST(FoldDeleteRangeTest, AWholeTextDeletionDoesNotWalkEachLinesParents) {
    struct CountingText : MemoryTextModel {
        using MemoryTextModel::MemoryTextModel;
        int foldParent(int line) const override {
            ++walks;
            return MemoryTextModel::foldParent(line);
        }
        mutable int walks = 0;
    };
    constexpr int kLines = 20000;
    CountingText text(std::string(kLines, '\n'));
    for (int line = 0; line <= kLines; ++line)
        text.setFoldLevel(line, FoldLevel::kBase);
    const FoldData folds;
    const Collapsed state;
    const FoldCaretRules rules(text, folds, state);
    EXPECT_EQ(rules.expandBeforeDelete(0, text.length()), -1);
    EXPECT_LT(text.walks, 10);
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
        {"caret inside, anchor after", start(8), inside, {start(8), end(3)}},
        {"anchor inside, caret before", inside, start(0), {F, start(0)}},
        {"anchor inside, caret after", inside, start(8), {end(3), start(8)}},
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

// Where each position is drawn around collapsed blocks, and which insertions open a block first: the
// header up to its fold start, nothing from there through the block's end, the tail after it.
TEST(FoldPlacesTest, HeaderHiddenTextAndTail) {
    // Lines:    0                 1            2        3
    StyledJava java("Runnable r = new R() {\n  void f() {}\n  int x;\n};\nint y;\n", "fold=1,fold.compact=0");
    java.styleAll();
    Collapsed state;
    state.lines = {0};
    const FoldCaretRules rules(java.model, java.folds, state);
    const TextModel& t = java.model;
    const auto find = [&](const char* what) { return static_cast<int>(t.characters().find(what)); };
    const int F = find("{");
    const int E = find("};");
    const auto block = rules.collapsedBlock(0);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->tailStart, E + 1);
    EXPECT_EQ(block->tailEnd, t.lineEnd(3));
    using Place = FoldCaretRules::Place;
    const struct {
        const char* name;
        int position;
        Place::Kind kind;
        int header;
        int expands; // the header expandBeforeInsert answers
    } cases[] = {
        {"before the box", F - 1, Place::Header, 0, -1},
        {"at the fold start", F, Place::Header, 0, -1},
        {"after the fold start on the header", F + 1, Place::Hidden, 0, 0},
        {"the header's end", t.lineEnd(0), Place::Hidden, 0, 0},
        {"a hidden line", t.lineStart(1) + 2, Place::Hidden, 0, 0},
        {"the block's closing brace", E, Place::Hidden, 0, 0},
        {"the tail's start", E + 1, Place::Tail, 0, -1},
        {"the tail's end", t.lineEnd(3), Place::Tail, 0, -1},
        {"the line after", t.lineStart(4), Place::Plain, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Place place = rules.placeOf(c.position);
        EXPECT_EQ(place.kind, c.kind);
        EXPECT_EQ(place.header, c.header);
        EXPECT_EQ(rules.expandBeforeInsert(c.position), c.expands);
    }
    // Without a stored end the block has no tail: its last line is hidden whole.
    java.folds.replaceFoldEnds(3, {});
    EXPECT_EQ(rules.collapsedBlock(0)->tailStart, -1);
    EXPECT_EQ(rules.placeOf(t.lineEnd(3)).kind, Place::Hidden);
    // A block ending at a closing tag keeps the tag in its tail.
    MemoryTextModel markup("<div>\n<p>x</p>\n</div> <br>\n");
    markup.setFoldLevel(0, 0x2400);
    markup.setFoldLevel(1, 0x401);
    markup.setFoldLevel(2, 0x401);
    FoldData folds;
    folds.setFoldStart(0, 5);
    const int close = static_cast<int>(markup.characters().find("</div>"));
    folds.setFoldEnd(2, close, 0);
    const FoldCaretRules tags(markup, folds, state);
    ASSERT_TRUE(tags.collapsedBlock(0));
    EXPECT_TRUE(tags.collapsedBlock(0)->markupGap);
    EXPECT_EQ(tags.collapsedBlock(0)->tailStart, close);
    EXPECT_EQ(tags.placeOf(close).kind, Place::Tail);
    EXPECT_EQ(tags.placeOf(close - 1).kind, Place::Hidden);
}

// A block ended by a closing tag: its "<" stays drawn in the tail, the text before it is hidden. A
// key typed before the "<" would land in that hidden text, and taking the "<" changes where the block
// ends: both open the block first. Delete at the box takes the hidden text and leaves the tag.
TEST(FoldMarkupGapTest, TheClosingTagStaysOutOfTheBlock) {
    //                        0         1          2         3
    MemoryTextModel markup("<ol>\n<li>one</li>\n</ol> x\n<p>y</p>\n");
    markup.setFoldLevel(0, 0x2400);
    markup.setFoldLevel(1, 0x401);
    markup.setFoldLevel(2, 0x401);
    markup.setFoldLevel(3, 0x400);
    const auto find = [&](const char* what) { return static_cast<int>(markup.characters().find(what)); };
    const int F = 4; // after "<ol>"
    const int E = find("</ol>");
    FoldData folds;
    folds.setFoldStart(0, F);
    folds.setFoldEnd(2, E, 0);
    Collapsed state;
    state.lines = {0};
    const FoldCaretRules rules(markup, folds, state);
    const auto block = rules.collapsedBlock(0);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->after, E);
    const struct {
        const char* name;
        int position;
        int length; // 0: an insertion
        int expands;
    } edits[] = {
        {"typed before the box", F, 0, -1},
        {"typed before the closing tag", E, 0, 0},
        {"typed inside the closing tag", E + 1, 0, -1},
        {"typed at the row's end", markup.lineEnd(2), 0, -1},
        {"the closing tag's <", E, 1, 0},
        {"the tag's name", E + 2, 1, -1},
        {"the last hidden character", E - 1, 1, 0},
        {"the header's text", 1, 2, -1},
        {"the row's line end", markup.lineEnd(2), 1, -1},
        {"from the row into the next", markup.lineEnd(2) - 1, 4, -1},
        {"the next row", markup.lineStart(3), 3, -1},
        {"the whole block and its row", 0, markup.lineEnd(2), 0},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(e.length == 0 ? rules.expandBeforeInsert(e.position)
                                : rules.expandBeforeDelete(e.position, e.length),
                  e.expands);
    }
    EXPECT_EQ(rules.widenDeletion(F, 1, true, true), (std::pair{F, E}));
    EXPECT_EQ(rules.widenDeletion(E - 1, 1, true, true), (std::pair{F, E}));
    EXPECT_FALSE(rules.widenDeletion(E, 1, true, true));
    // A caret at the "<" is not in the block: collapsing leaves it there.
    EXPECT_EQ(rules.selectionAfterCollapse(0, E, E), (std::pair{E, E}));
    EXPECT_EQ(rules.selectionAfterCollapse(0, E - 1, E - 1), (std::pair{F, F}));
}

// Keyboard moves by the row as drawn: the box is one step, the tail is the row's text, End goes to
// the row's end; on rows without a collapsed block the stock move holds.
TEST(FoldRowMovesTest, TheBoxIsOneStepAndTheTailIsText) {
    // Lines:    0                          1                 2        3
    StyledJava java("Runnable r = new R() {\n  void f() {}\n  int x;\n}; // end\nint y;\n",
                    "fold=1,fold.compact=0");
    java.styleAll();
    Collapsed state;
    state.lines = {0};
    const FoldCaretRules rules(java.model, java.folds, state);
    const TextModel& t = java.model;
    const auto find = [&](const char* what) { return static_cast<int>(t.characters().find(what)); };
    const int F = find("{");
    const int E = find("};");
    using Motion = FoldCaretRules::Motion;
    const struct {
        const char* name;
        Motion motion;
        int from;
        std::optional<int> to;
    } moves[] = {
        {"right from the box's start", Motion::CharRight, F, E + 1},
        {"left from after the box", Motion::CharLeft, E + 1, F},
        {"left in the tail", Motion::CharLeft, E + 2, E + 1},
        {"right in the tail", Motion::CharRight, E + 1, E + 2},
        {"left from the next row's start: the row's end", Motion::CharLeft, t.lineStart(4), t.lineEnd(3)},
        {"right from the row's end", Motion::CharRight, t.lineEnd(3), t.lineStart(4)},
        {"word right from before the box's word: to the box", Motion::WordRight, F - 2, F},
        {"word right over the box", Motion::WordRight, F, E + 1},
        {"word left in the tail", Motion::WordLeft, t.lineEnd(3), t.lineEnd(3) - 3},
        {"word left from the tail's first word stops after the box", Motion::WordLeft, E + 2, E + 1},
        {"word left from after the box", Motion::WordLeft, E + 1, F},
        {"end from the header", Motion::LineEnd, t.lineStart(0), t.lineEnd(3)},
        {"end from the tail", Motion::LineEnd, E + 1, t.lineEnd(3)},
        {"home from the tail: the header's indentation", Motion::Home, E + 2, t.lineStart(0)},
        {"home on the header: the stock one", Motion::Home, F, std::nullopt},
        {"a row without a block", Motion::CharRight, t.lineStart(4), std::nullopt},
        {"end on a row without a block", Motion::LineEnd, t.lineStart(4), std::nullopt},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.name);
        EXPECT_EQ(rules.move(m.motion, m.from), m.to);
    }
}

// The row after a header's text: the box at the fold start, then the tail's runs of one style each,
// measured from their own start; a click's half of the box and its nearest tail boundary.
TEST(FoldRowLayoutTest, BoxThenTheTailInItsStyles) {
    // Lines:              0          1         2
    MemoryTextModel text("f() {\n  x();\n} catch\t(E e) {\n");
    text.setFoldLevel(0, 0x2400);
    text.setFoldLevel(1, 0x401);
    text.setFoldLevel(2, 0x401);
    const int F = static_cast<int>(text.characters().find('{'));
    const int E = static_cast<int>(text.characters().find('}'));
    // The tail: " catch" in style 5, the tab, "(E e) {" in style 0.
    std::string styles(text.characters().size(), '\0');
    for (int p = E + 1; p < E + 7; ++p)
        styles[static_cast<std::size_t>(p)] = 5;
    text.setStyles(0, styles);
    FoldData folds;
    folds.setFoldStart(0, F);
    folds.setFoldEnd(2, E, 0);
    struct : FoldState {
        bool expanded(int line) const override { return line != 0; }
    } state;
    const auto block = FoldCaretRules(text, folds, state).collapsedBlock(0);
    ASSERT_TRUE(block);
    // Style 5 is 10 pixels a character, style 0 is 7; a tab stop every 40 pixels from 0.
    const FoldRowLayout layout(
        text, *block, 100, 30,
        [](int style, std::string_view piece) {
            return static_cast<int>(piece.size()) * (style == 5 ? 10 : 7);
        },
        40, 0);
    EXPECT_EQ(layout.boxLeft(), 100);
    EXPECT_EQ(layout.boxRight(), 130);
    ASSERT_EQ(layout.runs().size(), 3u);
    EXPECT_EQ(layout.runs()[0].style, 5);
    EXPECT_EQ(layout.runs()[0].left, 130);
    EXPECT_EQ(layout.runs()[0].right, 190); // " catch"
    EXPECT_EQ(layout.runs()[1].right, 200); // the tab, to the stop at 200
    EXPECT_EQ(layout.runs()[2].right, 200 + 7 * 7);
    EXPECT_EQ(layout.right(), 249);
    EXPECT_EQ(layout.caretX(F), 100);
    EXPECT_EQ(layout.caretX(E + 1), 130);
    EXPECT_EQ(layout.caretX(E + 3), 150);
    EXPECT_EQ(layout.caretX(text.lineEnd(2)), 249);
    EXPECT_EQ(layout.caretX(E), -1) << "the block's end is hidden";
    EXPECT_EQ(layout.caretX(F + 1), -1);
    const int after = text.lineStart(3);
    const struct {
        const char* name;
        int x;
        int position;
    } clicks[] = {
        {"the box's left edge", 100, F},
        {"the box's left half", 114, F},
        {"the box's right half", 115, E + 1},
        {"the box's right edge", 130, E + 1},
        {"nearer the tail's second boundary", 136, E + 2},
        {"past the tail", 400, text.lineEnd(2)},
    };
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(layout.positionAt(c.x, after), c.position);
    }
    // A block without a tail: the right half is after the block.
    folds.replaceFoldEnds(2, {});
    const auto bare = FoldCaretRules(text, folds, state).collapsedBlock(0);
    const FoldRowLayout plain(
        text, *bare, 100, 30, [](int, std::string_view) { return 7; }, 40, 0);
    EXPECT_TRUE(plain.runs().empty());
    EXPECT_EQ(plain.right(), 130);
    EXPECT_EQ(plain.positionAt(120, after), after);
    EXPECT_EQ(plain.positionAt(101, after), F);
}

} // namespace

} // namespace talvor
