#include "GuiTest.h"
#include "GuiTestSupport.h"

#include "editing/FoldData.h"
#include "editing/FoldKind.h"
#include "editing/wx/EditorControl.h"
#include "editing/wx/EditorControlEvent.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace talvor {

namespace {

// Lines:                0            1               2                  3       4             5
const char* const kJava =
    "class A {\n    void f() {\n        int x = 1;\n    }\n    void g() {\n        if (x) {\n"
    //  6                7          8        9            10
    "            y();\n        }\n    };\n    int z;\n}\n";

class FoldingTest : public GuiTest {
protected:
    EditorControl& newJavaEditor() {
        EditorControl& c = newEditor(kJava);
        c.useLexer(EditorLexer::Java);
        c.setLexerProperties("fold=1,fold.compact=0");
        c.SetMarginType(2, wxSTC_MARGIN_SYMBOL);
        c.SetMarginMask(2, wxSTC_MASK_FOLDERS);
        c.SetMarginWidth(2, 16);
        c.SetMarginSensitive(2, true);
        c.styleAll();
        guitest::settle();
        return c;
    }
    static int at(EditorControl& c, const char* what, int line) {
        return static_cast<int>(std::string(c.GetTextRaw().data())
                                    .find(what, static_cast<std::size_t>(c.PositionFromLine(line))));
    }
    static void key(EditorControl& c, int code, int modifiers = wxMOD_NONE) {
        wxKeyEvent down(wxEVT_KEY_DOWN);
        down.m_keyCode = code;
        down.m_shiftDown = (modifiers & wxMOD_SHIFT) != 0;
        down.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
        down.SetEventObject(&c);
        c.ProcessWindowEvent(down);
    }
    static std::string text(EditorControl& c) { return std::string(c.GetTextRaw().data()); }
};

TEST_F(FoldingTest, KeysMoveAroundACollapsedBlockAsTheTableSays) {
    const struct {
        const char* name;
        int anchorLine, anchorColumn; // where the selection starts: line, column (-1: the fold start)
        int code;
        int modifiers;
        int caretLine, caretColumn; // where the caret ends (-1: the fold start)
        bool anchorStays;
    } cases[] = {
        {"right from the fold start lands after the block's end", 1, -1, WXK_RIGHT, wxMOD_NONE, 3, 5, false},
        {"left from after the block's end", 3, 5, WXK_LEFT, wxMOD_NONE, 1, -1, false},
        {"left from the line after", 4, 0, WXK_LEFT, wxMOD_NONE, 1, -1, false},
        {"shift-right keeps the anchor", 1, -1, WXK_RIGHT, wxMOD_SHIFT, 3, 5, true},
        {"word right over the block", 1, -1, WXK_RIGHT, wxMOD_CONTROL, 3, 5, false},
        {"end of the header goes to the end of the block's last line", 1, 0, WXK_END, wxMOD_NONE, 3, 5,
         false},
        {"end elsewhere as the stock control does", 4, 0, WXK_END, wxMOD_NONE, 4, 14, false},
        {"home from a hidden line", 2, 3, WXK_HOME, wxMOD_NONE, 1, 4, false},
        {"down from the header", 1, 0, WXK_DOWN, wxMOD_NONE, 4, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorControl& e = newJavaEditor();
        e.collapse(1);
        ASSERT_FALSE(e.GetFoldExpanded(1));
        const int fs = e.foldData().foldStart(1);
        auto position = [&](int line, int column) {
            return column < 0 ? fs : e.PositionFromLine(line) + column;
        };
        const int anchor = position(c.anchorLine, c.anchorColumn);
        e.SetEmptySelection(anchor);
        key(e, c.code, c.modifiers);
        EXPECT_EQ(e.GetCurrentPos(), position(c.caretLine, c.caretColumn));
        EXPECT_EQ(e.GetAnchor(), c.anchorStays ? anchor : e.GetCurrentPos());
        EXPECT_FALSE(e.GetFoldExpanded(1));
    }
}

TEST_F(FoldingTest, BackspaceAfterABlockExpandsItThenDeletes) {
    EditorControl& e = newJavaEditor();
    e.collapse(1);
    e.SetEmptySelection(e.PositionFromLine(4));
    key(e, WXK_BACK);
    EXPECT_TRUE(e.GetFoldExpanded(1));
    EXPECT_TRUE(e.GetLineVisible(3));
    EXPECT_EQ(text(e).substr(static_cast<std::size_t>(e.PositionFromLine(3)), 15), "    }    void g");
}

// Delete on a collapsed header takes the block, once and undoably, and says how many lines went; one
// undo brings it back collapsed as it was (an inner collapsed block too). The stock control pulled the
// first hidden line onto the header instead.
TEST_F(FoldingTest, DeleteOnACollapsedHeaderRemovesTheBlockInOneUndoStep) {
    EditorControl& e = newJavaEditor();
    e.SetFocus();
    guitest::settle();
    if (!e.HasFocus())
        GTEST_SKIP() << "the display gives no keyboard focus";
    const std::string before = text(e);
    const struct {
        const char* name;
        int column; // on line 1; -1 the fold start
        const char* after;
    } cases[] = {
        {"at the fold start", -1, "    void f() \n    void g() {\n"},
    };
    int deletedLines = 0;
    e.Bind(EVT_EDITOR_BLOCK_DELETED, [&](EditorControlEvent& event) { deletedLines = event.lines(); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        e.collapse(1);
        e.SetEmptySelection(c.column < 0 ? e.foldData().foldStart(1) : e.PositionFromLine(1) + c.column);
        key(e, WXK_DELETE);
        EXPECT_EQ(
            text(e).substr(static_cast<std::size_t>(e.PositionFromLine(1)), std::string(c.after).size()),
            c.after);
        EXPECT_EQ(deletedLines, 3);
        e.Undo();
        EXPECT_EQ(text(e), before);
        guitest::settle();
        EXPECT_FALSE(e.GetFoldExpanded(1)) << "collapsed again";
        EXPECT_FALSE(e.GetLineVisible(2));
        EXPECT_TRUE(e.GetLineVisible(4));
        EXPECT_EQ(e.GetCurrentPos(), e.foldData().foldStart(1)) << "the caret where Delete was pressed";
        e.expand(1);
    }
    // A block holding a collapsed block: both come back collapsed.
    e.collapse(5);
    e.collapse(4);
    e.SetEmptySelection(e.foldData().foldStart(4));
    key(e, WXK_DELETE);
    EXPECT_EQ(deletedLines, 5);
    e.Undo();
    guitest::settle();
    EXPECT_EQ(text(e), before);
    EXPECT_FALSE(e.GetFoldExpanded(4));
    EXPECT_FALSE(e.GetFoldExpanded(5));
    e.expand(4);
    EXPECT_TRUE(e.GetLineVisible(5));
    EXPECT_FALSE(e.GetLineVisible(6)) << "the inner block stays collapsed";
    e.expand(5);
    // Fold data that no longer fits the text: the plain deletion of one character.
    e.collapse(1);
    e.foldData().setFoldStart(1, e.PositionFromLine(2) + 1);
    e.SetEmptySelection(e.GetLineEndPosition(1));
    key(e, WXK_DELETE);
    EXPECT_EQ(e.GetLength(), static_cast<int>(before.size()) - 1);
}

// Delete on a collapsed header takes the block only when it deletes the block's start; from the
// header's tail it deletes one character and the block stays collapsed.
TEST_F(FoldingTest, DeleteOnACollapsedHeadersTailDeletesOneCharacter) {
    const char* const java = "class A {\n    void f() { // go\n        int x = 1;\n    }\n    int z;\n}\n";
    const struct {
        const char* name;
        int column; // on line 1
        const char* line1;
        bool collapsed;
    } cases[] = {
        {"at the fold start", 13, "    void f() \n", false},
        {"in the middle of the tail", 16, "    void f() { / go\n", true},
        {"at the tail's last character", 19, "    void f() { // g\n", true},
        {"at the header's line end: the lines join, shown", 20, "    void f() { // go        int x = 1;\n",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorControl& e = newEditor(java);
        e.useLexer(EditorLexer::Java);
        e.setLexerProperties("fold=1,fold.compact=0");
        e.styleAll();
        e.SetFocus();
        guitest::settle();
        if (!e.HasFocus())
            GTEST_SKIP() << "the display gives no keyboard focus";
        e.collapse(1);
        ASSERT_FALSE(e.GetFoldExpanded(1));
        ASSERT_EQ(e.foldData().foldStart(1), e.PositionFromLine(1) + 13);
        e.SetEmptySelection(e.PositionFromLine(1) + c.column);
        key(e, WXK_DELETE);
        const std::string after = text(e);
        const std::size_t start = static_cast<std::size_t>(e.PositionFromLine(1));
        EXPECT_EQ(after.substr(start, after.find('\n', start) + 1 - start), c.line1);
        e.styleAll();
        EXPECT_EQ(!e.GetLineVisible(2), c.collapsed);
    }
}

// With automatic folding off, nothing in the stock control shows the lines of a collapsed header
// that stops being a header: every way a header can vanish, and the undo and redo of each, must
// leave every line shown.
TEST_F(FoldingTest, LinesOfACollapsedHeaderThatVanishesAreShown) {
    const struct {
        const char* name;
        std::function<void(EditorControl&)> change;
    } cases[] = {
        {"the brace commented out", [](EditorControl& e) { e.InsertText(e.foldData().foldStart(1), "//"); }},
        {"the brace deleted", [](EditorControl& e) { e.DeleteRange(e.foldData().foldStart(1), 1); }},
        {"the header line retyped",
         [](EditorControl& e) {
             e.SetTargetRange(e.PositionFromLine(1), e.GetLineEndPosition(1));
             e.ReplaceTarget("    int f;");
         }},
        {"the header line deleted",
         [](EditorControl& e) {
             e.DeleteRange(e.PositionFromLine(1), e.PositionFromLine(2) - e.PositionFromLine(1));
         }},
        {"the whole text replaced",
         [](EditorControl& e) { e.SetText("class B {\n    int a;\n    int b;\n}\n"); }},
        {"the outer header commented out",
         [](EditorControl& e) {
             e.collapse(0);
             e.InsertText(e.foldData().foldStart(0), "//");
         }},
    };
    // Shown unless a header that is still a collapsed header hides it.
    const auto allShown = [](EditorControl& e) {
        const FoldCaretRules rules = e.foldRules();
        for (int line = 0; line < e.GetLineCount(); ++line) {
            if (!e.GetLineVisible(line) && rules.visible(line))
                return "line " + std::to_string(line) + " hidden";
            if (!e.GetFoldExpanded(line) && (e.GetFoldLevel(line) & wxSTC_FOLDLEVELHEADERFLAG) == 0)
                return "line " + std::to_string(line) + " collapsed without being a header";
        }
        return std::string("all shown");
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorControl& e = newJavaEditor();
        e.collapse(1);
        e.collapse(5);
        ASSERT_FALSE(e.GetLineVisible(2));
        c.change(e);
        e.styleAll();
        EXPECT_EQ(allShown(e), "all shown") << "after the change";
        // The undo brings the header back expanded; collapsed again, the redo takes it away again.
        e.Undo();
        e.styleAll();
        EXPECT_EQ(allShown(e), "all shown") << "after the undo";
        e.collapse(1);
        e.Redo();
        e.styleAll();
        EXPECT_EQ(allShown(e), "all shown") << "after the redo";
    }
    // An undo that takes a header away: the brace typed back, collapsed, then undone.
    EditorControl& e = newJavaEditor();
    e.DeleteRange(e.foldData().foldStart(1), 1);
    e.styleAll();
    e.EmptyUndoBuffer();
    e.InsertText(e.GetLineEndPosition(1), "{");
    e.styleAll();
    e.collapse(1);
    ASSERT_FALSE(e.GetLineVisible(2));
    e.Undo();
    e.styleAll();
    EXPECT_EQ(allShown(e), "all shown") << "after undoing the brace";
}

TEST_F(FoldingTest, ACollapseMovesTheSelectionOutAndEditsInHiddenTextExpand) {
    EditorControl& e = newJavaEditor();
    const int inside = e.PositionFromLine(2) + 4;
    e.SetEmptySelection(inside);
    e.collapse(1);
    const int fs = e.foldData().foldStart(1);
    EXPECT_EQ(e.GetCurrentPos(), fs);
    EXPECT_EQ(e.GetAnchor(), fs);
    // An insertion into hidden text shows it.
    e.InsertText(inside, "y");
    EXPECT_TRUE(e.GetFoldExpanded(1));
    EXPECT_TRUE(e.GetLineVisible(2));
    // So do a replace and an undo that reach it.
    e.styleAll();
    e.collapse(1);
    e.SetTargetRange(inside, inside + 1);
    e.ReplaceTarget("zz");
    EXPECT_TRUE(e.GetLineVisible(2));
    e.styleAll();
    e.collapse(1);
    e.Undo();
    EXPECT_TRUE(e.GetLineVisible(2));
    EXPECT_TRUE(e.GetFoldExpanded(1));
}

TEST_F(FoldingTest, AMarginClickTogglesAndMovesTheSelectionOut) {
    EditorControl& e = newJavaEditor();
    e.SetEmptySelection(e.PositionFromLine(2) + 4);
    const int x = e.GetMarginWidth(0) + e.GetMarginWidth(1) + 8;
    const int y = e.PointFromPosition(e.PositionFromLine(1)).y + 2;
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        wxMouseEvent click(type);
        click.SetPosition(wxPoint(x, y));
        click.m_leftDown = type == wxEVT_LEFT_DOWN;
        click.SetEventObject(&e);
        e.ProcessWindowEvent(click);
    }
    EXPECT_FALSE(e.GetFoldExpanded(1));
    EXPECT_EQ(e.GetCurrentPos(), e.foldData().foldStart(1));
    EXPECT_TRUE(e.GetLineVisible(4));
    EXPECT_FALSE(e.GetLineVisible(2));
}

TEST_F(FoldingTest, HoverNotifiesOncePerBlock) {
    EditorControl& e = newJavaEditor();
    std::vector<int> heard;
    e.Bind(EVT_EDITOR_FOLD_HOVER, [&](EditorControlEvent& event) { heard.push_back(event.line()); });
    const int margin = e.GetMarginWidth(0) + e.GetMarginWidth(1);
    auto move = [&](int x, int line) {
        wxMouseEvent motion(wxEVT_MOTION);
        motion.SetPosition(wxPoint(x, e.PointFromPosition(e.PositionFromLine(line)).y + 2));
        motion.SetEventObject(&e);
        e.ProcessWindowEvent(motion);
    };
    const struct {
        const char* name;
        int x;
        int line;
        std::vector<int> heard;
    } cases[] = {
        {"down the margin inside one block", margin + 8, 1, {1}},
        {"", margin + 8, 2, {1}},
        {"", margin + 8, 3, {1}},
        {"a body line gives its innermost block", margin + 8, 6, {1, 5}},
        {"into the text", margin + 60, 6, {1, 5, -1}},
        {"on in the text", margin + 90, 2, {1, 5, -1}},
        {"the margin's left edge is outside", margin, 2, {1, 5, -1}},
        {"back in the margin", margin + 1, 9, {1, 5, -1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        move(c.x, c.line);
        EXPECT_EQ(heard, c.heard);
    }
    EXPECT_EQ(e.hoveredFoldHeader(), 0);
}

TEST_F(FoldingTest, PlaceholderTextsAreCopiedWithAFallbackKind) {
    EditorControl& e = newJavaEditor();
    std::string text = "{ ... }";
    EXPECT_TRUE(e.setFoldPlaceholderText(FoldKind::kBlock, text));
    text = "changed";
    EXPECT_EQ(e.foldPlaceholderText(FoldKind::kBlock), "{ ... }");
    EXPECT_EQ(e.foldPlaceholderText(FoldKind::kCData), "{ ... }");
    EXPECT_EQ(e.foldPlaceholderText(FoldKind::kMethod), "method");
    EXPECT_FALSE(e.setFoldPlaceholderText(40, "x"));
    EXPECT_EQ(e.foldPlaceholderText(40), "{ ... }");
}

// A collapsed comment and a collapsed method show their placeholders in their kinds' colours, each
// box on its own header's row where its block starts.
TEST_F(FoldingTest, PlaceholdersTakeTheColoursOfTheirFoldKind) {
    const wxColour commentBack(0x20, 0xC0, 0x40);
    const wxColour methodBack(0xC0, 0x30, 0xB0);
    EditorControl& e =
        newEditor("class A {\n    /* one\n       two */\n    void f() {\n        int x;\n    }\n"
                  "    int z;\n}\n");
    e.useLexer(EditorLexer::Java);
    e.setLexerProperties("fold=1,fold.compact=0,fold.comment=1,fold.method=1");
    e.styleAll();
    e.setFoldPlaceholders(true);
    // The box of a kind is drawn in the style of that number.
    e.StyleSetForeground(FoldKind::kComment, *wxBLACK);
    e.StyleSetBackground(FoldKind::kComment, commentBack);
    e.StyleSetForeground(FoldKind::kMethod, *wxWHITE);
    e.StyleSetBackground(FoldKind::kMethod, methodBack);
    ASSERT_EQ(e.foldData().foldKind(1), FoldKind::kComment);
    ASSERT_EQ(e.foldData().foldKind(3), FoldKind::kMethod);
    e.collapse(1);
    e.collapse(3);
    ASSERT_FALSE(e.GetLineVisible(2));
    ASSERT_FALSE(e.GetLineVisible(4));
    const wxImage shot = guitest::capture(e);
    guitest::keepScreenshot(shot, "fold-kind-colours");
    const int height = e.TextHeight(0);
    for (const auto& [line, colour, other] :
         {std::tuple{1, commentBack, methodBack}, std::tuple{3, methodBack, commentBack}}) {
        SCOPED_TRACE(line);
        const int top = e.PointFromPosition(e.PositionFromLine(line)).y;
        const wxRect row(0, top, shot.GetWidth(), height);
        const wxRect found = guitest::boundsOf(shot, colour, row);
        EXPECT_GT(found.GetWidth(), 10);
        // The box stands where the block starts on its header.
        EXPECT_GE(found.GetLeft(), e.PointFromPosition(e.foldData().foldStart(line)).x);
        EXPECT_LE(found.GetLeft(), e.PointFromPosition(e.foldData().foldStart(line)).x + 2);
        EXPECT_EQ(guitest::countPixels(shot, other, row), 0);
        // The whole box answers for its block, its right part (past the text's end) too.
        EXPECT_EQ(e.placeholderAt(wxPoint(found.GetRight() - 1, top + height / 2)), line);
        EXPECT_EQ(e.placeholderAt(wxPoint(found.GetLeft() + 1, top + height / 2)), line);
        EXPECT_EQ(e.placeholderAt(wxPoint(found.GetRight() + 20, top + height / 2)), -1);
    }
    // No box elsewhere: the rows of the other lines hold neither colour.
    const int methodTop = e.PointFromPosition(e.PositionFromLine(3)).y;
    const wxRect between(0, e.PointFromPosition(e.PositionFromLine(1)).y + height, shot.GetWidth(),
                         methodTop - e.PointFromPosition(e.PositionFromLine(1)).y - height);
    EXPECT_EQ(guitest::countPixels(shot, commentBack, between), 0);
    const wxRect below(0, methodTop + height, shot.GetWidth(), shot.GetHeight() - methodTop - height);
    EXPECT_EQ(guitest::countPixels(shot, methodBack, below), 0);
}

// A collapsed method on the screen: its header, the box in style 39's colours at the header's fold
// start, and the line after the block on the next row; a hovered block marked on its rows only.
TEST_F(FoldingTest, ScreenshotsOfACollapsedAndAHoveredBlock) {
    const wxColour box(0x30, 0x90, 0xE0);
    EditorControl& e = newJavaEditor();
    e.StyleSetBackground(wxSTC_STYLE_FOLDDISPLAYTEXT, box);
    e.StyleSetForeground(wxSTC_STYLE_FOLDDISPLAYTEXT, *wxBLACK);
    e.setFoldPlaceholders(true);
    e.setFoldPlaceholderText(FoldKind::kBlock, "... }");
    e.collapse(1);
    wxImage shot = guitest::capture(e);
    guitest::keepScreenshot(shot, "fold-collapsed");
    const int height = e.TextHeight(0);
    const int headerTop = e.PointFromPosition(e.PositionFromLine(1)).y;
    const wxRect header(0, headerTop, shot.GetWidth(), height);
    const wxRect found = guitest::boundsOf(shot, box, header);
    EXPECT_GT(found.GetWidth(), 10);
    EXPECT_GE(found.GetLeft(), e.PointFromPosition(e.foldData().foldStart(1)).x);
    EXPECT_EQ(
        guitest::countPixels(shot, box, wxRect(0, headerTop + height, shot.GetWidth(), shot.GetHeight())), 0);
    EXPECT_EQ(e.PointFromPosition(e.PositionFromLine(4)).y, headerTop + height);

    e.expand(1);
    e.MarkerDefine(EditorControl::kFoldHoverMarker, wxSTC_MARK_FULLRECT, wxColour(255, 128, 0),
                   wxColour(255, 128, 0));
    wxMouseEvent motion(wxEVT_MOTION);
    motion.SetPosition(wxPoint(e.GetMarginWidth(0) + e.GetMarginWidth(1) + 8, headerTop + 2));
    motion.SetEventObject(&e);
    e.ProcessWindowEvent(motion);
    shot = guitest::capture(e);
    guitest::keepScreenshot(shot, "fold-hovered");
    const wxColour orange(255, 128, 0);
    const wxRect marked = guitest::boundsOf(shot, orange, wxRect(0, 0, shot.GetWidth(), shot.GetHeight()));
    EXPECT_EQ(marked.GetTop(), headerTop);
    EXPECT_EQ(marked.GetBottom() + 1, e.PointFromPosition(e.PositionFromLine(4)).y);
}

// The header's text from its fold start on is covered by the box; a fold start before the header
// hides the whole header. Line ends shown with placeholders are arrows in the whitespace colour,
// after a collapsed block's box, and none after a last line without a line end.
TEST_F(FoldingTest, HiddenHeaderTextAndLineEndArrows) {
    const wxColour ink(0x10, 0x60, 0xD0);
    const wxColour arrow(0xE0, 0x20, 0x20);
    EditorControl& e = newJavaEditor();
    for (int style = 0; style < 32; ++style)
        e.StyleSetForeground(style, ink);
    e.StyleSetForeground(wxSTC_STYLE_DEFAULT, ink);
    e.setFoldPlaceholders(true);
    e.setFoldPlaceholderText(FoldKind::kBlock, "{...}");
    e.AppendText("int last;");
    e.styleAll();
    e.collapse(1);
    guitest::settle();
    const int height = e.TextHeight(0);
    const auto rowOf = [&](int line, int fromX, wxImage& shot) {
        const int top = e.PointFromPosition(e.PositionFromLine(line)).y;
        return wxRect(fromX, top, shot.GetWidth() - fromX, height);
    };
    const int fs = e.foldData().foldStart(1);
    ASSERT_EQ(e.GetCharAt(fs), '{');
    wxImage shot = guitest::capture(e);
    // The brace and the text after it are covered; the header's text before it stays.
    const int braceX = e.PointFromPosition(fs).x;
    EXPECT_GT(guitest::countPixels(shot, ink, wxRect(0, rowOf(1, 0, shot).y, braceX, height)), 0);

    e.foldData().setFoldStart(1, -1);
    e.Refresh();
    guitest::settle();
    shot = guitest::capture(e);
    guitest::keepScreenshot(shot, "fold-start-before-header");
    const int textLeft = e.GetMarginWidth(0) + e.GetMarginWidth(1) + e.GetMarginWidth(2);
    EXPECT_EQ(guitest::countPixels(shot, ink, rowOf(1, textLeft, shot)), 0);
    EXPECT_GT(guitest::countPixels(shot, ink, rowOf(0, textLeft, shot)), 0);

    e.SetWhitespaceForeground(true, arrow);
    e.SetViewEOL(true);
    e.foldData().setFoldStart(1, fs);
    e.Refresh();
    guitest::settle();
    shot = guitest::capture(e);
    guitest::keepScreenshot(shot, "line-end-arrows");
    const int lastLine = e.GetLineCount() - 1;
    for (int line : {0, 4, 9}) {
        SCOPED_TRACE(line);
        const int x = e.PointFromPosition(e.GetLineEndPosition(line)).x;
        const wxRect found = guitest::boundsOf(shot, arrow, rowOf(line, 0, shot));
        EXPECT_GE(found.GetLeft(), x);
        EXPECT_LE(found.GetLeft(), x + 2);
        // No stock line-end mark in the text colour after the line's end.
        EXPECT_EQ(guitest::countPixels(shot, ink, rowOf(line, x, shot)), 0);
    }
    // The collapsed header's arrow follows its box.
    const wxRect headerArrow = guitest::boundsOf(shot, arrow, rowOf(1, 0, shot));
    EXPECT_GT(headerArrow.GetLeft(), braceX + e.TextWidth(wxSTC_STYLE_DEFAULT, "{..."));
    EXPECT_EQ(guitest::countPixels(shot, arrow, rowOf(lastLine, 0, shot)), 0);

    e.SetViewEOL(false);
    guitest::settle();
    shot = guitest::capture(e);
    EXPECT_EQ(guitest::countPixels(shot, arrow, wxRect(0, 0, shot.GetWidth(), shot.GetHeight())), 0);
}

} // namespace

} // namespace talvor
