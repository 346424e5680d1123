/*
 * Checks which of two flags come back for a caret, decided by the view, the file's extension and
 * the parsed tag tree together. One page is parsed once, then a table of carets runs against that
 * text and tree. View and extension have to agree, in either letter case for .jsp, or the default
 * Action comes back.
 */
#include "editors/TagCompletionAtCaret.h"
#include "editing/MemoryTextModel.h"
#include "parsers/web/HtmlTagTree.h"
#include "sourcemodel/PageParse.h"

#include <gtest/gtest.h>

#include <string>

namespace talvor {

namespace {

// Alt+/ per view, file and caret place: the JSP blocks of the parsed page decide in a JSP page, a
// markup tag in an HTML page; an expression written without blanks is a block too.
TEST(TagCompletionAtCaretTest, WordCharactersPerViewFileAndPlace) {
    const std::string page = "<c:out value=\"x\"/>\n<%@ page x %>\n<% int i; %><%=i%>\ntext\n";
    MemoryTextModel text(page);
    HtmlTagTree tags;
    // The tree is shared by the HTML rows too, though parsed as a JSP page; those rows differ only
    // in view and path.
    PageParse::run(page, "page.jsp", 8, tags);
    // Takes the first occurrence, so a piece must not appear earlier in the page: "page" is found
    // at 23, and offset 1 puts the caret at 24, inside the directive.
    const auto at = [&](const char* piece, int offset) {
        return static_cast<int>(page.find(piece)) + offset;
    };
    using A = TagCompletionAtCaret::Action;
    const struct {
        const char* name;
        LanguageView view;
        const char* path;
        int caret;
        A expected;
    } cases[] = {
        {"JSP, in a tag", LanguageView::Jsp, "/w/a.jsp", at("out", 1), {true, true}},
        {"JSP, in text", LanguageView::Jsp, "/w/A.JSP", at("text", 2), {true, true}},
        {"JSP, in a directive", LanguageView::Jsp, "/w/a.jsp", at("page", 1), {true, false}},
        {"JSP, in a scriptlet", LanguageView::Jsp, "/w/a.jsp", at("int", 1), {true, false}},
        {"JSP, in <%=i%>", LanguageView::Jsp, "/w/a.jsp", at("<%=i", 3), {true, false}},
        {"JSP view, other extension", LanguageView::Jsp, "/w/a.html", at("out", 1), {}},
        {"HTML, in a tag", LanguageView::Html, "/w/a.htm", at("out", 1), {false, true}},
        {"HTML, in text", LanguageView::Html, "/w/a.html", at("text", 2), {}},
        {"HTML, in a scriptlet", LanguageView::Html, "/w/a.html", at("int", 1), {}},
        {"HTML view, a .jsp file", LanguageView::Html, "/w/a.jsp", at("out", 1), {}},
        {"another view", LanguageView::Xml, "/w/a.html", at("out", 1), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TagCompletionAtCaret::at(c.view, c.path, text, &tags, c.caret), c.expected);
    }
    // Caret 1 is inside the first tag and the view fits the extension, so the default result comes
    // from the null tree alone.
    EXPECT_EQ(TagCompletionAtCaret::at(LanguageView::Jsp, "/w/a.jsp", text, nullptr, 1), A{})
        << "no tag tree";
}

} // namespace

} // namespace talvor
