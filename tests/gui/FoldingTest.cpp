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
        guitest::pressKey(c, code, modifiers);
    }
    static std::string text(EditorControl& c) { return std::string(c.GetTextRaw().data()); }
    // Whether the control has the keyboard focus once asked for it (a display may give none).
    static bool focused(EditorControl& c) {
        c.SetFocus();
        guitest::settle();
        return c.HasFocus();
    }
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
    if (!focused(e))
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
        // The block's preview, up as the pointer rests on the box, goes with the block.
        e.CallTipShow(e.foldData().foldStart(1), "void f() {");
        key(e, WXK_DELETE);
        EXPECT_EQ(
            text(e).substr(static_cast<std::size_t>(e.PositionFromLine(1)), std::string(c.after).size()),
            c.after);
        EXPECT_EQ(deletedLines, 3);
        EXPECT_FALSE(e.CallTipActive()) << "the deleted block's preview is still up";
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

// Whoever hears of a change after the control (a view whose handler paints, and so styles, while
// the change is told: the tab of a file just modified gets its "*") finds the fold data moved with
// the text: the collapsed blocks below a widened Delete, and the block itself after the undo, keep
// their fold starts on their headers.
TEST_F(FoldingTest, FoldDataMovesBeforeTheViewsHearOfAChange) {
    EditorControl& e = newJavaEditor();
    if (!focused(e))
        GTEST_SKIP() << "the display gives no keyboard focus";
    const std::string before = text(e);
    // As a view binds, after the control was made: styles all while the change is told.
    e.Bind(wxEVT_STC_MODIFIED, [&](wxStyledTextEvent& event) {
        event.Skip();
        if ((event.GetModificationType() & (wxSTC_MOD_INSERTTEXT | wxSTC_MOD_DELETETEXT)) != 0)
            e.styleAll();
    });
    e.collapse(5);
    e.collapse(1);
    e.SetEmptySelection(e.foldData().foldStart(1));
    key(e, WXK_DELETE);
    ASSERT_EQ(text(e).substr(0, 30), "class A {\n    void f() \n    vo");
    // "    void g() {" is line 2 now, "        if (x) {" line 3.
    for (int line : {2, 3}) {
        SCOPED_TRACE(line);
        const int start = e.foldData().foldStart(line);
        EXPECT_EQ(e.LineFromPosition(start), line);
        EXPECT_EQ(e.GetCharAt(start), '{');
    }
    EXPECT_TRUE(e.foldRules().collapsedBlock(3));
    e.Undo();
    guitest::settle();
    EXPECT_EQ(text(e), before);
    const auto block = e.foldRules().collapsedBlock(1);
    ASSERT_TRUE(block) << "collapsed again with its fold start on its header";
    EXPECT_EQ(e.GetCharAt(block->foldStart), '{');
    EXPECT_EQ(e.LineFromPosition(block->foldStart), 1);
}

// Delete on a collapsed header takes the block only when it deletes the block's start; a deletion
// in the header's text behind the box (where no key or click puts the caret, but a program's edit
// may reach) deletes one character and opens the block, so that it shows where it went.
TEST_F(FoldingTest, DeleteOnACollapsedHeaderTakesTheBlockOrOpensIt) {
    const char* const java = "class A {\n    void f() { // go\n        int x = 1;\n    }\n    int z;\n}\n";
    const struct {
        const char* name;
        int column; // on line 1
        const char* line1;
        bool collapsed;
    } cases[] = {
        {"at the fold start", 13, "    void f() \n", false},
        {"in the hidden text", 16, "    void f() { / go\n", false},
        {"at the hidden text's last character", 19, "    void f() { // g\n", false},
        {"at the header's line end: the lines join, shown", 20, "    void f() { // go        int x = 1;\n",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorControl& e = newEditor(java);
        e.useLexer(EditorLexer::Java);
        e.setLexerProperties("fold=1,fold.compact=0");
        e.styleAll();
        if (!focused(e))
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
    const wxColour commentInk(0x20, 0xC0, 0x40);
    const wxColour methodInk(0xC0, 0x30, 0xB0);
    EditorControl& e =
        newEditor("class A {\n    /* one\n       two */\n    void f() {\n        int x;\n    }\n"
                  "    int z;\n}\n");
    e.useLexer(EditorLexer::Java);
    e.setLexerProperties("fold=1,fold.compact=0,fold.comment=1,fold.method=1");
    e.styleAll();
    e.setFoldPlaceholders(true);
    // The box of a kind is drawn in the style of that number: its frame and text.
    e.StyleSetForeground(FoldKind::kComment, commentInk);
    e.StyleSetForeground(FoldKind::kMethod, methodInk);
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
         {std::tuple{1, commentInk, methodInk}, std::tuple{3, methodInk, commentInk}}) {
        SCOPED_TRACE(line);
        const int top = e.PointFromPosition(e.PositionFromLine(line)).y;
        const wxRect row(0, top, shot.GetWidth(), height);
        const wxRect found = guitest::boundsOf(shot, colour, row, 0);
        EXPECT_GT(found.GetWidth(), 10);
        // The box stands where the block starts on its header, its frame a line below the row's top.
        EXPECT_EQ(found.GetLeft(), e.PointFromPosition(e.foldData().foldStart(line)).x);
        EXPECT_EQ(found.GetTop(), top + 1);
        EXPECT_EQ(found.GetBottom(), top + height - 2);
        EXPECT_EQ(guitest::countPixels(shot, other, row, 0), 0);
        // The whole box answers for its block, nothing after it.
        EXPECT_EQ(e.placeholderAt(wxPoint(found.GetRight() - 1, top + height / 2)), line);
        EXPECT_EQ(e.placeholderAt(wxPoint(found.GetLeft() + 1, top + height / 2)), line);
        EXPECT_EQ(e.placeholderAt(wxPoint(found.GetRight() + 20, top + height / 2)), -1);
    }
}

// A hovered block: its fold markers' lines and signs in orange, in the fold margin only, from its
// header's row through its last line's; the rows above and below keep the stock colours.
TEST_F(FoldingTest, TheHoveredBlockIsDrawnInOrangeInTheFoldMargin) {
    EditorControl& e = newJavaEditor();
    const wxColour tree(0, 0, 0);
    e.MarkerDefine(wxSTC_MARKNUM_FOLDEROPEN, wxSTC_MARK_BOXMINUS, *wxWHITE, tree);
    e.MarkerDefine(wxSTC_MARKNUM_FOLDER, wxSTC_MARK_BOXPLUS, *wxWHITE, tree);
    e.MarkerDefine(wxSTC_MARKNUM_FOLDERSUB, wxSTC_MARK_VLINE, *wxWHITE, tree);
    e.MarkerDefine(wxSTC_MARKNUM_FOLDERTAIL, wxSTC_MARK_LCORNER, *wxWHITE, tree);
    e.MarkerDefine(wxSTC_MARKNUM_FOLDEREND, wxSTC_MARK_BOXPLUSCONNECTED, *wxWHITE, tree);
    e.MarkerDefine(wxSTC_MARKNUM_FOLDEROPENMID, wxSTC_MARK_BOXMINUSCONNECTED, *wxWHITE, tree);
    e.MarkerDefine(wxSTC_MARKNUM_FOLDERMIDTAIL, wxSTC_MARK_TCORNER, *wxWHITE, tree);
    const int margin = e.GetMarginWidth(0) + e.GetMarginWidth(1);
    const int width = e.GetMarginWidth(2);
    const int height = e.TextHeight(0);
    const auto top = [&](int line) { return e.PointFromPosition(e.PositionFromLine(line)).y; };
    const auto treeRows = [&](const wxImage& shot, const wxColour& colour) {
        std::vector<int> lines;
        for (int line = 0; line < e.GetLineCount() - 1; ++line)
            if (guitest::countPixels(shot, colour, wxRect(margin, top(line), width, height), 0) > 0)
                lines.push_back(line);
        return lines;
    };
    wxImage shot = guitest::capture(e);
    EXPECT_TRUE(treeRows(shot, EditorControl::kFoldHoverColour).empty());

    wxMouseEvent motion(wxEVT_MOTION);
    motion.SetPosition(wxPoint(margin + width / 2, top(4) + 2));
    motion.SetEventObject(&e);
    e.ProcessWindowEvent(motion);
    ASSERT_EQ(e.hoveredFoldHeader(), 4);
    e.Refresh();
    guitest::settle();
    shot = guitest::capture(e);
    guitest::keepScreenshot(shot, "fold-hovered");
    // The block of "void g() {" runs from line 4 to line 8; its tree is orange there, black above.
    EXPECT_EQ(treeRows(shot, EditorControl::kFoldHoverColour), (std::vector<int>{4, 5, 6, 7, 8}));
    const wxRect text(margin + width, 0, shot.GetWidth() - margin - width, shot.GetHeight());
    EXPECT_EQ(guitest::countPixels(shot, EditorControl::kFoldHoverColour, text, 0), 0);
    EXPECT_GT(guitest::countPixels(shot, tree, wxRect(margin, top(1), width, height), 0), 0);
    // The header's box: an orange frame and minus, the white inside kept.
    const wxRect header(margin, top(4), width, height);
    EXPECT_GT(guitest::countPixels(shot, EditorControl::kFoldHoverColour, header, 0), 10);
    EXPECT_GT(guitest::countPixels(shot, *wxWHITE, header, 0), 0);
    // A line inside the block is orange whole; the header keeps black only where it joins the
    // class's tree above its box.
    EXPECT_EQ(guitest::countPixels(shot, tree, wxRect(margin, top(6), width, height), 0), 0);
    EXPECT_EQ(guitest::countPixels(shot, tree, wxRect(margin, top(4) + height / 2, width, height / 2), 0), 0);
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
    // Fold data that does not fit the header: its text stays whole (the caret can reach all of it),
    // a box after its end says that the block is collapsed.
    const int endX = e.PointFromPosition(e.GetLineEndPosition(1)).x;
    EXPECT_GT(guitest::countPixels(shot, ink, wxRect(braceX, rowOf(1, 0, shot).y, endX - braceX, height)), 0);
    const wxColour frame = e.StyleGetForeground(wxSTC_STYLE_FOLDDISPLAYTEXT);
    EXPECT_GE(guitest::boundsOf(shot, frame, rowOf(1, endX, shot), 0).GetLeft(), endX);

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

// A collapsed row as it shows: the header's text up to the fold start, the box, the block's tail. A
// click on the box's halves and keys put the caret where the row shows it; text typed into the tail
// goes there with the block still collapsed, text typed into hidden text opens the block first.
TEST_F(FoldingTest, ClicksKeysAndTypingOnACollapsedRow) {
    EditorControl& e = newJavaEditor();
    e.setFoldPlaceholders(true);
    e.collapse(4); // "    void g() {" through "    };"
    guitest::settle();
    const auto block = e.foldRules().collapsedBlock(4);
    ASSERT_TRUE(block);
    ASSERT_EQ(e.GetCharAt(block->end), '}');
    ASSERT_EQ(block->tailStart, block->end + 1);
    const std::optional<wxRect> box = e.characterBox(block->foldStart);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->x, e.PointFromPosition(block->foldStart).x);
    EXPECT_EQ(box->y, e.PointFromPosition(e.PositionFromLine(4)).y);
    // The tail's ";" right after the box, on the header's row; hidden text nowhere.
    const std::optional<wxRect> semicolon = e.characterBox(block->tailStart);
    ASSERT_TRUE(semicolon);
    EXPECT_EQ(semicolon->x, box->GetRight() + 1);
    EXPECT_EQ(semicolon->y, box->y);
    EXPECT_FALSE(e.characterBox(block->foldStart + 1));
    EXPECT_FALSE(e.characterBox(e.PositionFromLine(6)));

    const auto click = [&](int x) {
        for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
            wxMouseEvent event(type);
            event.SetPosition(wxPoint(x, box->y + box->height / 2));
            event.m_leftDown = type == wxEVT_LEFT_DOWN;
            event.SetEventObject(&e);
            e.ProcessWindowEvent(event);
        }
    };
    click(box->x + box->width / 4);
    EXPECT_EQ(e.GetCurrentPos(), block->foldStart) << "the left half: the fold start";
    click(box->GetRight() - box->width / 4);
    EXPECT_EQ(e.GetCurrentPos(), block->tailStart) << "the right half: after the block";
    click(semicolon->GetRight() + 40);
    EXPECT_EQ(e.GetCurrentPos(), e.GetLineEndPosition(8)) << "past the tail: its end";
    EXPECT_FALSE(e.GetFoldExpanded(4));

    // Up and down from the tail go to the rows above and below the header's.
    key(e, WXK_UP);
    EXPECT_EQ(e.LineFromPosition(e.GetCurrentPos()), 3);
    e.SetEmptySelection(e.GetLineEndPosition(8));
    key(e, WXK_DOWN);
    EXPECT_EQ(e.LineFromPosition(e.GetCurrentPos()), 9);
    // Up onto the collapsed row from below: the column the row shows there.
    e.SetEmptySelection(e.PositionFromLine(9) + 5);
    key(e, WXK_UP);
    EXPECT_EQ(e.GetCurrentPos(), e.PositionFromLine(4) + 5);

    // Typed into the tail: the block stays collapsed, the text goes after the box.
    e.SetEmptySelection(e.GetLineEndPosition(8));
    e.AddText("x");
    EXPECT_FALSE(e.GetFoldExpanded(4));
    EXPECT_FALSE(e.GetLineVisible(6));
    EXPECT_EQ(text(e).substr(static_cast<std::size_t>(e.PositionFromLine(8)), 7), "    };x");
    ASSERT_TRUE(e.characterBox(e.GetLineEndPosition(8) - 1));
    EXPECT_EQ(e.characterBox(e.GetLineEndPosition(8) - 1)->y, box->y);
    // Typed before the box: the same, the box after the new text.
    const int foldStart = e.foldRules().collapsedBlock(4)->foldStart;
    e.SetEmptySelection(foldStart);
    e.AddText("y");
    EXPECT_FALSE(e.GetFoldExpanded(4));
    e.styleAll();
    ASSERT_TRUE(e.foldRules().collapsedBlock(4));
    EXPECT_EQ(e.foldRules().collapsedBlock(4)->foldStart, foldStart + 1);
    EXPECT_EQ(e.characterBox(foldStart + 1)->x, e.PointFromPosition(foldStart + 1).x);
    // Typed into hidden text (as an edit of the program might): the block opens first.
    e.SetEmptySelection(e.GetLineEndPosition(4));
    e.AddText("z");
    EXPECT_TRUE(e.GetFoldExpanded(4));
    EXPECT_TRUE(e.GetLineVisible(6));
}

// The tail after a box is drawn as the control draws the same text on a line of its own: in each
// style's font, a face the system lacks standing in as the toolkit finds it for the control, one
// character after the other without gaps.
TEST_F(FoldingTest, TheTailIsDrawnAsTheControlDrawsText) {
    //                        0            1                2                 3
    EditorControl& e = newEditor("class Q {\n    int area() {\n        return 1;\n    }uick(1); // area\n"
                                 //   4
                                 "    int b = uick(1); // area\n}\n");
    e.StyleSetFaceName(wxSTC_STYLE_DEFAULT, "Courier New");
    e.StyleSetSize(wxSTC_STYLE_DEFAULT, 11);
    e.StyleClearAll();
    e.StyleSetForeground(2, wxColour(0x00, 0x80, 0x00)); // line comments
    e.StyleSetForeground(4, wxColour(0x00, 0x00, 0xFF)); // numbers
    e.StyleSetBold(10, true);                            // operators
    e.useLexer(EditorLexer::Java);
    e.setLexerProperties("fold=1,fold.compact=0");
    e.styleAll();
    e.setFoldPlaceholders(true);
    e.collapse(1);
    guitest::settle();
    const int tail = at(e, "uick", 3);
    const int reference = at(e, "uick", 4);
    const int length = e.GetLineEndPosition(4) - reference;
    const std::optional<wxRect> first = e.characterBox(tail);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->y, e.PointFromPosition(e.PositionFromLine(1)).y) << "the tail on the header's row";
    const wxImage shot = guitest::capture(e);
    guitest::keepScreenshot(shot, "fold-tail-font");
    const wxPoint other = e.PointFromPosition(reference);
    const int width = e.PointFromPosition(reference + length).x - other.x + 4;
    int differing = 0;
    for (int y = 0; y < e.TextHeight(1); ++y)
        for (int x = 0; x < width; ++x) {
            const auto pixel = [&](int px, int py) {
                return std::tuple(shot.GetRed(px, py), shot.GetGreen(px, py), shot.GetBlue(px, py));
            };
            if (pixel(first->x + x, first->y + y) != pixel(other.x + x, other.y + y))
                ++differing;
        }
    EXPECT_LE(differing, 3) << "pixels of the tail unlike the same text on its own line";
}

// The row is drawn as the stock control draws a line: a translucent line marker (the current line's
// band) runs on unbroken under the box and the tail, also under a header whose text the box covers
// from its first column; the caret in the tail is drawn after the box.
TEST_F(FoldingTest, TheBandAndTheCaretOnACollapsedRow) {
    EditorControl& e = newEditor("/* a\n   b */\nint x;\n");
    e.useLexer(EditorLexer::Java);
    e.setLexerProperties("fold=1,fold.compact=0,fold.comment=1");
    e.styleAll();
    e.setFoldPlaceholders(true);
    const wxColour band(0x20, 0x60, 0xF0);
    e.MarkerDefine(5, wxSTC_MARK_BACKGROUND, band, band);
    e.MarkerSetAlpha(5, 50);
    e.SetMarginMask(1, e.GetMarginMask(1) | (1 << 5));
    e.SetMarginWidth(1, 8);
    e.MarkerAdd(0, 5);
    e.collapse(0);
    ASSERT_FALSE(e.GetLineVisible(1));
    ASSERT_EQ(e.foldData().foldStart(0), 0) << "the comment's block starts at its first column";
    e.SetFocus();
    e.SetCaretPeriod(0);                          // a steady caret for the picture
    e.SetEmptySelection(e.GetLineEndPosition(1)); // after "*/": the tail's end
    guitest::settle();
    wxImage shot = guitest::capture(e);
    guitest::keepScreenshot(shot, "fold-band-caret");
    const int top = e.PointFromPosition(0).y;
    const int height = e.TextHeight(0);
    const int textLeft = e.PointFromPosition(0).x;
    // Each pixel row of the band reads as the stock control drew it far right on the row, but for the
    // box and the caret.
    const std::optional<wxRect> box = e.characterBox(0);
    const std::optional<wxRect> end = e.characterBox(e.GetCurrentPos());
    ASSERT_TRUE(box && end);
    const auto pixel = [&](int x, int y) {
        return wxColour(shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y));
    };
    for (int y : {top, top + height / 2, top + height - 1}) {
        const wxColour drawn = pixel(shot.GetWidth() - 30, y);
        ASSERT_NE(drawn, *wxWHITE);
        for (int x = textLeft; x < shot.GetWidth() - 30; ++x) {
            if ((x >= box->x && x <= box->GetRight()) ||
                (x >= end->x - 1 && x < end->x - 1 + std::max(1, e.GetCaretWidth())))
                continue;
            SCOPED_TRACE(wxString::Format("%d, %d", x, y).ToStdString());
            // Within a unit or two where the stock frame's antialiasing rounds its own way.
            const wxColour at = pixel(x, y);
            ASSERT_LE(std::abs(at.Red() - drawn.Red()) + std::abs(at.Green() - drawn.Green()) +
                          std::abs(at.Blue() - drawn.Blue()),
                      6);
        }
    }
    if (!e.HasFocus())
        GTEST_SKIP() << "the display gives no keyboard focus: no caret drawn";
    // The caret: a column of the caret's colour over the row's height, after the box.
    int caretColumn = -1;
    for (int x = box->x + 1; x < end->x + 3 && caretColumn < 0; ++x)
        if (guitest::countPixels(shot, e.GetCaretForeground(), wxRect(x, top, 1, height), 0) == height)
            caretColumn = x;
    EXPECT_EQ(caretColumn, end->x - 1);
}

} // namespace

} // namespace talvor
