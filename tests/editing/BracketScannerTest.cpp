/*
 * Checks bracket searches over a small in-memory text in which every byte can carry a style. Each
 * table row gives a text, a row of style marks, a start position and the position expected, with
 * -1 for no bracket found. The first test runs the four scans with a predicate that hides comment
 * brackets and treats all kinds of bracket alike. The second runs braceMatch without a predicate,
 * where the partner must agree in kind and style.
 */
#include "editing/BracketScanner.h"

#include "editing/MemoryTextModel.h"

#include <gtest/gtest.h>

namespace talvor {

namespace {

constexpr int kCode = 0;
constexpr int kComment = 1;

// Text and styles side by side: a '#' in the style row marks a comment character, an unstyled tail
// is marked by the style row ending early.
MemoryTextModel styled(std::string_view text, std::string_view commentMarks) {
    MemoryTextModel model(text);
    std::string styles;
    for (char mark : commentMarks)
        styles.push_back(static_cast<char>(mark == '#' ? kComment : kCode));
    // Styles go by byte, not by character, so a mark row needs one mark for each byte of UTF-8
    // text. Bytes past its end stay unstyled.
    model.setStyles(0, styles);
    return model;
}

// True means that a bracket of this style is passed over.
bool rejectComments(int style) {
    return style == kComment;
}

enum class Scan { EnclosingBack, EnclosingForward, FindBack, FindForward };

} // namespace

TEST(BracketScannerTest, ScansAsTheTableSays) {
    const struct {
        const char* name;
        std::string_view text;
        std::string_view marks; // shorter than the text: the rest is unstyled
        Scan scan;
        int position;
        int expected;
    } cases[] = {
        {"closing at p, forward: itself", "f(a)", "....", Scan::EnclosingForward, 3, 3},
        {"closing at p, backward: its match", "f(a)", "....", Scan::EnclosingBack, 3, 1},
        {"after an opening brace, backward: the brace", "x{ y }", "......", Scan::EnclosingBack, 2, 1},
        {"after a closing brace, outward back: its match", "{ a }b", "......", Scan::FindBack, 5, 0},
        {"kinds are not told apart", "a[b c)d", ".......", Scan::EnclosingForward, 3, 5},
        {"enclosing forward skips a nested pair", "(a (b) c)", ".........", Scan::EnclosingForward, 2, 8},
        {"enclosing back skips a nested pair", "(a (b) c)", ".........", Scan::EnclosingBack, 7, 0},
        {"after an opening bracket, outward forward: its match", "{ (x) }", ".......", Scan::FindForward, 1,
         6},
        {"opening at p, forward: its match", "{ (x) }", ".......", Scan::FindForward, 2, 4},
        {"comment bracket ignored", "( /*)*/ )", "...####..", Scan::EnclosingForward, 1, 8},
        {"comment bracket beyond the styled text counts", "( /*)*/ )", "...", Scan::EnclosingForward, 1, 4},
        {"no enclosing bracket", "a b c", ".....", Scan::EnclosingBack, 2, -1},
        {"unbalanced to the end", "( ( )", ".....", Scan::EnclosingForward, 1, -1},
        {"bracket at p in a comment is none", "(/*)*/)", ".#####.", Scan::EnclosingForward, 3, 6},
        {"utf-8 text between", "(\xC3\xA9\xE2\x82\xAC)", "......", Scan::EnclosingForward, 1, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MemoryTextModel model = styled(c.text, c.marks);
        const BracketScanner scanner(model, rejectComments);
        // No row expects -2, whereas -1 is a real answer, so a scan missing from the switch can't
        // pass for "none found".
        int found = -2;
        switch (c.scan) {
        case Scan::EnclosingBack:
            found = scanner.enclosingBack(c.position);
            break;
        case Scan::EnclosingForward:
            found = scanner.enclosingForward(c.position);
            break;
        case Scan::FindBack:
            found = scanner.findBack(c.position);
            break;
        case Scan::FindForward:
            found = scanner.findForward(c.position);
            break;
        }
        EXPECT_EQ(found, c.expected);
    }
}

TEST(BracketScannerTest, BraceMatchKeepsKindAndStyle) {
    const struct {
        const char* name;
        std::string_view text;
        std::string_view marks;
        int position;
        int expected;
    } cases[] = {
        {"plain pair", "(a)", "...", 0, 2},
        {"backward", "(a)", "...", 2, 0},
        {"other kinds skipped", "([)]", "....", 0, 2},
        {"another style skipped", "(/*)*/)", "..####.", 0, 6},
        {"unstyled tail compared by character only", "(/*)*/)", ".", 0, 3},
        {"no bracket", "abc", "...", 1, -1},
        {"unbalanced", "((a)", "....", 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MemoryTextModel model = styled(c.text, c.marks);
        EXPECT_EQ(BracketScanner(model).braceMatch(c.position), c.expected);
    }
}

} // namespace talvor
