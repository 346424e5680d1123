/*
 * Runs the comment and uncomment edits for Java, CSS, XML, JSP and HTML on short texts and checks
 * the resulting text, the range handed back and the way undo restores the original. A case writes
 * its selection into the text itself: the marks are stripped to get the model's text and range,
 * the edit runs, and its result is marked again, so one string comparison covers text and
 * selection together. Styles are set before the edit, since several outcomes depend on the style
 * at the selection. Java texts go through the Java styler, the others get styles spelled out
 * character by character. The delimiter search and one JSP uncomment are called directly, with
 * plain offsets.
 */
#include "editors/language/CommentEdits.h"

#include "editing/JavaStylingSupport.h"
#include "editing/MemoryTextModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>
#include <string>

namespace talvor {

using Range = CommentEdits::Range;

namespace {

// '[' and ']' mark the selection (one '|' an empty one) before and after the edit.
struct Marked {
    std::string text;
    // Offsets into `text` as it is without the marks.
    Range range;
};

// Needs either one '|' or a '[' with a ']' after it; with none of them, erasing at npos throws
// std::out_of_range. Only the first of each is taken as a mark, so a case's code can't hold such a
// character ahead of its mark.
Marked unmark(std::string text) {
    Marked m;
    const std::size_t bar = text.find('|');
    if (bar != std::string::npos) {
        text.erase(bar, 1);
        m.range = {static_cast<int>(bar), static_cast<int>(bar)};
    } else {
        const std::size_t open = text.find('[');
        text.erase(open, 1);
        // Searched only after the '[' is gone, so the offset already fits the unmarked text:
        // "a[b]c" becomes "ab]c", the ']' is found at 2, and the range is {1, 2} in "abc".
        const std::size_t close = text.find(']');
        text.erase(close, 1);
        m.range = {static_cast<int>(open), static_cast<int>(close)};
    }
    m.text = text;
    return m;
}

// The inverse of unmark for an edit's result. An edit that returns no range gets no marks, only
// the suffix, which lands after the text's final line break; hence the "\n (unchanged)" in the
// tables.
std::string mark(std::string_view text, const CommentEdits::Result& result) {
    std::string out(text);
    if (!result)
        return out + " (unchanged)";
    // The end goes in first: inserting at the start would shift the end offset by one.
    out.insert(static_cast<std::size_t>(result->end), result->start == result->end ? "|" : "]");
    if (result->start != result->end)
        out.insert(static_cast<std::size_t>(result->start), "[");
    return out;
}

using Edit = std::function<CommentEdits::Result(TextModel&, Range)>;

struct Case {
    const char* name;
    const char* before;
    const char* after; // " (unchanged)" appended when nothing changed
    // How many undo() calls must bring the text back; 0 requires that the edit left it untouched.
    int undoSteps;
};

// Runs the cases on a model the `prepare` styles, then undoes the edit step by step.
// Java texts are styled by the Java styler, others by `styleIt`.
void run(std::span<const Case> cases, const Edit& edit,
         const std::function<void(MemoryTextModel&)>& styleIt) {
    // An empty function means Java, so a caller that wants an unstyled plain model still has to
    // pass a lambda that does nothing.
    const bool java = !styleIt;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Marked m = unmark(c.before);
        std::unique_ptr<testsupport::StyledJava> styledJava;
        std::unique_ptr<MemoryTextModel> plain;
        // Points into whichever of the two owners above is filled; both live until the end of this
        // case.
        MemoryTextModel* model = nullptr;
        if (java) {
            styledJava = std::make_unique<testsupport::StyledJava>(m.text, "fold=1");
            styledJava->styleAll();
            model = &styledJava->model;
        } else {
            plain = std::make_unique<MemoryTextModel>(m.text);
            model = plain.get();
            styleIt(*model);
        }
        const auto result = edit(*model, m.range);
        EXPECT_EQ(mark(model->characters(), result), c.after);
        for (int step = 0; step < c.undoSteps; ++step)
            model->undo();
        // Also fails when an edit is split into more undo steps than the case states, as part of
        // the change is then still in the text.
        EXPECT_EQ(model->characters(), m.text) << c.undoSteps << " undo steps";
    }
}

void runJava(std::span<const Case> cases, const Edit& edit) {
    run(cases, edit, {});
}

TEST(CommentEdits, JavaCommentAndUncomment) {
    // Inserted slashes move the expected range. In the first case they fall after its start, so
    // the start stays and the end moves by 4. In the third, one line has no indentation, so the
    // slashes go to column 0 and the start moves from 14 to 16.
    const Case comments[] = {
        {"whole indented lines: at the indentation", "class A {\n[    int a;\n    int b;]\n}\n",
         "class A {\n[    //int a;\n    //int b;]\n}\n", 1},
        {"a range ending at the next line's start stops at the line end before",
         "class A {\n[    int a;\n]}\n", "class A {\n[    //int a;]\n}\n", 1},
        {"from the indentation, one line not indented: at line starts",
         "class A {\n    [int a;\nint b;]\n}\n", "class A {\n//    [int a;\n//int b;]\n}\n", 1},
        {"part of a line: a block comment", "class A { int [a = 1]; }\n", "class A { int /*[a = 1]*/; }\n",
         1},
        {"inside a comment: nothing", "class A { /* [x] */ }\n", "class A { /* x */ }\n (unchanged)", 0},
        {"an empty selection comments its line", "class A {\n    int| a;\n}\n",
         "class A {\n    //int| a;\n}\n", 1},
        {"a blank line is left alone", "class A {\n   |\n}\n", "class A {\n   \n}\n (unchanged)", 0},
        // A comment inside or around another would end early and leave broken code.
        {"ending inside a documentation comment: nothing",
         "class A {\n    [int a;\n    /**\n     * Do]c.\n     */\n}\n",
         "class A {\n    int a;\n    /**\n     * Doc.\n     */\n}\n (unchanged)", 0},
        {"around a comment's end: nothing", "class A { [int a; /* a */ int b]; }\n",
         "class A { int a; /* a */ int b; }\n (unchanged)", 0},
        {"around a \"*/\" in a string: nothing", "class A { [String s = \"*/\"]; }\n",
         "class A { String s = \"*/\"; }\n (unchanged)", 0},
        {"whole lines around a comment: line comments", "class A {\n[    int a; /* a */\n]}\n",
         "class A {\n[    //int a; /* a */]\n}\n", 1},
    };
    runJava(comments, &CommentEdits::javaComment);
    // The block comment case starts from exactly what the one in the table above ends with:
    // Comment returns the range between the delimiters, and Uncomment accepts that range.
    const Case uncomments[] = {
        {"line comments of the range", "class A {\n[    //int a;\n//int b;]\n}\n",
         "class A {\n[    int a;\nint b;]\n}\n", 1},
        {"a block comment's delimiters", "class A { int /*[a = 1]*/; }\n", "class A { int [a = 1]; }\n", 1},
        {"a documentation comment stays", "class A { /**[ doc ]*/ }\n",
         "class A { /** doc */ }\n (unchanged)", 0},
        {"three slashes lose two", "class A {\n    ///x|\n}\n", "class A {\n    /x|\n}\n", 1},
        {"no comment at all", "class A {\n[    int a;]\n}\n", "class A {\n    int a;\n}\n (unchanged)", 0},
    };
    runJava(uncomments, &CommentEdits::javaUncomment);
}

// Styles by marker lines: each character of `styles` (a digit run as one style per character,
// 'c' = comment style 9, 's' = server script 56, 'k' = script comment 57, 'd' = script documentation
// comment 59, 'm' = markup 1).
void styleBy(MemoryTextModel& model, const std::string& styles) {
    std::string bytes;
    // A character not listed here, such as '0', gives style 0.
    for (char c : styles)
        bytes += static_cast<char>(c == 'c'   ? 9
                                   : c == 's' ? 56
                                   : c == 'k' ? 57
                                   : c == 'd' ? 59
                                   : c == 'm' ? 1
                                              : 0);
    // Fits the styles to the text: a longer string is cut, a shorter one goes on with its last
    // style, so "m" alone makes the whole text markup.
    bytes.resize(static_cast<std::size_t>(model.length()), bytes.empty() ? 0 : bytes.back());
    model.setStyles(0, bytes);
}

TEST(CommentEdits, CssAndXml) {
    const Case css[] = {
        {"the caret line from its indentation", "p {\n  color:| red;\n}\n", "p {\n  /*[color: red;]*/\n}\n",
         1},
        {"a range ending after a line end", "p {\n[  a: b;\n]}\n", "p {\n/*[  a: b;]*/\n}\n", 1},
    };
    run(css, &CommentEdits::cssComment, [](MemoryTextModel&) {});
    // A table of its own, because one run applies the same styling to all its cases.
    const Case cssInside[] = {
        {"inside a comment: nothing", "/* [a] */\n", "/* a */\n (unchanged)", 0},
    };
    // The unmarked text has 8 characters, so the string is cut there and even the line break has
    // the comment style.
    run(cssInside, &CommentEdits::cssComment, [](MemoryTextModel& m) { styleBy(m, "ccccccccc0"); });
    // Unlike the other edits in these tables, this one takes two undo steps to revert.
    const Case cssOff[] = {
        {"the caret line's comment, two undo steps", "p {\n  /*color:| red;*/\n}\n",
         "p {\n  [color: red;]\n}\n", 2},
    };
    run(cssOff, &CommentEdits::cssUncomment, [](MemoryTextModel&) {});
    const Case xml[] = {
        {"the caret line", "<a>\n  <b|/>\n</a>\n", "<a>\n  <!--[<b/>]-->\n</a>\n", 1},
    };
    run(xml, &CommentEdits::xmlComment, [](MemoryTextModel& m) { styleBy(m, "m"); });
    const Case xmlOff[] = {
        {"delimiters found around the range", "<a>\n  <!--<b|/>-->\n</a>\n", "<a>\n  [<b/>]\n</a>\n", 1},
        {"no delimiters: nothing", "<a>\n  <b|/>\n</a>\n", "<a>\n  <b/>\n</a>\n (unchanged)", 0},
    };
    run(xmlOff, &CommentEdits::xmlUncomment, [](MemoryTextModel& m) { styleBy(m, "m"); });
}

// "<p>t</p>\n<%\nint x;\nint y;\n%>\n": markup on line 0, a scriptlet's code (server-side script
// styles) on lines 2 and 3.
void stylePage(MemoryTextModel& m) {
    // 12 characters are "<p>t</p>\n" and "<%\n", 14 are the two code lines of 7 each, and the last
    // 3 are "%>\n".
    styleBy(m, std::string(12, 'm') + std::string(14, 's') + "mmm");
}

TEST(CommentEdits, JspAndHtmlChooseByTheStylesAtTheEnds) {
    // Without its marks each case is the same 29-character page, which the fixed offsets of
    // stylePage rely on; only the selection differs. Both the JSP and the HTML edit must give
    // these results.
    const Case jsp[] = {
        {"whole scriptlet lines get line comments", "<p>t</p>\n<%\n[int x;\nint y;]\n%>\n",
         "<p>t</p>\n<%\n[//int x;\n//int y;]\n%>\n", 1},
        {"part of a scriptlet line: a block comment", "<p>t</p>\n<%\nint [x];\nint y;\n%>\n",
         "<p>t</p>\n<%\nint /*[x]*/;\nint y;\n%>\n", 1},
        {"markup gets a markup comment", "[<p>t</p>]\n<%\nint x;\nint y;\n%>\n",
         "<!--[<p>t</p>]-->\n<%\nint x;\nint y;\n%>\n", 1},
        {"from markup into the scriptlet: nothing", "<p>[t</p>\n<%\nint] x;\nint y;\n%>\n",
         "<p>t</p>\n<%\nint x;\nint y;\n%>\n (unchanged)", 0},
    };
    run(jsp, &CommentEdits::jspComment, stylePage);
    run(jsp, &CommentEdits::htmlComment, stylePage);
    // A scriptlet selection ending inside a documentation comment is left alone: a comment put there
    // would end it early.
    const Case intoDoc[] = {
        {"ending inside a documentation comment: nothing", "<p>t</p>\n<%\n[int x;\n/** do]c */\n%>\n",
         "<p>t</p>\n<%\nint x;\n/** doc */\n%>\n (unchanged)", 0},
    };
    const auto styleDoc = [](MemoryTextModel& m) {
        styleBy(m, std::string(12, 'm') + std::string(7, 's') + std::string(11, 'd') + "mmm");
    };
    run(intoDoc, &CommentEdits::jspComment, styleDoc);
    run(intoDoc, &CommentEdits::htmlComment, styleDoc);
    // Uncomment of a markup comment removes exactly its delimiters.
    MemoryTextModel markup("<!--<p>t</p>-->\n");
    styleBy(markup, "m");
    // The range covers the 8 characters between the delimiters; with the 4 of "<!--" removed
    // before it, it comes back as {0, 8}.
    const auto result = CommentEdits::jspUncomment(markup, {4, 12});
    EXPECT_EQ(markup.characters(), "<p>t</p>\n");
    EXPECT_EQ(result, (Range{0, 8}));
}

TEST(CommentEdits, Delimiters) {
    MemoryTextModel text("a /* b */ c <!-- d --> e");
    EXPECT_EQ(CommentEdits::findCommentDelimiter(text, 4, true, false), 2);
    EXPECT_EQ(CommentEdits::findCommentDelimiter(text, 5, true, false), -1);
    EXPECT_EQ(CommentEdits::findCommentDelimiter(text, 7, false, false), 8);
    EXPECT_EQ(CommentEdits::findCommentDelimiter(text, 10, false, false), -1);
    EXPECT_EQ(CommentEdits::findCommentDelimiter(text, 16, true, true), 12);
    EXPECT_EQ(CommentEdits::findCommentDelimiter(text, 19, false, true), 21);
    EXPECT_EQ(CommentEdits::findCommentDelimiter(text, 23, false, true), -1);
}

} // namespace

} // namespace talvor
