/*
 * Checks where two folders place block starts, ends and kinds, using small texts styled by hand so
 * that no lexer has to run. A helper builds one style byte per character, stores the bytes in a
 * text model and then runs the folder over the whole text. Styles must be in place before folding.
 * Levels are read back from the model, while offsets and kinds come from the fold data. Offsets
 * count from the start of the document, and the second argument of foldEnd is the nesting depth
 * being closed, 0 for the outermost.
 */
#include "editing/MarkupFolder.h"
#include "editing/CppFolder.h"
#include "editing/FoldData.h"
#include "editing/FoldKind.h"
#include "editing/LexerProperties.h"
#include "editing/MemoryTextModel.h"

#include <gtest/gtest.h>

#include <string>

namespace talvor {

namespace {

// Styles markup as the stock markup lexers number it, enough for the folder: tags 1, comments 9,
// server blocks 15, CDATA 17, declarations 21, text 0; "{" "}" between "<script>" tags are 50.
std::string markupStyles(std::string_view text) {
    std::string styles(text.size(), '\0');
    auto mark = [&](std::size_t from, std::size_t to, int style) {
        for (std::size_t i = from; i < to && i < text.size(); ++i)
            styles[i] = static_cast<char>(style);
    };
    bool script = false;
    for (std::size_t i = 0; i < text.size();) {
        auto starts = [&](std::string_view s) { return text.substr(i, s.size()) == s; };
        // The offset just past the next `s`, so the terminator gets the construct's style too.
        // Without a terminator the construct runs to the end of the text.
        auto until = [&](std::string_view s) {
            const std::size_t at = text.find(s, i + 1);
            return at == std::string_view::npos ? text.size() : at + s.size();
        };
        std::size_t end = i + 1;
        // The more specific openings are tested first: a comment's opening also passes the
        // declaration and plain tag tests, which would style it 21 or 1.
        if (starts("<!--")) {
            mark(i, end = until("-->"), 9);
        } else if (starts("<![CDATA[")) {
            mark(i, end = until("]]>"), 17);
        } else if (starts("<%")) {
            mark(i, end = until("%>"), 15);
        } else if (starts("<!")) {
            mark(i, end = until(">"), 21);
        } else if (starts("<")) {
            // Each tag sets this afresh, so a script's end tag, which starts with a slash,
            // switches brace styling off again.
            script = starts("<script");
            mark(i, end = until(">"), 1);
        } else if (script && (text[i] == '{' || text[i] == '}')) {
            mark(i, end, 50);
        }
        // Continues after the whole construct, so a bracket or brace inside a comment or tag is
        // never taken for the start of another.
        i = end;
    }
    return styles;
}

struct Folded {
    MemoryTextModel model;
    FoldData folds;
};

// The styles are the same for HTML and XML; `xml` changes only what the folder makes of them.
Folded foldMarkup(std::string_view text, bool xml) {
    Folded f{MemoryTextModel(text), {}};
    f.model.setStyles(0, markupStyles(text));
    foldHtmlXmlDoc(f.model, 0, f.model.length(), f.folds, xml);
    return f;
}

// Searching for absent text gives -1, which is also foldStart's answer for a line that opens
// nothing, so look only for text known to be there.
int at(const Folded& f, std::string_view what, int from = 0) {
    return static_cast<int>(f.model.characters().find(what, static_cast<std::size_t>(from)));
}

} // namespace

TEST(MarkupFolderTest, TagsOpenAfterTheirBracketAndCloseAtTheClosingTag) {
    const Folded f = foldMarkup("<div>\n<p>\n</p>\n</div>\n", false);
    EXPECT_EQ(f.folds.foldStart(0), 5);
    EXPECT_EQ(f.folds.foldKind(0), FoldKind::kBlock);
    EXPECT_EQ(f.folds.foldStart(1), at(f, "<p>") + 3);
    EXPECT_EQ(f.folds.foldEnd(2, 1), at(f, "</p>"));
    EXPECT_EQ(f.folds.foldEnd(3, 0), at(f, "</div>"));
    // A line that only closes has no fold start, which reads as -1.
    EXPECT_EQ(f.folds.foldStart(2), -1);
}

// A block's end is where it closes, not where a comment, an element or a script block that opens
// and closes after it on the same line closes: those end nothing a header above holds.
TEST(MarkupFolderTest, TheEndOfABlockIsItsOwnCloseWhateverFollowsOnItsLine) {
    const struct {
        const char* name;
        const char* last; // the block's last line, after "<div>\nx\n"
        bool xml;
    } cases[] = {
        {"a comment", "</div><!-- end div -->\n", false},
        {"another element", "</div><p>y</p>\n", false},
        {"a server block", "</div><% n++; %>\n", false},
        {"a comment and an element", "</div><!-- a --><b>c</b>\n", true},
        {"a script block", "</div><script>f() { }</script>\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Folded f = foldMarkup(std::string("<div>\nx\n") + c.last, c.xml);
        // With the second element, the block closes at offset 8 and the paragraph after it at 18.
        // Both fall back to depth 0, so recording the last close instead of the block's own would
        // give 18.
        EXPECT_EQ(f.folds.foldEnd(2, 0), at(f, "</div>"));
    }
}

TEST(MarkupFolderTest, VoidAndSelfClosingTagsOpenNothing) {
    const struct {
        const char* name;
        const char* text;
        bool xml;
        bool opens;
    } cases[] = {
        {"br", "<br>\n", false, false},
        {"upper-case IMG", "<IMG src=x>\n", false, false},
        {"input", "<input type=text>\n", false, false},
        {"self-closing", "<span/>\n", false, false},
        {"a is only part of area", "<a href=x>\n", false, true},
        {"ol is not col", "<ol>\n", false, true},
        {"a long name is compared no further", "<averyveryverylongelementnamethatgoesonandonandon>\n", false,
         true},
        {"xml: br opens", "<br>\n", true, true},
        {"xml: self-closing", "<item/>\n", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Folded f = foldMarkup(c.text, c.xml);
        // No case has a closing tag: the start is recorded as soon as the opening tag is met, so a
        // start of 0 or more means the tag opened a block.
        EXPECT_EQ(f.folds.foldStart(0) >= 0, c.opens);
    }
}

TEST(MarkupFolderTest, CommentsServerBlocksCDataAndScriptsRecordTheirKinds) {
    const Folded f = foldMarkup("<!-- one\n two -->\n"
                                "<% code\n %>\n"
                                "<![CDATA[ a < b\n > c ]]>\n"
                                "<!DOCTYPE html\n>\n"
                                "<script>\nf() {\n}\n</script>\n",
                                false);
    EXPECT_EQ(f.folds.foldStart(0), 0);
    EXPECT_EQ(f.folds.foldKind(0), FoldKind::kComment);
    EXPECT_EQ(f.folds.foldEnd(1, 0), at(f, "-->") + 2);
    EXPECT_EQ(f.folds.foldStart(2), at(f, "<%"));
    // Server blocks have no kind of their own here; they share the one used for import runs.
    EXPECT_EQ(f.folds.foldKind(2), FoldKind::kImports);
    EXPECT_EQ(f.folds.foldEnd(3, 0), at(f, "%>") + 1);
    // Inside CDATA every "<" and ">" rises and falls.
    EXPECT_EQ(f.folds.foldStart(4), at(f, "<![CDATA["));
    EXPECT_EQ(f.folds.foldKind(4), FoldKind::kCData);
    EXPECT_EQ(f.folds.foldEnd(5, 1), at(f, "> c"));
    EXPECT_EQ(f.folds.foldEnd(5, 0), at(f, "]]>") + 2);
    EXPECT_EQ(f.folds.foldKind(6), FoldKind::kBlock);
    EXPECT_EQ(f.folds.foldStart(6), at(f, "<!DOCTYPE"));
    EXPECT_EQ(f.folds.foldKind(9), FoldKind::kInnerClass);
    EXPECT_EQ(f.folds.foldStart(9), at(f, "{"));
    EXPECT_EQ(f.folds.foldEnd(10, 1), at(f, "}"));
}

// A line where a comment, a CDATA section or script braces only close still names their kind, and
// so does a line with script symbols that open nothing.
TEST(MarkupFolderTest, ClosingLinesAndScriptSymbolsRecordTheKindToo) {
    const Folded f = foldMarkup("<!-- one\n two -->\n"
                                "<![CDATA[ a\n b ]]>\n"
                                "<script>\nf() {\n} g() {\n}\n</script>\n",
                                false);
    const struct {
        const char* name;
        int line;
        int kind;
    } cases[] = {
        {"the comment's last line", 1, FoldKind::kComment},
        {"the CDATA section's last line", 3, FoldKind::kCData},
        {"script braces that close and open on one line", 6, FoldKind::kInnerClass},
        {"a script line that only closes", 7, FoldKind::kInnerClass},
        {"the script's end tag", 8, FoldKind::kBlock},
    };
    for (const auto& c : cases)
        EXPECT_EQ(f.folds.foldKind(c.line), c.kind) << c.name;
}

namespace {

// C-family styles: block comments 1, braces 10, the rest 0.
Folded foldCpp(std::string_view text, std::string_view properties) {
    Folded f{MemoryTextModel(text), {}};
    std::string styles(text.size(), '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.substr(i, 2) == "/*") {
            const std::size_t end = std::min(text.size(), text.find("*/", i + 2) + 2);
            for (; i < end; ++i)
                styles[i] = 1;
            // The inner loop stops on the first character after the comment and the outer loop
            // steps once more; without this a brace directly behind a comment would be skipped.
            --i;
        } else if (text[i] == '{' || text[i] == '}') {
            styles[i] = 10;
        }
    }
    f.model.setStyles(0, styles);
    LexerProperties props;
    props.setFromList(properties);
    foldCppDoc(f.model, 0, f.model.length(), f.folds, props);
    return f;
}

} // namespace

TEST(CppFolderTest, BracesAndCommentsFoldWithTheirKinds) {
    const char* text = "/* a\n b */\nfunction f() {\n  x();\n}\n";
    const Folded on = foldCpp(text, "fold.comment=1");
    // 0x2400 is the base level 0x400 with the header flag 0x2000.
    EXPECT_EQ(on.model.foldLevel(0) & 0xFFFF, 0x2400);
    EXPECT_EQ(on.folds.foldKind(0), FoldKind::kComment);
    EXPECT_EQ(on.folds.foldStart(0), 0);
    EXPECT_EQ(on.folds.foldEnd(1, 0), 9);
    EXPECT_EQ(on.model.foldLevel(2), 0x2400 | (0x401 << 16));
    EXPECT_EQ(on.folds.foldKind(2), FoldKind::kBlock);
    EXPECT_EQ(on.folds.foldStart(2), 24);
    EXPECT_EQ(on.model.foldLevel(3) & 0xFFFF, 0x401);
    EXPECT_EQ(on.folds.foldEnd(4, 0), 33);

    const Folded off = foldCpp(text, "fold.comment=0");
    EXPECT_EQ(off.model.foldLevel(0) & 0xFFFF, 0x400);
    EXPECT_EQ(off.folds.foldKind(0), FoldKind::kBlock);
    EXPECT_EQ(off.folds.foldStart(0), -1);
}

} // namespace talvor
