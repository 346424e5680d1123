#include "GuiTest.h"
#include "GuiTestSupport.h"

#include "editing/BracketScanner.h"
#include "editing/CppFolder.h"
#include "editing/FoldData.h"
#include "editing/FoldKind.h"
#include "editing/JavaStylingSupport.h"
#include "editing/LexerProperties.h"
#include "editing/LongLines.h"
#include "editing/MarkupFolder.h"
#include "editing/MemoryTextModel.h"
#include "editing/StyleDump.h"
#include "editing/wx/EditorControl.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>

namespace talvor {

namespace {

using testsupport::freshDump;
using testsupport::kJavaPropertySets;
using testsupport::readFile;

std::string fixture(const std::string& name) {
    return readFile(std::string(TALVOR_FIXTURES_DIR) + "/editing/" + name);
}

class EditorControlTest : public GuiTest {};

// The control asks for styling as it paints; our styler answers it. The result is the one the
// styler gives headless, before and after edits.
TEST_F(EditorControlTest, JavaStyledByTheControlMatchesTheGoldenDumps) {
    for (const testsupport::GoldenCase& c : testsupport::kGoldenCases) {
        SCOPED_TRACE(c.golden);
        std::string text = fixture(c.fixture);
        if (c.crlf)
            text = testsupport::toCrlf(text);
        EditorControl& control = newEditor();
        control.useLexer(EditorLexer::Java);
        control.setLexerProperties(kJavaPropertySets[c.propertySet]);
        control.AppendTextRaw(text.data(), static_cast<int>(text.size()));
        guitest::settle(); // painting styles the visible lines first
        control.styleAll();
        EXPECT_EQ(dumpStyledLines(control.textModel(), control.foldData()), fixture(c.golden));
    }
}

TEST_F(EditorControlTest, RestylingOnTheControlAfterEditsEqualsAFreshPass) {
    const char* properties = kJavaPropertySets[1];
    EditorControl& control = newEditor(fixture("Edits.java"));
    control.useLexer(EditorLexer::Java);
    control.setLexerProperties(properties);
    control.styleAll();
    StcTextModel& model = control.textModel();
    const struct {
        const char* name;
        const char* find;
        const char* insert;
        int remove;
    } edits[] = {
        {"open a block comment", "class", "/* ", 0},
        {"close it", "import", " */", 0},
        {"new class name used above", "}", "\nclass Later {}\n", 0},
        {"delete a closing brace", "}", "", 1},
        {"break a line", "{", "\n", 0},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.name);
        const auto at = static_cast<int>(model.characters().rfind(e.find));
        ASSERT_GE(at, 0);
        if (e.remove > 0)
            model.deleteRange(at, e.remove);
        else
            model.insertText(at, e.insert);
        guitest::settle();
        control.styleAll();
        EXPECT_EQ(dumpStyledLines(model, control.foldData()), freshDump(model.characters(), properties));
    }
}

// A long line is laid out in part: the text around the caret, the rest hidden. There the caret's x
// and the character under the mouse are those of the same text laid out whole as a short line, with
// tabs, two- and three-byte, wide and combining characters in it.
TEST_F(EditorControlTest, ALongLinePlacesTheCaretAndHitsAsTheSameShortLine) {
    const std::string unit = "ab\tc\xC3\xA9\xE4\xB8\xAD"
                             "e\xCC\x81 ";
    std::string line;
    while (line.size() < 3 * static_cast<std::size_t>(kLongLineBytes))
        line += unit;
    EditorControl& control = newEditor({}, wxSize(900, 200));
    control.useLexer(EditorLexer::Java);
    const std::string text = "short\n" + line + "\nend\n";
    control.AppendTextRaw(text.data(), static_cast<int>(text.size()));
    const int from = control.PositionFromLine(1);
    const int end = control.GetLineEndPosition(1);
    const struct {
        const char* where;
        int caret;
    } cases[] = {{"start", from}, {"middle", from + (end - from) / 2}, {"end", end}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const int caret = control.PositionAfter(control.PositionBefore(c.caret));
        control.GotoPos(caret);
        guitest::settle();
        // The shown part: the run of plain styles around the caret.
        int start = caret;
        while (start > from && control.GetStyleAt(start - 1) != EditorControl::kHiddenStyle)
            --start;
        int stop = caret;
        while (stop < end && control.GetStyleAt(stop) != EditorControl::kHiddenStyle)
            ++stop;
        ASSERT_LT(stop - start, kLongLineBytes);
        ASSERT_TRUE(start > from || stop < end);
        // The same text on a line of its own, measured whole.
        const wxCharBuffer shown = control.GetTextRangeRaw(start, stop);
        EditorControl& plain = newEditor(
            std::string_view(shown.data(), static_cast<std::size_t>(stop - start)), wxSize(900, 200));
        const int left = control.PointFromPosition(start).x;
        const int plainLeft = plain.PointFromPosition(0).x;
        const int y = control.PointFromPosition(caret).y + control.TextHeight(1) / 2;
        const int plainY = plain.PointFromPosition(0).y + plain.TextHeight(0) / 2;
        const int first = std::max(start, caret - 40);
        const int last = std::min(stop, caret + 40);
        for (int p = first; p <= last; p = control.PositionAfter(p)) {
            const int x = control.PointFromPosition(p).x - left;
            ASSERT_EQ(x, plain.PointFromPosition(p - start).x - plainLeft) << "position " << p - start;
            EXPECT_EQ(control.PositionFromPoint(wxPoint(left + x + 1, y)) - start,
                      plain.PositionFromPoint(wxPoint(plainLeft + x + 1, plainY)))
                << "position " << p - start;
            if (p == stop)
                break;
        }
    }
}

// Keys typed into the middle of a long line show at once where the caret was, in the colour the
// test gave the plain style, and nowhere else.
TEST_F(EditorControlTest, KeysTypedIntoALongLineShowWhereTheCaretWas) {
    const std::string line = "class One { String s = \"" + std::string(3 * kLongLineBytes, ' ') + "\"; }";
    EditorControl& control = newEditor({}, wxSize(640, 200));
    control.useLexer(EditorLexer::Java);
    const wxColour red(255, 0, 0);
    control.StyleSetForeground(0, red);
    control.AppendTextRaw((line + "\n").data(), static_cast<int>(line.size() + 1));
    const int caret = static_cast<int>(line.size()) / 2;
    control.GotoPos(caret);
    guitest::settle();
    const wxImage before = guitest::capture(control);
    EXPECT_EQ(guitest::countPixels(before, red, wxRect(wxPoint(0, 0), before.GetSize())), 0);
    const wxPoint at = control.PointFromPosition(caret);
    for (const char key : {'W', 'W', 'W'}) {
        guitest::typeChar(control, key);
        guitest::settle();
    }
    EXPECT_EQ(control.GetCurrentPos(), caret + 3);
    const wxImage after = guitest::capture(control);
    guitest::keepScreenshot(after, "long-line-typed");
    EXPECT_EQ(control.PointFromPosition(caret), at);
    const wxRect typed = guitest::boundsOf(after, red, wxRect(wxPoint(0, 0), after.GetSize()));
    ASSERT_FALSE(typed.IsEmpty());
    const int width = control.TextWidth(0, "WWW");
    EXPECT_GE(typed.GetLeft(), at.x);
    EXPECT_LE(typed.GetRight(), at.x + width);
    EXPECT_GE(typed.GetWidth(), width / 2);
    EXPECT_GE(typed.GetTop(), at.y);
    EXPECT_LE(typed.GetBottom(), at.y + control.TextHeight(0));
    // End stops at the line's end, past the hidden text, not at the next line.
    guitest::pressKey(control, WXK_END);
    guitest::settle();
    EXPECT_EQ(control.GetCurrentPos(), control.GetLineEndPosition(0));
}

// Two controls on one document share its fold data, and a change moves it once.
// The control lays out the caret's whole line at each blink: in a long line the caret stands still,
// and blinks as set again once it leaves. The caret's column is the control's own count there, and
// after keys typed at the line's end.
TEST_F(EditorControlTest, TheCaretInALongLineStandsStillAndKnowsItsColumn) {
    const std::string tabs = "\tx\t\xC3\xA9";
    EditorControl& control = newEditor("short\n" + tabs + std::string(3 * kLongLineBytes, 'x') + "\nend\n");
    control.useLexer(EditorLexer::Java);
    control.SetCaretPeriod(400);
    const int longEnd = control.GetLineEndPosition(1);
    const struct {
        int position;
        int period;
    } cases[] = {{2, 400},
                 {longEnd, 0},
                 {longEnd - 7, 0},
                 {control.PositionFromLine(1) + 3, 0},
                 {control.PositionFromLine(2) + 1, 400},
                 {longEnd - 1, 0},
                 {0, 400}};
    for (const auto& c : cases) {
        control.GotoPos(c.position);
        guitest::settle();
        EXPECT_EQ(control.GetCaretPeriod(), c.period) << "caret at " << c.position;
        EXPECT_EQ(control.columnOf(c.position), control.GetColumn(c.position)) << "caret at " << c.position;
    }
    control.GotoPos(longEnd);
    for (const char* key : {"Z", "\t", "\xC3\xA9", "Z"}) {
        control.AddText(wxString::FromUTF8(key));
        guitest::settle();
        const int caret = control.GetCurrentPos();
        EXPECT_EQ(control.columnOf(caret), control.GetColumn(caret)) << "after " << key;
    }
}

TEST_F(EditorControlTest, ViewsOfOneDocumentShareFoldDataShiftedOnce) {
    EditorControl& first = newEditor(fixture("Sample.java"));
    EditorControl& second = newEditor();
    second.setDocument(first.GetDocPointer());
    ASSERT_EQ(&first.foldData(), &second.foldData());
    for (EditorControl* control : {&first, &second}) {
        control->useLexer(EditorLexer::Java);
        control->setLexerProperties(kJavaPropertySets[1]);
    }
    first.styleAll();
    int header = -1;
    for (int line = 0; line < first.GetLineCount() && header < 0; ++line)
        if (first.foldData().foldStart(line) > 0)
            header = line;
    ASSERT_GE(header, 0);
    const int start = first.foldData().foldStart(header);
    const int lines = first.foldData().lineCount();
    second.textModel().insertText(0, "// one\n");
    EXPECT_EQ(first.foldData().foldStart(header + 1), start + 7);
    EXPECT_EQ(first.foldData().lineCount(), lines + 1);
}

// The bracket scans with the C-family filter on the stock lexer's styles: comments and strings hold
// no brackets.
TEST_F(EditorControlTest, BracketScansSkipCommentsAndStringsOfTheStockLexer) {
    enum Scan { Back, Forward, OutBack, OutForward };
    const struct {
        const char* name;
        const char* text;
        Scan scan;
        int position;
        int expected;
    } cases[] = {
        {"closing at p, forward: itself", "f(a);", Forward, 3, 3},
        {"closing at p, backward: its match", "f(a);", Back, 3, 1},
        {"after an opening brace, backward: the brace", "x{ y }", Back, 2, 1},
        {"after a closing brace, outward back: its match", "{ a }b", OutBack, 5, 0},
        {"kinds are not told apart", "a[b c)d", Forward, 3, 5},
        {"block comment", "( /*)*/ )", Forward, 1, 8},
        {"line comment", "( // )\n)", Forward, 1, 7},
        {"string", "( \")\" ')' )", Forward, 1, 10},
        {"no enclosing bracket", "a b c", Back, 2, -1},
    };
    EditorControl& control = newEditor();
    control.useLexer(EditorLexer::Cpp);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        control.SetText(c.text);
        control.styleAll();
        const BracketScanner scanner(control.textModel(), BracketScanner::cFamilyFilter());
        int found = -2;
        switch (c.scan) {
        case Back:
            found = scanner.enclosingBack(c.position);
            break;
        case Forward:
            found = scanner.enclosingForward(c.position);
            break;
        case OutBack:
            found = scanner.findBack(c.position);
            break;
        case OutForward:
            found = scanner.findForward(c.position);
            break;
        }
        EXPECT_EQ(found, c.expected);
    }
}

// Our markup folder over the styles of the stock "hypertext" lexer records what it records over
// hand-made styles.
TEST_F(EditorControlTest, MarkupFoldDataOverTheStockLexer) {
    const std::string text = "<div>\n<p>\n</p>\n</div>\n"
                             "<!-- one\n two -->\n"
                             "<% code\n %>\n"
                             "<script>\nf() {\n}\n</script>\n";
    EditorControl& control = newEditor(text);
    control.useLexer(EditorLexer::Html);
    control.setLexerProperties("fold=1,fold.html=1,fold.hypertext.comment=1");
    control.styleAll();
    auto at = [&](const char* what) { return static_cast<int>(text.find(what)); };
    EXPECT_EQ(control.refreshBlockFolds(2), 1); // the <p> block holds line 2
    const FoldData& folds = control.foldData();
    EXPECT_EQ(folds.foldStart(1), at("<p>") + 3);
    EXPECT_EQ(folds.foldEnd(2, 1), at("</p>"));
    EXPECT_EQ(control.refreshBlockFolds(0), 0);
    EXPECT_EQ(folds.foldStart(0), 5);
    EXPECT_EQ(folds.foldEnd(3, 0), at("</div>"));

    FoldData whole;
    foldHtmlXmlDoc(control.textModel(), 0, control.GetLength(), whole, false);
    EXPECT_EQ(whole.foldKind(4), FoldKind::kComment);
    EXPECT_EQ(whole.foldStart(4), at("<!--"));
    EXPECT_EQ(whole.foldEnd(5, 0), at("-->") + 2);
    EXPECT_EQ(whole.foldKind(6), FoldKind::kImports);
    EXPECT_EQ(whole.foldStart(6), at("<%"));
    EXPECT_EQ(whole.foldEnd(7, 0), at("%>") + 1);
    EXPECT_EQ(whole.foldKind(9), FoldKind::kInnerClass);
    EXPECT_EQ(whole.foldStart(9), at("{"));
    EXPECT_EQ(whole.foldEnd(10, 1), at("}"));
}

// Over the stock CSS lexer our folder records where a rule's braces and a comment open and close: a
// collapsed rule keeps its selector in view, its placeholder at the "{".
TEST_F(EditorControlTest, CssFoldDataOverTheStockLexer) {
    const std::string text = "body {\n  color: red;\n}\n/* a\n b */\np {\n  margin: 0; }\n";
    EditorControl& control = newEditor(text);
    control.useLexer(EditorLexer::Css);
    control.setLexerProperties("fold=1,fold.comment=1");
    control.styleAll();
    auto at = [&](const char* what) { return static_cast<int>(text.find(what)); };
    const FoldData& folds = control.foldData();
    EXPECT_EQ(control.refreshBlockFolds(1), 0);
    EXPECT_EQ(folds.foldStart(0), at("{"));
    EXPECT_EQ(folds.foldKind(0), FoldKind::kBlock);
    EXPECT_EQ(folds.foldEnd(2, 0), at("}"));
    EXPECT_EQ(control.refreshBlockFolds(3), 3);
    EXPECT_EQ(folds.foldStart(3), at("/*"));
    EXPECT_EQ(folds.foldKind(3), FoldKind::kComment);
    EXPECT_EQ(control.refreshBlockFolds(6), 5);
    EXPECT_EQ(folds.foldStart(5), at("p {") + 2);
    EXPECT_EQ(folds.foldEnd(6, 0), static_cast<int>(text.rfind('}')));
    control.setFoldPlaceholders(true);
    control.setFoldPlaceholderText(FoldKind::kBlock, "{ ... }");
    control.collapse(0);
    EXPECT_FALSE(control.GetLineVisible(1));
    const auto block = control.foldRules().collapsedBlock(0);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->foldStart, at("{"));
}

// Over the stock C-family lexer our folder records the braces and comments, and the levels the stock
// folder sets (with the properties the control gives it) are the ones our folder computes.
TEST_F(EditorControlTest, CFamilyFoldDataOverTheStockLexer) {
    const std::string text = "/* a\n b */\nfunction f() {\n  if (x) {\n    y();\n  }\n}\n// end\n";
    EditorControl& control = newEditor(text);
    control.useLexer(EditorLexer::Cpp);
    control.setLexerProperties("fold=1,fold.comment=1");
    control.styleAll();
    EXPECT_EQ(control.refreshBlockFolds(0), 0);
    EXPECT_EQ(control.refreshBlockFolds(4), 3);
    EXPECT_EQ(control.refreshBlockFolds(2), 2);
    const FoldData& folds = control.foldData();
    auto at = [&](const char* what) { return static_cast<int>(text.find(what)); };
    EXPECT_EQ(folds.foldKind(0), FoldKind::kComment);
    EXPECT_EQ(folds.foldStart(0), 0);
    EXPECT_EQ(folds.foldEnd(1, 0), at("*/") + 1);
    EXPECT_EQ(folds.foldKind(2), FoldKind::kBlock);
    EXPECT_EQ(folds.foldStart(2), at("{"));
    EXPECT_EQ(folds.foldStart(3), static_cast<int>(text.find('{', text.find("if"))));
    EXPECT_EQ(folds.foldEnd(5, 1), static_cast<int>(text.find("  }")) + 2);
    EXPECT_EQ(folds.foldEnd(6, 0), static_cast<int>(text.rfind('}')));

    MemoryTextModel ours(text);
    std::string styles;
    for (int p = 0; p < control.GetLength(); ++p)
        styles.push_back(static_cast<char>(control.GetStyleAt(p)));
    ours.setStyles(0, styles);
    FoldData unused;
    LexerProperties properties;
    properties.setFromList("fold=1,fold.comment=1");
    foldCppDoc(ours, 0, ours.length(), unused, properties, true);
    for (int line = 0; line < control.GetLineCount(); ++line)
        EXPECT_EQ(control.GetFoldLevel(line) & 0xFFFF, ours.foldLevel(line) & 0xFFFF) << "line " << line;
}

// Tag highlights cover exactly their ranges on the screen, in the test's colours; a brace highlight
// clears them.
TEST_F(EditorControlTest, TagHighlightsCoverExactlyTheirRanges) {
    const wxColour match(0x20, 0xC0, 0x40);
    const wxColour bad(0xC0, 0x20, 0xC0);
    EditorControl& control = newEditor("<div class=x>\n  text\n</div>\n");
    for (const auto& [indicator, colour] :
         {std::pair{EditorControl::kTagIndicator, match}, std::pair{EditorControl::kTagBadIndicator, bad}}) {
        control.IndicatorSetStyle(indicator, wxSTC_INDIC_FULLBOX);
        control.IndicatorSetForeground(indicator, colour);
        // The stock call, which the control hides from the views, made opaque for the pixel check.
        static_cast<wxStyledTextCtrl&>(control).IndicatorSetAlpha(indicator, 255);
        control.IndicatorSetOutlineAlpha(indicator, 255);
    }
    EXPECT_EQ(control.tagHighlightStyle(), EditorControl::kBraceBadStyle);
    const int lineHeight = control.TextHeight(0);
    const int width = control.GetClientSize().x;
    auto band = [&](int line) {
        return wxRect(0, control.PointFromPosition(control.PositionFromLine(line)).y, width, lineHeight);
    };
    // Ranges [1, 4) on line 0 ("div") and [23, 26) on line 2 ("div" again).
    control.tagHighlight(1, 4);
    control.tagHighlight2(23, 26);
    EXPECT_EQ(control.tagHighlightStyle(), EditorControl::kTagLightStyle);
    wxImage shot = guitest::capture(control);
    guitest::keepScreenshot(shot, "tag-highlight");
    for (const auto& [line, start, end] : {std::tuple{0, 1, 4}, std::tuple{2, 23, 26}}) {
        SCOPED_TRACE(line);
        const wxRect found = guitest::boundsOf(shot, match, band(line));
        EXPECT_NEAR(found.GetLeft(), control.PointFromPosition(start).x, 1);
        EXPECT_NEAR(found.GetRight() + 1, control.PointFromPosition(end).x, 1);
    }
    EXPECT_EQ(guitest::countPixels(shot, match, band(1)), 0);
    EXPECT_EQ(guitest::countPixels(shot, bad, wxRect(0, 0, width, shot.GetHeight())), 0);

    control.braceHighlight(1, 3);
    EXPECT_EQ(control.tagHighlightStyle(), EditorControl::kBraceLightStyle);
    shot = guitest::capture(control);
    EXPECT_EQ(guitest::countPixels(shot, match, wxRect(0, 0, width, shot.GetHeight())), 0);

    control.tagBadLight(16, 20); // "text" on line 1
    EXPECT_EQ(control.tagHighlightStyle(), EditorControl::kTagBadStyle);
    shot = guitest::capture(control);
    guitest::keepScreenshot(shot, "tag-bad-light");
    const wxRect found = guitest::boundsOf(shot, bad, wxRect(0, 0, width, shot.GetHeight()));
    EXPECT_NEAR(found.GetLeft(), control.PointFromPosition(16).x, 1);
    EXPECT_NEAR(found.GetRight() + 1, control.PointFromPosition(20).x, 1);
    EXPECT_NEAR(found.GetTop(), band(1).GetTop(), 1);

    control.tagBadLight(-1, -1);
    EXPECT_EQ(control.tagHighlightStyle(), EditorControl::kTagBadStyle);
    shot = guitest::capture(control);
    EXPECT_EQ(guitest::countPixels(shot, bad, wxRect(0, 0, width, shot.GetHeight())), 0);
}

// The highlights take their looks from the Matching Tags and Unmatching Tags styles when those are
// applied again (as Options does): the band in the style's background, the text in its colour, an
// underline in that colour only where the style is underlined. A selection on a highlighted tag
// shows as the selection.
TEST_F(EditorControlTest, TagHighlightsFollowTheirStyles) {
    const wxColour matchBack(0x30, 0xD0, 0x50);
    const wxColour matchFore(0xE0, 0x10, 0x20);
    const wxColour badBack(0xD0, 0x40, 0xB0);
    const wxColour badFore(0x10, 0x20, 0xF0);
    const wxColour selectionBack(0x20, 0x40, 0x90);
    EditorControl& control = newEditor("<div class=x>\n  text\n</div>\n");
    control.SetSelBackground(true, selectionBack);
    control.SetSelForeground(true, *wxWHITE);
    const int width = control.GetClientSize().x;
    const int lineHeight = control.TextHeight(0);
    auto row = [&](int line) {
        return wxRect(0, control.PointFromPosition(control.PositionFromLine(line)).y, width, lineHeight);
    };
    // The characters [start, end) on their row.
    auto cells = [&](int start, int end) {
        const wxPoint left = control.PointFromPosition(start);
        return wxRect(left.x, left.y, control.PointFromPosition(end).x - left.x, lineHeight);
    };
    control.StyleSetBackground(EditorControl::kTagLightStyle, matchBack);
    control.StyleSetForeground(EditorControl::kTagLightStyle, matchFore);
    control.StyleSetUnderline(EditorControl::kTagLightStyle, false);
    control.StyleSetBackground(EditorControl::kTagBadStyle, badBack);
    control.StyleSetForeground(EditorControl::kTagBadStyle, badFore);
    control.StyleSetUnderline(EditorControl::kTagBadStyle, true);
    control.tagHighlight(1, 4);
    control.tagHighlight2(23, 26);
    // Not yet applied: the highlight keeps its former looks.
    wxImage shot = guitest::capture(control);
    EXPECT_EQ(guitest::countPixels(shot, matchBack, row(0)), 0);

    control.takeTagLooks();
    shot = guitest::capture(control);
    guitest::keepScreenshot(shot, "tag-highlight-styled");
    for (const auto& [line, start, end] : {std::tuple{0, 1, 4}, std::tuple{2, 23, 26}}) {
        SCOPED_TRACE(line);
        const wxRect found = guitest::boundsOf(shot, matchBack, row(line));
        EXPECT_NEAR(found.GetLeft(), control.PointFromPosition(start).x, 1);
        EXPECT_NEAR(found.GetRight() + 1, control.PointFromPosition(end).x, 1);
        // The tag's letters in the style's colour, no other text.
        EXPECT_GT(guitest::countPixels(shot, matchFore, cells(start, end)), 0);
    }
    EXPECT_EQ(guitest::countPixels(shot, matchFore, row(1)), 0);
    EXPECT_EQ(guitest::countPixels(shot, matchFore, cells(4, 13)), 0);
    EXPECT_EQ(guitest::countPixels(shot, badFore, wxRect(0, 0, width, shot.GetHeight())), 0);
    // At rest: drawing the text colour asks for no further paint.
    EXPECT_LE(guitest::paintsAtRest(control), 3);

    // "i" of "div" selected: the selection shows there, the band and the style's colour around it.
    control.SetSelection(2, 3);
    shot = guitest::capture(control);
    guitest::keepScreenshot(shot, "tag-highlight-selected");
    EXPECT_GT(guitest::countPixels(shot, selectionBack, cells(2, 3)), 0);
    EXPECT_EQ(guitest::countPixels(shot, matchBack, cells(2, 3)), 0);
    EXPECT_EQ(guitest::countPixels(shot, matchFore, cells(2, 3)), 0);
    EXPECT_GT(guitest::countPixels(shot, matchBack, cells(1, 2)), 0);
    EXPECT_GT(guitest::countPixels(shot, matchBack, cells(3, 4)), 0);
    EXPECT_GT(guitest::countPixels(shot, matchFore, cells(3, 4)), 0);
    // A selection over a whole tag and beyond.
    control.SetSelection(20, 28);
    shot = guitest::capture(control);
    EXPECT_EQ(guitest::countPixels(shot, matchBack, row(2)), 0);
    EXPECT_GT(guitest::countPixels(shot, selectionBack, cells(23, 26)), 0);
    EXPECT_NEAR(guitest::boundsOf(shot, matchBack, row(0)).GetLeft(), control.PointFromPosition(1).x, 1);
    // Unselected: the whole band again.
    control.SetEmptySelection(0);
    shot = guitest::capture(control);
    EXPECT_EQ(guitest::countPixels(shot, selectionBack, wxRect(0, 0, width, shot.GetHeight())), 0);
    const wxRect again = guitest::boundsOf(shot, matchBack, row(2));
    EXPECT_NEAR(again.GetLeft(), control.PointFromPosition(23).x, 1);
    EXPECT_NEAR(again.GetRight() + 1, control.PointFromPosition(26).x, 1);

    control.tagBadLight(16, 20); // "text" on line 1, underlined in the style's colour
    shot = guitest::capture(control);
    guitest::keepScreenshot(shot, "tag-bad-light-styled");
    EXPECT_EQ(guitest::countPixels(shot, matchBack, wxRect(0, 0, width, shot.GetHeight())), 0);
    const wxRect band = guitest::boundsOf(shot, badBack, row(1));
    EXPECT_NEAR(band.GetLeft(), control.PointFromPosition(16).x, 1);
    EXPECT_NEAR(band.GetRight() + 1, control.PointFromPosition(20).x, 1);
    // The underline: a scan line in the lower half of the row in the style's colour across the whole
    // tag; the letters are in that colour too.
    const wxRect text = cells(16, 20);
    auto underlines = [&](const wxImage& image) {
        int lines = 0;
        for (int y = text.GetTop() + lineHeight / 2; y < text.GetBottom(); ++y)
            if (guitest::countPixels(image, badFore, wxRect(text.GetLeft(), y, text.GetWidth(), 1)) >=
                text.GetWidth() - 1)
                ++lines;
        return lines;
    };
    EXPECT_GT(underlines(shot), 0);
    EXPECT_GT(guitest::countPixels(shot, badFore,
                                   wxRect(text.GetLeft(), text.GetTop(), text.GetWidth(), lineHeight / 2)),
              0);
    EXPECT_EQ(guitest::countPixels(shot, badFore, row(0)), 0);

    // No longer underlined: the band and the letters' colour alone.
    control.StyleSetUnderline(EditorControl::kTagBadStyle, false);
    control.takeTagLooks();
    shot = guitest::capture(control);
    EXPECT_EQ(underlines(shot), 0);
    EXPECT_GT(guitest::countPixels(shot, badFore, text), 0);
    EXPECT_GT(guitest::countPixels(shot, badBack, row(1)), 0);
}

// A translucent line background (the current-line band, a background marker with alpha) goes over a
// row's text and indicators: a tag highlight on such a row is drawn again in its style's own
// background and text colour, not blended with the band.
TEST_F(EditorControlTest, ATagHighlightKeepsItsColoursUnderATranslucentLineBand) {
    const wxColour matchBack(0xF0, 0xC0, 0xF0);
    const wxColour matchFore(0xE0, 0x10, 0x20);
    const wxColour lineBand(0x6E, 0xF5, 0xAA);
    constexpr int kBandMarker = 20;
    const struct {
        const char* what;
        bool caretLine; // the stock caret line, else a background marker
    } cases[] = {{"background marker", false}, {"caret line", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EditorControl& control = newEditor("<div class=x>\n  text\n</div>\n");
        control.StyleSetBackground(EditorControl::kTagLightStyle, matchBack);
        control.StyleSetForeground(EditorControl::kTagLightStyle, matchFore);
        control.StyleSetUnderline(EditorControl::kTagLightStyle, false);
        control.takeTagLooks();
        if (c.caretLine) {
            control.SetCaretLineVisible(true);
            control.SetCaretLineVisibleAlways(true); // the test's window need not have the focus
            control.SetCaretLineBackground(lineBand);
            control.SetCaretLineBackAlpha(50);
        } else {
            control.MarkerDefine(kBandMarker, wxSTC_MARK_BACKGROUND, lineBand, lineBand);
            control.MarkerSetAlpha(kBandMarker, 50);
            control.SetMarginWidth(1, 16);
            control.SetMarginMask(1, 1 << kBandMarker);
            control.MarkerAdd(0, kBandMarker);
        }
        control.SetEmptySelection(8); // on line 0, away from the tag
        control.tagHighlight(1, 4);
        control.tagHighlight2(23, 26);
        const wxImage shot = guitest::capture(control);
        guitest::keepScreenshot(shot, c.caretLine ? "tag-highlight-caret-line" : "tag-highlight-marker-band");
        const int lineHeight = control.TextHeight(0);
        const wxPoint start = control.PointFromPosition(1);
        const wxRect cells(start.x, start.y, control.PointFromPosition(4).x - start.x, lineHeight);
        // The band on the tinted row as chosen, across the tag; the letters in the tag's colour.
        const wxRect found =
            guitest::boundsOf(shot, matchBack, wxRect(0, start.y, shot.GetWidth(), lineHeight));
        EXPECT_NEAR(found.GetLeft(), cells.GetLeft(), 1);
        EXPECT_NEAR(found.GetRight(), cells.GetRight(), 1);
        EXPECT_GT(guitest::countPixels(shot, matchBack, cells), cells.GetWidth() * lineHeight / 2);
        EXPECT_GT(guitest::countPixels(shot, matchFore, cells), 0);
        // The other tag, on a row without the band, as before.
        const wxPoint other = control.PointFromPosition(23);
        EXPECT_GT(guitest::countPixels(shot, matchBack, wxRect(other.x, other.y, 10, lineHeight)), 0);
    }
}

// An insertion into text at its save point: the notice that the save point is left comes while the
// text is in and the highlight's indicators not yet moved, and a window that repaints then (a tab
// retitled at once, as the frame does) must not hang in the stock drawing of the text colour.
TEST_F(EditorControlTest, ATagHighlightSurvivesARepaintInTheMiddleOfAnInsertion) {
    const wxColour matchBack(0x30, 0xD0, 0x50);
    const wxColour matchFore(0xE0, 0x10, 0x20);
    EditorControl& control = newEditor("<div>\n</div>\n");
    control.StyleSetBackground(EditorControl::kTagLightStyle, matchBack);
    control.StyleSetForeground(EditorControl::kTagLightStyle, matchFore);
    control.takeTagLooks();
    control.tagHighlight(0, 4);
    control.tagHighlight2(6, 11);
    control.SetSavePoint();
    int repaints = 0;
    control.Bind(wxEVT_STC_SAVEPOINTLEFT, [&](wxStyledTextEvent& event) {
        ++repaints;
        control.Refresh(false);
        control.Update();
        event.Skip();
    });
    control.InsertText(control.GetLength(), "<p>the end</p>\n");
    control.InsertText(0, "<!-- a -->\n"); // after the save point: no notice
    control.SetSavePoint();
    control.InsertText(0, "\n");
    EXPECT_EQ(repaints, 2);
    EXPECT_EQ(control.GetText(), "\n<!-- a -->\n<div>\n</div>\n<p>the end</p>\n");
    // The held paint came afterwards: every row as the text now is, the highlight moved with it.
    const wxImage shot = guitest::capture(control);
    guitest::keepScreenshot(shot, "tag-highlight-after-insertion");
    const int lineHeight = control.TextHeight(0);
    const int div = control.PositionFromLine(2);
    const wxRect band = guitest::boundsOf(shot, matchBack, wxRect(0, 0, shot.GetWidth(), shot.GetHeight()));
    EXPECT_NEAR(band.GetTop(), control.PointFromPosition(div).y, 1);
    EXPECT_NEAR(band.GetBottom() + 1, control.PointFromPosition(div).y + 2 * lineHeight, 1);
    EXPECT_GT(guitest::countPixels(shot, *wxBLACK,
                                   wxRect(0, control.PointFromPosition(control.PositionFromLine(4)).y,
                                          shot.GetWidth(), lineHeight),
                                   60),
              0);
}

} // namespace

} // namespace talvor
