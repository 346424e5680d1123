/*
 * Checks which tag is highlighted for a caret and where its end tag lies. The page is parsed into
 * a tag tree, which is then queried together with the text model. The last check pairs that tree
 * with a different text, as the two can drift apart.
 */
#include "editors/TagHighlighter.h"
#include "editing/MemoryTextModel.h"
#include "parsers/web/HtmlTagTree.h"
#include "sourcemodel/PageParse.h"

#include <gtest/gtest.h>

namespace talvor {

namespace {

// A page with a paired tag, a void element, an unclosed tag, a declaration and a tab.
const char kPage[] = "<!DOCTYPE html>\n"
                     "<html>\n"
                     "<body>\n"
                     "\t<p>text</p><br>\n"
                     "  <div>\n"
                     "</body>\n"
                     "</html>\n";

// A missing piece is reported without stopping the test; the cast then gives -1 plus the offset.
int at(const std::string& text, const std::string& piece, int offset = 0) {
    const std::size_t found = text.find(piece);
    EXPECT_NE(found, std::string::npos) << piece;
    return static_cast<int>(found) + offset;
}

} // namespace

TEST(TagHighlighterTest, TheTagAtTheCaretAndItsEndTag) {
    const std::string page = kPage;
    MemoryTextModel text(page);
    text.setTabWidth(4);
    HtmlTagTree tags;
    PageParse::run(page, "page.html", 4, tags);
    const int p = at(page, "<p>");
    const int pEnd = at(page, "</p>");
    const int br = at(page, "<br>");
    const int div = at(page, "<div>");
    using R = TagHighlighter::Result;
    // A result holds found, bad, then the start and end of the tag and of its end tag, ends
    // exclusive. The paragraph's tag begins at 31, after the tab at 30, giving 31 to 34 and 38 to
    // 42; -1 marks an absent end tag. The br tag begins at 42, right where the paragraph ends, so
    // that caret touches both tags.
    const struct {
        const char* name;
        int caret;
        R expected;
    } cases[] = {
        {"inside a start tag after a tab", p + 1, {true, false, p, p + 3, pEnd, pEnd + 4}},
        {"inside its end tag", pEnd + 2, {true, false, p, p + 3, pEnd, pEnd + 4}},
        {"between >< the tag to the right", br, {true, false, br, br + 4, -1, -1}},
        {"a void element has no end tag", br + 2, {true, false, br, br + 4, -1, -1}},
        {"an unclosed tag is bad", div + 2, {true, true, div, div + 5, -1, -1}},
        {"a declaration is no tag", 3, {}},
        {"text", at(page, "text", 2), {}},
        {"past the end", static_cast<int>(page.size()) + 5, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TagHighlighter::at(text, tags, c.caret), c.expected);
    }

    // A tree older than the text (the tag's place past the text's end) highlights nothing.
    MemoryTextModel older("a\nb\nc\n<p>");
    older.setTabWidth(4);
    // The caret, offset 8, is inside the older text's own tag, so looking like a tag is not enough
    // without a matching place in the tree.
    EXPECT_FALSE(TagHighlighter::at(older, tags, older.length() - 1).found);
}

} // namespace talvor
