/*
 * Tests the text decisions behind call tips and completion without a window. Java snippets are
 * styled first, then CallTipDisplay is asked for the parameter at a caret, the span to highlight
 * in a tip page, and whether a caret move keeps the tip. CompletionInsertion is given plain
 * strings and positions and returns a decision, whose text, removal range, caret and flags are
 * compared with a table.
 */
#include "editors/language/CallTipDisplay.h"
#include "editors/language/CompletionInsertion.h"

#include "editing/JavaStylingSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace talvor;
using testsupport::StyledJava;

namespace {

bool javaCode(int style) {
    return style == 0 || style == 4 || style == 5 || style == 10 || style == 11;
}

// '(' after "f" is the call's open parenthesis; '|' the caret.
struct Call {
    // Must stay declared before java: members are initialised in declaration order, and strip
    // writes the caret while java is being built. Declared after it, the initialiser 0 would
    // overwrite that value.
    int caret = 0;
    StyledJava java;
    int openParen = 0;
    explicit Call(const std::string& text) : java(strip(text, caret), "fold=1") {
        java.styleAll();
        // Takes the first "f(" in the text, so no earlier name may end in f before a parenthesis.
        // In the snippets here f is at 21 and the parenthesis at 22.
        openParen = static_cast<int>(java.model.characters().find("f(")) + 1;
    }
    // Returns the text without its '|' and hands the caret back through the reference. The mark is
    // required: without one, erase throws std::out_of_range.
    static std::string strip(std::string text, int& caret) {
        caret = static_cast<int>(text.find('|'));
        text.erase(static_cast<std::size_t>(caret), 1);
        return text;
    }
};

// Only commas directly in f's own list count. In f(a, g(h(x, y), z), |) the commas within g and h
// are skipped and the two others give index 2.
TEST(CallTipDisplay, ParameterIndexCountsTopLevelCommasInCode) {
    const struct {
        const char* text;
        int index;
    } cases[] = {
        {"class A { void m() { f(|); } }", 0},
        {"class A { void m() { f(a, |); } }", 1},
        {"class A { void m() { f(a, g(b, c), |); } }", 2},
        {"class A { void m() { f(a, g(h(x, y), z), |); } }", 2},
        {"class A { void m() { f(a, \"x, y\", |); } }", 2},
        {"class A { void m() { f(a /* , */, b|); } }", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Call call(c.text);
        EXPECT_EQ(CallTipDisplay::parameterIndex(call.java.model, call.openParen, call.caret, javaCode),
                  c.index);
    }
}

TEST(CallTipDisplay, HighlightSpanOfAParameterInAPage) {
    // A span runs from just after "(" or a comma up to the next comma or ")", so later parameters
    // keep their leading space: " String b" is 24 to 33, end excluded.
    const std::string page = "\001 1 of 2 \002 void f(int a, String b, long c)";
    const struct {
        int index;
        bool found;
        const char* span;
    } cases[] = {{0, true, "int a"}, {1, true, " String b"}, {2, true, " long c"}, {3, false, ""}};
    for (const auto& c : cases) {
        int start = -1;
        int end = -1;
        EXPECT_EQ(CallTipDisplay::highlightSpan(page, c.index, start, end), c.found) << c.index;
        if (c.found) {
            EXPECT_EQ(page.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)),
                      c.span);
        }
    }
    int start = 0;
    int end = 0;
    EXPECT_FALSE(CallTipDisplay::highlightSpan("void g()", 0, start, end)) << "no parameter to highlight";
    EXPECT_EQ(CallTipDisplay::previousPage(1, 3), 3);
    EXPECT_EQ(CallTipDisplay::nextPage(3, 3), 1);
    EXPECT_EQ(CallTipDisplay::nextPage(1, 3), 2);
}

TEST(CallTipDisplay, TheTipStaysInsideTheListAndEndsAtAStatementEnd) {
    {
        Call call("class A { void m() { f(a, b|); x(); } }");
        // The open parenthesis is at 22 and close at 27, where the marked caret stands too. Carets
        // 23 to 27 count as inside the list; 22 and 28 cancel the tip.
        const int close = static_cast<int>(
            call.java.model.characters().find(')', static_cast<std::size_t>(call.openParen)));
        using M = CallTipDisplay::Move;
        EXPECT_EQ(
            CallTipDisplay::afterCaretMove(call.java.model, call.openParen, call.caret, close, javaCode),
            M::Refresh);
        EXPECT_EQ(CallTipDisplay::afterCaretMove(call.java.model, call.openParen, close, close, javaCode),
                  M::Refresh)
            << "just before the closing parenthesis";
        EXPECT_EQ(CallTipDisplay::afterCaretMove(call.java.model, call.openParen, close + 1, close, javaCode),
                  M::Cancel)
            << "after it";
        EXPECT_EQ(
            CallTipDisplay::afterCaretMove(call.java.model, call.openParen, call.openParen, close, javaCode),
            M::Cancel)
            << "before the open parenthesis";
    }
    {
        Call open("class A { void m() { f(a, b|\n int y; } }");
        using M = CallTipDisplay::Move;
        // With no closing parenthesis the caller passes -1 for close, and the tip then lasts until
        // the caret has passed a semicolon.
        EXPECT_EQ(CallTipDisplay::afterCaretMove(open.java.model, open.openParen, open.caret, -1, javaCode),
                  M::Refresh);
        const int afterSemicolon = static_cast<int>(open.java.model.characters().find("y;")) + 2;
        EXPECT_EQ(
            CallTipDisplay::afterCaretMove(open.java.model, open.openParen, afterSemicolon, -1, javaCode),
            M::Cancel);
    }
}

// A closedWith of 0 means Enter. There the caret offset counts back from the entry's end: -1 on
// length() gives 7, between the parentheses. For "java.u" closed with a dot, the entry is cut
// after its next dot, giving "java.util." and caret 10.
TEST(CompletionInsertion, EntryChosenByFillUpOrEnter) {
    const struct {
        const char* name;
        const char* entry;
        int caretOffset;
        const char* typed;
        char closedWith;
        const char* text; // nullptr: nothing inserted
        int caretAfterWordStart;
        bool consume;
        bool arm;
    } cases[] = {
        {"Enter replaces the typed part", "length()", -1, "le", 0, "length()", 7, false, false},
        {"a dot inserts one dot and asks for the next list", "length()", -1, "le", '.', "length().", 9, true,
         true},
        {"a dot stops at the entry's next dot", "java.util.List", 0, "java.u", '.', "java.util.", 10, true,
         true},
        {"an entry ending in > closed with > gives one >", "List<E>", -1, "Li", '>', "List<E>", 7, true,
         false},
        {"the typed word equals the entry", "size", 0, "size", ' ', nullptr, 4, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A start other than 0 shows that the decision holds document positions: "le" occupies 10
        // to 12, and Enter on length() leaves the caret at 17.
        const int wordStart = 10;
        const int caret = wordStart + static_cast<int>(std::string(c.typed).size());
        const auto d =
            CompletionInsertion::decide(c.entry, c.caretOffset, wordStart, caret, c.typed, c.closedWith);
        EXPECT_EQ(d.insertsNothing, c.text == nullptr);
        if (c.text != nullptr) {
            EXPECT_EQ(d.text, c.text);
            EXPECT_EQ(d.removeStart, wordStart);
            EXPECT_EQ(d.removeEnd, caret);
        }
        EXPECT_EQ(d.caret, wordStart + c.caretAfterWordStart);
        // A consumed character must not be inserted again by the caller, since the text already
        // ends with it. For "size" and a space nothing is inserted, so the space stays unconsumed.
        EXPECT_EQ(d.consumeFillUp, c.consume);
        EXPECT_EQ(d.armMemberList, c.arm);
    }
}

} // namespace
