#include "LanguageViewsFixture.h"

#include "editors/CommentSelections.h"
#include "editors/TypingPlaces.h"

#include "editors/EditorServices.h"
#include "editors/OpenDocumentRegistry.h"
#include "editors/wx/CssEditorView.h"
#include "editors/wx/EditorDoc.h"
#include "editors/wx/EditorDocOpener.h"
#include "editors/wx/EditorTemplates.h"
#include "editors/wx/HtmlEditorView.h"
#include "editors/wx/JavaEditorView.h"
#include "editors/wx/JavaScriptEditorView.h"
#include "editors/wx/JspEditorView.h"
#include "editors/wx/LanguageTemplates.h"
#include "editors/wx/OverviewRuler.h"
#include "editors/wx/XmlEditorView.h"
#include "project/ScriptedPrompter.h"
#include "project/settings/CGlobalSetting.h"
#include "support/JavaCorpus.h"
#include "support/TemporaryFolder.h"
#include "support/TestJdk.h"

#include <wx/app.h>
#include <wx/aui/tabmdi.h>
#include <wx/docmdi.h>
#include <wx/menu.h>

#include <filesystem>
#include <map>

namespace talvor {

namespace {

using LanguageViewsTest = LanguageViewsFixture;

// The view's control styled to its end and painted: what the stock lexer left is mended at the paint.
EditorControl& shownStyled(GenericEditorView& view) {
    EditorControl& c = view.control();
    c.styleAll();
    c.Refresh();
    c.Update();
    guitest::settle();
    return c;
}

TEST_F(LanguageViewsTest, EachExtensionOpensItsView) {
    EXPECT_NE(dynamic_cast<JavaEditorView*>(open("A.java", "class A {}\n")), nullptr);
    EXPECT_NE(dynamic_cast<JspEditorView*>(open("p.jsp", "<p/>\n")), nullptr);
    EXPECT_NE(dynamic_cast<HtmlEditorView*>(open("p.html", "<p/>\n")), nullptr);
    EXPECT_NE(dynamic_cast<HtmlEditorView*>(open("q.htm", "<p/>\n")), nullptr);
    EXPECT_NE(dynamic_cast<XmlEditorView*>(open("d.xml", "<a/>\n")), nullptr);
    EXPECT_NE(dynamic_cast<JavaScriptEditorView*>(open("s.js", "var a;\n")), nullptr);
    EXPECT_NE(dynamic_cast<CssEditorView*>(open("s.css", "p {}\n")), nullptr);
    GenericEditorView* plain = open("notes.txt", "text\n");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(dynamic_cast<LanguageEditorView*>(plain), nullptr);
}

// Script is coloured by one keyword list wherever it stands: a .js file, a page's <script> (.html,
// .HTM) and a JSP page's, whose lexer list holds the Java words too. A word the markup lexer takes
// with its dots ("this.x") has its keyword coloured as in a .js file.
TEST_F(LanguageViewsTest, ScriptKeywordsAreTheSameInEveryFileType) {
    const std::string script = "var o = this.x; this.y = typeof o; const c = 1; class K {}\n";
    const std::string page = "<html>\n<script>\n" + script + "</script>\n</html>\n";
    const std::pair<const char*, std::string> files[] = {
        {"s.js", script}, {"p.html", page}, {"q.HTM", page}, {"p.jsp", page}};
    const std::pair<const char*, bool> words[] = {{"var", true},    {"this.x", true}, {"this.y", true},
                                                  {"typeof", true}, {"const", false}, {"class", false}};
    for (const auto& [name, text] : files) {
        SCOPED_TRACE(name);
        GenericEditorView* view = open(name, text);
        ASSERT_NE(view, nullptr);
        EditorControl& c = shownStyled(*view);
        const bool js = std::string(name) == "s.js";
        const auto isKeyword = [&](int position) {
            const int style = c.GetStyleAt(position);
            return js ? style == wxSTC_C_WORD || style == wxSTC_C_WORD2 : style == wxSTC_HJ_KEYWORD;
        };
        for (const auto& [word, keyword] : words) {
            const int at = static_cast<int>(text.find(word));
            ASSERT_GE(at, 0) << word;
            EXPECT_EQ(isKeyword(at), keyword) << word << " (style " << c.GetStyleAt(at) << ")";
        }
        // After the dot, a plain word.
        EXPECT_FALSE(isKeyword(static_cast<int>(text.find("this.x")) + 5));
    }
}

// "</script>" in a line comment of a page's script does not end the script's colours, as it does not
// end the script for the page's parser: the next line keeps its keywords and words.
TEST_F(LanguageViewsTest, AnEndTagInAScriptCommentKeepsTheScriptColoured) {
    const std::string page = "<html>\n<script>\n// ends here? </script>\nfunction f(a, b) { return a / b; }\n"
                             "</script>\n<p>text</p>\n</html>\n";
    for (const char* name : {"c.html", "c.jsp"}) {
        SCOPED_TRACE(name);
        GenericEditorView* view = open(name, page);
        ASSERT_NE(view, nullptr);
        EditorControl& c = shownStyled(*view);
        const auto styleOf = [&](std::string_view piece) {
            return c.GetStyleAt(static_cast<int>(page.find(piece)));
        };
        EXPECT_EQ(styleOf("function"), wxSTC_HJ_KEYWORD);
        EXPECT_EQ(styleOf("return"), wxSTC_HJ_KEYWORD);
        EXPECT_EQ(styleOf("a, b"), wxSTC_HJ_WORD);
        EXPECT_EQ(styleOf("</script>\nfunction"), styleOf("// ends")) << "the tag in the comment is comment";
        // After the true end the page's markup as before.
        EXPECT_EQ(styleOf("<p>"), wxSTC_H_TAG);
    }
}

// Each view, once it has shown its file, rests: no paint or idle call of its own asks for the next
// paint (a view that repaints itself forever costs a core while the user reads).
TEST_F(LanguageViewsTest, EachViewLeftAloneStopsPainting) {
    const std::pair<const char*, const char*> files[] = {
        {"A.java", "/** Doc. */\nclass A {\n    void m() {\n        int x = 1;\n    }\n}\n"},
        {"p.jsp", "<p>t</p>\n<%\nint x;\n%>\n<script>var v = 1;</script>\n"},
        {"p.html", "<html>\n<body><p>t</p>\n<script>var v = 1;</script>\n</body>\n</html>\n"},
        {"d.xml", "<a>\n  <b c=\"1\"/>\n</a>\n"},
        {"s.js", "function f() {\n  return 1;\n}\n"},
        {"s.css", "p {\n  color: red;\n}\n"},
        {"notes.txt", "text\n"},
    };
    for (const auto& [name, text] : files) {
        SCOPED_TRACE(name);
        GenericEditorView* view = open(name, text);
        ASSERT_NE(view, nullptr);
        EditorControl& c = view->control();
        for (int i = 0; i < 5; ++i)
            guitest::settle(); // the idle work after opening: colours, folds, collapse
        const int paints = guitest::paintsAtRest(c);
        EXPECT_GE(paints, 1);
        EXPECT_LE(paints, 4) << "a paint asks for the next";
    }
}

// The Java view colours a new file at idle time and then collapses what the settings ask for; its
// window has the overview ruler beside the control.
TEST_F(LanguageViewsTest, JavaViewCollapsesOnOpenAndHasARuler) {
    auto* view = dynamic_cast<JavaEditorView*>(
        open("B.java", "import a.B;\nimport c.D;\n\nclass B {\n    void f() {\n        int x;\n    }\n}\n"));
    ASSERT_NE(view, nullptr);
    for (int i = 0; i < 5 && view->folding().colouringPending(); ++i)
        view->onIdle();
    guitest::settle();
    EditorControl& c = view->control();
    EXPECT_FALSE(c.GetFoldExpanded(0)) << "imports";
    EXPECT_FALSE(c.GetFoldExpanded(4)) << "the method";
    EXPECT_TRUE(c.GetFoldExpanded(3)) << "the class";
    EXPECT_EQ(c.foldPlaceholderText(131), "import ...");
    ASSERT_NE(view->ruler(), nullptr);
    EXPECT_TRUE(view->ruler()->IsShown());
    EXPECT_EQ(view->ruler()->GetSize().GetWidth(), OverviewRuler::kWidth);
}

// A click on a fold box toggles its block once (the control folds, the view adds nothing); Shift+click
// the same; Ctrl+click folds every block inside as the block goes.
TEST_F(LanguageViewsTest, OneClickOnAFoldBoxIsOneToggleAndCtrlClickFoldsTheBlocksInside) {
    GenericEditorView* view = open("s.css", "body {\n  color: red;\n}\np {\n  margin: 0;\n}\n");
    ASSERT_NE(view, nullptr);
    EditorControl& c = view->control();
    c.styleAll();
    const auto click = [](EditorControl& control, int line, int modifiers) {
        wxStyledTextEvent event(wxEVT_STC_MARGINCLICK, control.GetId());
        event.SetEventObject(&control);
        event.SetMargin(GenericEditorView::kFoldMargin);
        event.SetPosition(control.PositionFromLine(line));
        event.SetModifiers(modifiers);
        control.ProcessWindowEvent(event);
    };
    click(c, 0, 0);
    EXPECT_FALSE(c.GetFoldExpanded(0));
    EXPECT_FALSE(c.GetLineVisible(1));
    click(c, 0, wxSTC_KEYMOD_SHIFT);
    EXPECT_TRUE(c.GetFoldExpanded(0));
    EXPECT_TRUE(c.GetLineVisible(1));

    auto* java = dynamic_cast<JavaEditorView*>(
        open("C.java", "class C {\n    void f() {\n        int x;\n    }\n    void g() {\n    }\n}\n"));
    ASSERT_NE(java, nullptr);
    EditorControl& j = java->control();
    j.styleAll();
    click(j, 0, wxSTC_KEYMOD_CTRL);
    EXPECT_FALSE(j.GetFoldExpanded(0));
    EXPECT_FALSE(j.GetFoldExpanded(1));
    EXPECT_FALSE(j.GetFoldExpanded(4));
    click(j, 0, wxSTC_KEYMOD_CTRL);
    EXPECT_TRUE(j.GetFoldExpanded(0));
    EXPECT_TRUE(j.GetFoldExpanded(1));
    EXPECT_TRUE(j.GetLineVisible(2));
}

// The Java view's fold commands reach the blocks of their kinds, and its context menu holds Go To
// Definition and Organize Imports (the JSP view's, Go To Definition), after the clipboard's entries.
TEST_F(LanguageViewsTest, JavaFoldCommandsAndTheContextMenusOfTheJavaAndJspViews) {
    auto* java = dynamic_cast<JavaEditorView*>(open(
        "D.java", "class D {\n    /**\n     * doc\n     */\n    /* note\n       more */\n    int x;\n}\n"));
    ASSERT_NE(java, nullptr);
    EditorControl& c = java->control();
    c.styleAll();
    const struct {
        unsigned command;
        bool docCollapsed;
        bool commentCollapsed;
    } steps[] = {
        {33163, true, false},  // Collapse All JavaDoc
        {33166, true, true},   // Collapse All Java Comment
        {33165, false, true},  // Expand All JavaDoc
        {33167, false, false}, // Expand All Java Comment
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.command);
        ASSERT_TRUE(java->commandEnabled(step.command));
        java->runCommand(step.command);
        EXPECT_EQ(!c.GetFoldExpanded(1), step.docCollapsed);
        EXPECT_EQ(!c.GetFoldExpanded(4), step.commentCollapsed);
    }
    auto labels = [](wxMenu& menu) {
        std::vector<std::string> out;
        for (wxMenuItem* item : menu.GetMenuItems())
            out.push_back(item->IsSeparator() ? "-" : item->GetItemLabelText().utf8_string());
        return out;
    };
    const wxPoint inText(c.GetClientSize().x - 20, c.PointFromPosition(0).y + 2);
    EXPECT_EQ(
        labels(*java->buildContextMenu(inText)),
        (std::vector<std::string>{"Cut", "Copy", "Paste", "-", "Go To Definition", "Organize Imports"}));
    GenericEditorView* jsp = open("p.jsp", "<p><% int x = 1; %></p>\n");
    ASSERT_NE(jsp, nullptr);
    EXPECT_EQ(labels(*jsp->buildContextMenu(inText)),
              (std::vector<std::string>{"Cut", "Copy", "Paste", "-", "Go To Definition"}));
}

// A few of JUnit's files edited in the Java view on the control as a developer edits them: Comment then
// Uncomment and Increase then Decrease Indent give their bytes back, and so does Undo; then Enter at every
// line end and inside every string literal and a closing brace typed again where a line starts with one. The
// files so typed compile as the untouched tree does. Escapes in strings, a string whose member is taken, a
// comment inside a line, a package-private constructor, and a file with CR LF line ends: a test each, since
// each runs the compiler.
class JUnitFileEditedTest : public LanguageViewsTest, public testing::WithParamInterface<const char*> {};

TEST_P(JUnitFileEditedTest, EditedInTheJavaViewItCompilesAsBefore) {
    const testsupport::JunitMainSources junit(TALVOR_SOURCE_DIR);
    TALVOR_REQUIRE(junit.available(),
                   "no JUnit corpus beside the checkout or no " << testsupport::kHamcrestJar);
    const char* const relative = GetParam();
    std::map<std::string, std::string> edited;
    SCOPED_TRACE(relative);
    const std::string original = testsupport::readFileBytes(junit.root() / relative);
    auto* view =
        dynamic_cast<JavaEditorView*>(open(std::filesystem::path(relative).filename().string(), original));
    ASSERT_NE(view, nullptr);
    EditorControl& c = view->control();
    const auto text = [&c] { return c.GetText().utf8_string(); };
    ASSERT_EQ(text(), original);

    int commented = 0;
    for (int line = c.GetLineCount() - 1; line >= 0; line -= 3) {
        c.styleAll();
        const auto kind = static_cast<testsupport::CommentSelection>(line % testsupport::kCommentSelections);
        const std::optional<CommentEdits::Range> selection = selectionOf(c.textModel(), kind, line);
        if (!selection)
            continue;
        c.SetSelection(selection->start, selection->end);
        view->commentSelection(); // as the child frame runs Comment
        if (text() == original)
            continue;
        ++commented;
        // One undo step each way.
        const std::string comment = text();
        const int start = c.GetSelectionStart();
        const int end = c.GetSelectionEnd();
        c.Undo();
        ASSERT_EQ(text(), original) << "undone at line " << line + 1;
        c.Redo();
        ASSERT_EQ(text(), comment) << "redone at line " << line + 1;
        c.SetSelection(start, end);
        view->uncommentSelection(); // on what Comment left selected
        ASSERT_EQ(text(), original) << testsupport::kCommentSelectionNames[static_cast<int>(kind)]
                                    << " at line " << line + 1;
    }
    EXPECT_GT(commented, 5);
    c.SelectAll();
    view->runCommand(33012); // Increase Indent
    EXPECT_NE(text(), original);
    view->runCommand(33013); // Decrease Indent
    ASSERT_EQ(text(), original);
    c.Undo();
    c.Undo();
    ASSERT_EQ(text(), original) << "both undone";

    for (int k = 0; k < testsupport::kTypingKinds; ++k) {
        const auto kind = static_cast<testsupport::TypingKind>(k);
        c.styleAll();
        for (const int place : testsupport::typingPlaces(c.textModel(), kind)) {
            if (kind == testsupport::TypingKind::ClosingBraces) {
                c.DeleteRange(place, 1);
                c.GotoPos(place);
                guitest::typeChar(c, '}');
            } else {
                c.GotoPos(place);
                c.NewLine();
            }
        }
    }
    EXPECT_NE(text(), original);
    edited[relative] = text();
    EXPECT_EQ(junit.errorsOfCopy("typed",
                                 [&edited](const std::string& relative, const std::string& text) {
                                     const auto found = edited.find(relative);
                                     return found != edited.end() ? found->second : text;
                                 }),
              junit.errorsBefore());
}

INSTANTIATE_TEST_SUITE_P(JUnit, JUnitFileEditedTest,
                         testing::Values("junit/framework/TestCase.java",
                                         "org/junit/internal/matchers/TypeSafeMatcher.java",
                                         "org/junit/runner/Description.java",
                                         "org/junit/rules/DisableOnDebug.java",
                                         "org/junit/runner/FilterFactories.java"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::filesystem::path(info.param).stem().string();
                         });

} // namespace

} // namespace talvor
