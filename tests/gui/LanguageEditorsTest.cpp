/*
 * Drives the language editors through real wx windows and checks what a user would see: styles,
 * comments added to pages, folding, organized imports and syntax error marks. Most tests create a
 * control, let LanguageControlSetup apply a view's settings to it, and then read the result back
 * from the control. The folding tests put a JavaFoldingController on top and call its idle() by
 * hand, with clock values of their own, until it returns false. Colouring has to come before any
 * check of styles or folds, either through styleAll() or through those idle calls. The last test
 * also captures the painted windows and counts pixels.
 */
#include "GuiTest.h"
#include "GuiTestSupport.h"

#include "editing/FoldKind.h"
#include "editing/wx/EditorControl.h"
#include "editors/language/CommentEdits.h"
#include "editors/language/FoldByKind.h"
#include "editors/wx/JavaFoldingController.h"
#include "editors/wx/LanguageControlSetup.h"
#include "editors/wx/OverviewRuler.h"
#include "editors/wx/SyntaxErrorMarks.h"
#include "project/settings/DocumentTypes.h"
#include "project/settings/EditorTextStylesInDocuments.h"

#include <gtest/gtest.h>

#include <wx/sizer.h>

#include <functional>
#include <string>
#include <vector>

namespace talvor {

namespace {

// Style sets of distinct colours: each style of each set its own foreground; the shared keyword text
// without a blank at its end, so that a view that glued texts together would lose both words.
class StyleFixture {
public:
    // setDefaults() runs first because the loops below only change foregrounds and keywords of
    // sets that already exist.
    StyleFixture() {
        sets.setDefaults();
        // The multiplier is odd, so products cut to 24 bits do not repeat: 1 gives 0x0B0907, 2
        // gives 0x16120E. A style that took its colour from the wrong set or index therefore shows
        // up as a mismatch.
        unsigned next = 1;
        for (int type = 0; type < kDocumentTypeCount; ++type) {
            EditorTextStyles& set = *sets.get(type);
            for (std::size_t i = 0; i < set.size(); ++i)
                set.at(i).fore = next++ * 0x0B0907u & 0xFFFFFFu;
        }
        // Each type's own first word in front of its built-in words.
        const std::pair<int, const char*> firstWords[] = {{kDocJava, "javafirst"}, {kDocJs, "scriptfirst"},
                                                          {kDocCss, "cssfirst"},   {kDocHtml, "htmlfirst"},
                                                          {kDocJsp, "jspfirst"},   {kDocXml, "xmlfirst"}};
        // The old keywords are read before the new text is stored, so the built-in words stay
        // behind the added one, parted by a blank.
        for (const auto& [type, word] : firstWords)
            sets.get(type)->setKeywords(std::string(word) + " " + sets.get(type)->getKeywords());
        // This replaces the shared keywords altogether. The tests look for the second word, the
        // one that touches whatever a view appends.
        sets.get(kDocGeneric)->setKeywords("sharedfirst sharedlast");
    }
    // Both sides pack a colour as 0x00BBGGRR, so the number goes over without swapping red and
    // blue.
    static wxColour colour(ColorRef c) { return wxColour(static_cast<unsigned long>(c)); }
    EditorTextStylesInDocuments sets;
};

// Holds the style sets as a member, so each test starts from fresh ones and may change them before
// it applies them to a control.
class LanguageEditorsTest : public GuiTest {
protected:
    // Returns a control that is coloured to its end, so styles and fold levels can be read at
    // once. Tests that watch the colouring itself call newEditor() instead, since nothing would be
    // left to colour here.
    EditorControl& editor(LanguageView view, const std::string& text, const wxSize& size = wxSize(640, 320)) {
        EditorControl& c = newEditor(text, size);
        LanguageControlSetup::apply(c, view, &fixture.sets);
        // Margin 2 becomes the fold margin: the mask lets only the folder markers through, and
        // without a width it would not be drawn.
        c.SetMarginType(2, wxSTC_MARGIN_SYMBOL);
        c.SetMarginMask(2, wxSTC_MASK_FOLDERS);
        c.SetMarginWidth(2, 16);
        c.styleAll();
        guitest::settle();
        return c;
    }
    // Gives a byte offset, which is what the control uses as a position; the raw text keeps the
    // two equal even for characters of several bytes. A text that is not found gives -1. Pass
    // `from` when the same text also stands earlier in the document.
    static int at(EditorControl& c, const char* what, int from = 0) {
        return static_cast<int>(
            std::string(c.GetTextRaw().data()).find(what, static_cast<std::size_t>(from)));
    }
    static std::string text(EditorControl& c) { return std::string(c.GetTextRaw().data()); }
    StyleFixture fixture;
};

// Per view: style colours on their numbers, fold properties, placeholders, and both the last shared
// keyword and the first keyword of the view's own type styled as keywords.
TEST_F(LanguageEditorsTest, EachViewSetsUpItsControlFromTheSettings) {
    // The colours expected below are read from the same sets the views receive, so the table names
    // a style's source and not a colour value.
    const EditorTextStyles& shared = *fixture.sets.get(kDocGeneric);
    const struct {
        const char* name;
        LanguageView view;
        const char* text;
        // Null for XML, which skips the keyword checks; its keywordStyle of 0 is then not used.
        const char* firstWord;
        const char* lastShared;
        int keywordStyle;
        std::vector<std::pair<int, ColorRef>> colours; // style number, expected foreground
        // A fold property this view must have switched on, next to fold.compact, which has to be
        // off in each view.
        const char* property;
        int placeholderKind;
        const char* placeholder;
    } cases[] = {
        {"Java",
         LanguageView::Java,
         "class A { sharedlast javafirst x; }\n",
         "javafirst",
         "sharedlast",
         5,
         {{5, shared.at(5).fore}, {1, shared.at(6).fore}, {11, fixture.sets.get(kDocJava)->at(3).fore}},
         "fold.method",
         FoldKind::kDocComment,
         "/**JavaDoc*/"},
        {"JavaScript",
         LanguageView::JavaScript,
         "var a = sharedlast + scriptfirst;\n",
         "scriptfirst",
         "sharedlast",
         5,
         {{5, shared.at(5).fore}, {46, fixture.sets.get(kDocJs)->at(1).fore}},
         "fold.comment",
         FoldKind::kMethod,
         "{ ... }"},
        {"CSS",
         LanguageView::Css,
         "p { sharedlast: 1; cssfirst: 2; }\n",
         "cssfirst",
         "sharedlast",
         6,
         {{9, shared.at(6).fore}, {6, fixture.sets.get(kDocCss)->at(4).fore}},
         "fold.comment",
         FoldKind::kComment,
         "/*Comment*/"},
        {"HTML",
         LanguageView::Html,
         "<sharedlast><htmlfirst></htmlfirst></sharedlast>\n",
         "htmlfirst",
         "sharedlast",
         1,
         {{9, shared.at(6).fore},
          {20, shared.at(6).fore},
          {42, shared.at(6).fore},
          {11, fixture.sets.get(kDocHtml)->at(0).fore}},
         "fold.html",
         FoldKind::kServerDocComment,
         "/**JavaDoc*/"},
        {"JSP",
         LanguageView::Jsp,
         "<p><% sharedlast jspfirst; %></p>\n",
         "jspfirst",
         "sharedlast",
         62,
         // A <script> block's JavaScript in the colours an HTML page gives it.
         {{57, shared.at(6).fore},
          {11, shared.at(2).fore},
          {20, shared.at(6).fore},
          {42, shared.at(6).fore},
          {48, shared.at(3).fore},
          {46, fixture.sets.get(kDocJs)->at(1).fore}},
         "fold.html.preprocessor",
         FoldKind::kComment,
         "<!--...-->"},
        {"XML",
         LanguageView::Xml,
         "<a><b/></a>\n",
         nullptr,
         nullptr,
         0,
         {{9, shared.at(6).fore},
          {1, fixture.sets.get(kDocXml)->at(0).fore},
          {11, fixture.sets.get(kDocXml)->at(0).fore}},
         "fold.html",
         FoldKind::kCData,
         " CDATA "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorControl& e = editor(c.view, c.text);
        for (const auto& [style, fore] : c.colours)
            EXPECT_EQ(e.StyleGetForeground(style), StyleFixture::colour(fore)) << "style " << style;
        EXPECT_EQ(e.StyleGetSize(38), 10) << "call tips";
        // Our Java styler keeps its properties; the stock lexers have theirs.
        const auto property = [&](const char* name) {
            return c.view == LanguageView::Java ? e.javaStyler().properties().get(name)
                                                : std::string(e.GetProperty(name).utf8_str());
        };
        // With compact folding on, the stock lexers would count blank lines after a block as part
        // of it and hide them with it.
        EXPECT_EQ(property("fold.compact"), "0");
        EXPECT_EQ(property(c.property), "1");
        EXPECT_EQ(e.foldPlaceholderText(c.placeholderKind), c.placeholder);
        EXPECT_TRUE(e.foldPlaceholders());
        if (c.firstWord != nullptr) {
            // Only the first character of the word is looked at, which is enough because a lexer
            // styles a whole word alike.
            EXPECT_EQ(e.GetStyleAt(at(e, c.firstWord)), c.keywordStyle) << c.firstWord;
            EXPECT_EQ(e.GetStyleAt(at(e, c.lastShared)), c.keywordStyle) << c.lastShared;
        }
    }
}

// The stock hypertext lexer's styles route the JSP and HTML comments: script lines get "//", markup
// "<!--" "-->", a range from one into the other nothing.
TEST_F(LanguageEditorsTest, PageCommentsFollowTheLexersStyles) {
    const std::string page = "<p>t</p>\n<%\nint x;\nint y;\n%>\n";
    struct Case {
        const char* name;
        LanguageView view;
        const char* from;
        // Searched from the start of the page, like `from`, so both texts must be ones whose first
        // occurrence is the wanted one.
        const char* to; // the range: from the start of `from` to the end of `to`
        const char* after;
    } cases[] = {
        {"JSP scriptlet lines", LanguageView::Jsp, "int x", "int y;",
         "<p>t</p>\n<%\n//int x;\n//int y;\n%>\n"},
        {"JSP markup", LanguageView::Jsp, "<p>", "</p>", "<!--<p>t</p>-->\n<%\nint x;\nint y;\n%>\n"},
        {"JSP markup into code", LanguageView::Jsp, "t<", "int x", "<p>t</p>\n<%\nint x;\nint y;\n%>\n"},
        {"HTML markup", LanguageView::Html, "<p>", "</p>", "<!--<p>t</p>-->\n<%\nint x;\nint y;\n%>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new control for each case, because the comment edit changes the page.
        EditorControl& e = editor(c.view, page);
        const int start = at(e, c.from);
        // The end is exclusive. For "<p>" to "</p>" the range is 0 to 4 + 4 = 8, just before the
        // line break.
        const int end = at(e, c.to) + static_cast<int>(std::string(c.to).size());
        if (c.view == LanguageView::Jsp)
            CommentEdits::jspComment(e.textModel(), {start, end});
        else
            CommentEdits::htmlComment(e.textModel(), {start, end});
        EXPECT_EQ(text(e), c.after);
    }
}

// Left alone, a page's editor paints what was invalidated and then rests: its paint must not ask
// for another (an editor that repaints itself forever costs a core while the user reads).
TEST_F(LanguageEditorsTest, AnIdleEditorPaintsNoMore) {
    const struct {
        const char* name;
        LanguageView view;
    } cases[] = {{"JSP", LanguageView::Jsp}, {"HTML", LanguageView::Html}, {"Java", LanguageView::Java}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same page goes into the Java view too, although it is not Java: the subject is the
        // painting, not the colours.
        EditorControl& e = editor(c.view, "<p>t</p>\n<%\nint x;\nint y;\n%>\n<script>var v = 1;</script>\n");
        const int paints = guitest::paintsAtRest(e);
        // At least one paint shows that the counter saw the control at all; without this a window
        // that never painted would pass the upper limit.
        EXPECT_GE(paints, 1);
        EXPECT_LE(paints, 4) << "a paint asks for the next";
    }
}

std::string javaMethods(int methods) {
    std::string text = "import java.util.List;\nimport java.util.Map;\n\nclass Big {\n";
    for (int i = 0; i < methods; ++i)
        text += "    /** Doc " + std::to_string(i) + ". */\n    void m" + std::to_string(i) +
                "() {\n        int x = " + std::to_string(i) + ";\n    }\n";
    return text + "}\n";
}

// 4500 lines colour in three idle calls; the collapse the settings ask for comes after the third,
// spread over the following calls: the blocks off the screen first with the rows on screen as they
// were, then those on the screen in one call. Scrolled meanwhile, the rest collapses at once.
TEST_F(LanguageEditorsTest, NewJavaFileColoursInSlicesThenCollapsesOffscreenBlocksFirst) {
    const struct {
        const char* name;
        int top;         // first row shown, -1: the top of the file
        int caretLine;   // a method header the caret stands on
        int scrollAfter; // scroll to this line after this many collapse calls, -1: never
    } cases[] = {
        {"at the top of the file", -1, 0, -1},
        {"scrolled to method 500", 2000, 5 + 4 * 500, -1},
        {"scrolled by the user during the collapse", -1, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Not styled here, so that the idle calls find the whole colouring still to do.
        EditorControl& e = newEditor(javaMethods(1124)); // 4 + 4 * 1124 + 1 lines
        LanguageControlSetup::apply(e, LanguageView::Java, &fixture.sets);
        ASSERT_GE(e.GetLineCount(), 4500);
        ASSERT_LT(e.GetLineCount(), 6000);
        guitest::settle();
        e.GotoLine(c.caretLine);
        if (c.top >= 0)
            e.SetFirstVisibleLine(c.top);
        // Read back from the control and used as a document line below. That works because nothing
        // is collapsed yet, so visible rows and document lines have the same numbers.
        const int top = e.GetFirstVisibleLine();
        const int rows = e.LinesOnScreen();
        ASSERT_GT(rows, 5);
        JavaFoldingController folding(e);
        const int mask = FoldByKind::kImports | FoldByKind::kMethods;
        int colouring = 0;
        int collapsing = 0;
        bool more = true;
        while (more) {
            // Asked before the call, since the call that finishes the colouring leaves nothing
            // pending and would otherwise be counted as a collapsing one.
            const bool colouringBefore = folding.colouringPending();
            more = folding.idle(1000, 0, mask);
            if (colouringBefore) {
                ++colouring;
                if (folding.colouringPending()) {
                    EXPECT_TRUE(e.GetFoldExpanded(4 + 4 * 900 + 1))
                        << "nothing collapses before the colouring ends";
                }
            } else {
                ++collapsing;
            }
            // The last call collapses the blocks on the screen, so the check of unchanged rows
            // below no longer applies.
            if (!more)
                break;
            // Stops a controller that keeps reporting more work from hanging the test.
            ASSERT_LT(collapsing, 100);
            if (collapsing == c.scrollAfter) {
                e.SetFirstVisibleLine(3000);
                // The rows of before are gone after the scroll, so comparing them with `top` would
                // fail without meaning anything.
                continue;
            }
            // What a paint would show now: the rows of before, every header on them open.
            const int first = e.GetFirstVisibleLine();
            for (int row = 0; row <= rows; ++row) {
                ASSERT_EQ(e.DocLineFromVisible(first + row), top + row) << "call " << collapsing;
                ASSERT_TRUE(e.GetFoldExpanded(top + row)) << "call " << collapsing << " row " << row;
            }
        }
        // Scrolled down, the control styled the lines up to the screen itself.
        if (c.top < 0) {
            EXPECT_EQ(colouring, 3);
        }
        // The scroll comes after collapsing call 2, so call 3 must do the rest and return false.
        if (c.scrollAfter >= 0)
            EXPECT_EQ(collapsing, c.scrollAfter + 1) << "the rest in the call after the scroll";
        else
            EXPECT_GT(collapsing, 3) << "spread over calls";
        EXPECT_FALSE(e.GetFoldExpanded(0)) << "imports";
        EXPECT_FALSE(e.GetFoldExpanded(5)) << "the first method";
        EXPECT_FALSE(e.GetFoldExpanded(4 + 4 * 1123 + 1)) << "the last method";
        EXPECT_FALSE(e.GetFoldExpanded(5 + 4 * 500)) << "method 500";
        EXPECT_TRUE(e.GetFoldExpanded(4)) << "a documentation comment stays open";
        EXPECT_EQ(e.LineFromPosition(e.GetCurrentPos()), c.caretLine) << "the caret stays";
        // The caret stands on a fold header, and a header stays in view when its block collapses;
        // only the lines below it are hidden.
        EXPECT_TRUE(e.GetLineVisible(c.caretLine));
        EXPECT_EQ(folding.importRegion().firstImportLine, 0);
        EXPECT_EQ(folding.importRegion().lastImportLine, 1);
        // A later call with the same mask finds nothing to do, so blocks the user opens are not
        // collapsed again by it.
        EXPECT_FALSE(folding.idle(2000, 0, mask)) << "done once";
    }
}

// Edits that take a collapsed block's header away: the lines it hid show within the next idle calls
// (the caret's line never stays hidden), but a block collapsed inside it stays collapsed, or its box
// would stand over lines in plain view.
TEST_F(LanguageEditorsTest, AHeaderThatGoesShowsItsLinesButNotThoseOfItsCollapsedBlocks) {
    const struct {
        const char* name;
        const char* text;
        std::vector<int> collapse; // in this order
        std::function<void(EditorControl&)> edit;
        // Line numbers after the edit. In the second case the new line break moves the method
        // header from 1 to 2, its hidden lines to 3 and 4, and the field to 5.
        std::vector<int> shown;
        std::vector<int> hidden;
    } cases[] = {
        {"the brace of a collapsed method deleted",
         "class A {\n    void f() {\n        int x;\n        int y;\n    }\n    int z;\n}\n",
         {1},
         [](EditorControl& e) { e.DeleteRange(at(e, "{", e.PositionFromLine(1)), 1); },
         {1, 2, 3, 4},
         {}},
        {"a line break before a collapsed class's brace",
         "class A {\n    void f() {\n        int x;\n    }\n    int z;\n}\n",
         {1, 0},
         [](EditorControl& e) { e.InsertText(at(e, "{"), "\n"); },
         {1, 2, 5, 6},
         {3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorControl& e = newEditor(c.text);
        LanguageControlSetup::apply(e, LanguageView::Java, &fixture.sets);
        JavaFoldingController folding(e);
        std::uint64_t now = 10000;
        // The controller learns of edits only through this call. Skip() lets other handlers of the
        // control see the event as well.
        e.Bind(wxEVT_STC_MODIFIED, [&](wxStyledTextEvent& event) {
            folding.modified(event, now);
            event.Skip();
        });
        // With a mask of 0 no kind of block is collapsed on opening, so the calls only finish the
        // colouring and the case decides what is closed.
        while (folding.idle(now, 0, 0)) {
        }
        for (const int header : c.collapse)
            e.collapse(header);
        ASSERT_FALSE(e.GetLineVisible(2));
        c.edit(e);
        // Brings the fold levels up to date with the edited text before the idle calls look for
        // headers that are gone.
        e.styleAll();
        // The two calls lie 20 and 60 after the time given for the edit, so the test needs no real
        // waiting.
        folding.idle(now + 20, now, 0);
        folding.idle(now + 60, now, 0);
        for (const int line : c.shown)
            EXPECT_TRUE(e.GetLineVisible(line)) << "line " << line;
        for (const int line : c.hidden)
            EXPECT_FALSE(e.GetLineVisible(line)) << "line " << line;
    }
}

// The placeholder of a collapsed block is hit at the end of its header line. The test asks there
// for the preview, then opens the block with a double click and expects the caret at the start of
// the comment.
TEST_F(LanguageEditorsTest, DoubleClickOnAPlaceholderOpensTheBlock) {
    EditorControl& e = newEditor("class A {\n    /* one\n       two */\n    int z;\n}\n");
    LanguageControlSetup::apply(e, LanguageView::Java, &fixture.sets);
    JavaFoldingController folding(e);
    while (folding.idle(0, 0, FoldByKind::kComments)) {
    }
    ASSERT_FALSE(e.GetFoldExpanded(1));
    std::string preview;
    int tipAt = -1;
    EXPECT_TRUE(folding.previewAt(e.GetLineEndPosition(1), preview, tipAt));
    EXPECT_EQ(preview, "    /* one\n       two */");
    EXPECT_EQ(tipAt, at(e, "/*"));
    // A place outside the placeholder is refused, and the block must still be closed for the next
    // click to open it.
    EXPECT_FALSE(folding.doubleClick(at(e, "int z")));
    EXPECT_TRUE(folding.doubleClick(e.GetLineEndPosition(1)));
    EXPECT_TRUE(e.GetFoldExpanded(1));
    EXPECT_EQ(e.GetCurrentPos(), at(e, "/*"));
}

// The file has a static import and a line comment among its imports. Both must survive: the static
// import moves into a group of its own, and the comment goes below the imports.
TEST_F(LanguageEditorsTest, OrganizeImportsGoldenTextTwiceEqualsOnceOneUndoRestores) {
    const std::string before =
        "package p;\r\n\r\nimport java.util.Map;\r\n// keep\r\nimport java.util.Set;\r\n"
        "import static java.lang.Math.max;\r\n\r\npublic class C {\r\n    List<String> l;\r\n}\r\n";
    EditorControl& e = newEditor(before);
    // The text has CRLF line ends, so the control must be set to them as well; the golden text
    // expects CRLF throughout.
    e.SetEOLMode(wxSTC_EOL_CRLF);
    LanguageControlSetup::apply(e, LanguageView::Java, &fixture.sets);
    JavaFoldingController folding(e);
    // The finished import list to put in place: List is new, Set stays, and Map, which is missing
    // here, must vanish from the file.
    const std::string imports = "import java.util.List;\r\nimport java.util.Set;\r\n";
    const auto report = folding.organizeImports(imports, 0, {});
    EXPECT_EQ(report, std::vector<std::string>{"Organize Imports done."});
    const std::string once = text(e);
    EXPECT_EQ(once, "package p;\r\n\r\nimport java.util.List;\r\nimport java.util.Set;\r\n\r\n"
                    "import static java.lang.Math.max;\r\n// keep\r\n\r\npublic class C {\r\n    "
                    "List<String> l;\r\n}\r\n");
    folding.organizeImports(imports, 0, {});
    EXPECT_EQ(text(e), once);
    // Two runs, so two undos. If a run were split into several undo steps, the text would stop at
    // a state in between.
    e.Undo();
    e.Undo();
    EXPECT_EQ(text(e), before) << "one undo step per run";
}

// A broken file: squiggles under the errors, red marks in the ruler, a click on a mark selects the
// error's text; the screenshot shows keyword and comment colours, a placeholder box and a mark.
TEST_F(LanguageEditorsTest, SyntaxErrorsSquiggleMarkTheRulerAndSelectOnClick) {
    std::string source = "/* comment */\nclass A {\n    void f() {\n        int y;\n    }\n    int x = ;\n";
    for (int i = 0; i < 20; ++i)
        source += "    int f" + std::to_string(i) + ";\n";
    source += "}\n";
    wxFrame& frame = newFrame(wxSize(640, 400));
    auto* control = new EditorControl(&frame);
    control->StyleSetFont(wxSTC_STYLE_DEFAULT,
                          wxFont(wxFontInfo(12).Family(wxFONTFAMILY_TELETYPE).FaceName("DejaVu Sans Mono")));
    // Copies the default style over the others, so it must come after the font is set and before
    // the view's colours, which it would wipe out.
    control->StyleClearAll();
    // An invisible caret leaves no pixels of its own in the screenshot.
    control->SetCaretWidth(0);
    control->AppendTextRaw(source.data(), static_cast<int>(source.size()));
    SyntaxErrorMarks marks;
    // The ruler is created before there is an error and has to pick up the one that marks.show()
    // adds later.
    auto* ruler = new OverviewRuler(&frame, *control, marks.errors());
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(control, 1, wxEXPAND);
    row->Add(ruler, 0, wxEXPAND);
    frame.SetSizer(row);
    frame.Layout();
    frame.Show();
    // Changed before apply(), which hands the colours to the control. Plain red and green are easy
    // to count and differ from the blue of the squiggle.
    EditorTextStyles& shared = *fixture.sets.get(kDocGeneric);
    shared.at(5).fore = 0x0000C8; // keyword: red in 0x00BBGGRR
    shared.at(6).fore = 0x00A000; // comment: green
    LanguageControlSetup::apply(*control, LanguageView::Java, &fixture.sets);
    control->SetMarginWidth(1, 0);
    control->SetMarginType(2, wxSTC_MARGIN_SYMBOL);
    control->SetMarginMask(2, wxSTC_MASK_FOLDERS);
    control->SetMarginWidth(2, 16);
    // Black and white boxes add no pixels in the colours counted below.
    control->MarkerDefine(wxSTC_MARKNUM_FOLDER, wxSTC_MARK_BOXPLUS, *wxWHITE, *wxBLACK);
    control->MarkerDefine(wxSTC_MARKNUM_FOLDEROPEN, wxSTC_MARK_BOXMINUS, *wxWHITE, *wxBLACK);
    for (const int marker : {wxSTC_MARKNUM_FOLDERSUB, wxSTC_MARKNUM_FOLDERTAIL, wxSTC_MARKNUM_FOLDEREND,
                             wxSTC_MARKNUM_FOLDEROPENMID, wxSTC_MARKNUM_FOLDERMIDTAIL})
        control->MarkerDefine(marker, wxSTC_MARK_EMPTY);
    control->IndicatorSetStyle(SyntaxErrorMarks::kIndicator, wxSTC_INDIC_SQUIGGLE);
    control->IndicatorSetForeground(SyntaxErrorMarks::kIndicator, wxColour(0, 0, 255));
    JavaFoldingController folding(*control);
    while (folding.idle(0, 0, FoldByKind::kMethods)) {
    }
    EditorSyntaxError error;
    // Lines and columns count from 0: in "    int x = ;" the semicolon is at column 12. Start and
    // end are the same column, yet the error covers that one character, as the selection at the
    // end shows.
    error.startLine = error.endLine = 5;
    error.startColumn = 12;
    error.endColumn = 12;
    error.message = "expecting an expression, found ';'";
    marks.show(*control, {error});
    guitest::settle();

    const int semicolon = at(*control, ";", control->PositionFromLine(5));
    EXPECT_NE(control->IndicatorValueAt(SyntaxErrorMarks::kIndicator, semicolon), 0);
    EXPECT_EQ(marks.tipAt(*control, semicolon), error.message);
    EXPECT_EQ(marks.tipAt(*control, control->PositionFromLine(1)), "");

    const wxImage editorShot = guitest::capture(*control);
    guitest::keepScreenshot(editorShot, "java-editor");
    const wxRect all(0, 0, editorShot.GetWidth(), editorShot.GetHeight());
    const int lineHeight = control->TextHeight(0);
    EXPECT_GT(
        guitest::countPixels(editorShot, wxColour(0xC8, 0, 0), wxRect(0, lineHeight, all.width, lineHeight)),
        0)
        << "the keyword colour on the class line";
    EXPECT_GT(guitest::countPixels(editorShot, wxColour(0, 0xA0, 0), wxRect(0, 0, all.width, lineHeight)), 0)
        << "the comment colour on the first line";
    EXPECT_FALSE(control->GetFoldExpanded(2)) << "the method collapsed on open";
    EXPECT_GT(guitest::countPixels(editorShot, wxColour(0, 0, 255),
                                   wxRect(0, 3 * lineHeight, all.width, lineHeight)),
              0)
        << "the squiggle under the error, on the fourth row (the method's lines hidden)";
    const wxImage rulerShot = guitest::capture(*ruler);
    guitest::keepScreenshot(rulerShot, "overview-ruler");
    const wxRect markBox =
        guitest::boundsOf(rulerShot, wxColour(255, 0, 0), wxRect(wxPoint(0, 0), rulerShot.GetSize()));
    // Fatal on failure, since the click below is worked out from this box.
    ASSERT_FALSE(markBox.IsEmpty()) << "a red mark";
    EXPECT_GE(markBox.GetHeight(), 4);
    // A click returns the index of the error it hit, 0 for the only one here, or -1 where there is
    // no mark.
    EXPECT_EQ(ruler->clickAt(markBox.GetTop() + markBox.GetHeight() / 2), 0);
    EXPECT_EQ(control->GetSelectionStart(), semicolon);
    EXPECT_EQ(control->GetSelectionEnd(), semicolon + 1);
    EXPECT_EQ(ruler->clickAt(rulerShot.GetHeight() - 1), -1) << "below every mark";
}

} // namespace

} // namespace talvor
