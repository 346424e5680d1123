// The automatic indentation after Enter or "}" on Java text styled by the Java styler, and on
// markup text styled by hand as the hypertext lexer styles server-side script: the text before with
// "|" at the caret (the line just typed is the caret's), the text after with "|" where the caret
// goes. Indent unit 4, spaces.

#include "editors/assist/BraceAutoIndenter.h"
#include "editing/FoldData.h"
#include "editing/JavaDocumentStyler.h"
#include "editing/MemoryTextModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talvor {

namespace {

struct IndentCase {
    const char* name;
    const char* before;
    const char* after;
};

// The text without its "|", and where the "|" stood.
std::pair<std::string, int> caretOf(const std::string& marked) {
    const std::size_t bar = marked.find('|');
    std::string text = marked;
    text.erase(bar, 1);
    return {text, static_cast<int>(bar)};
}

std::string withCaret(const TextModel& text, int caret) {
    std::string marked(text.characters());
    marked.insert(static_cast<std::size_t>(caret), "|");
    return marked;
}

TEST(BraceAutoIndenterTest, JavaLinesTakeTheirIndentationFromBracesCommentsAndStrings) {
    const std::vector<IndentCase> cases = {
        {"after an opening brace", "class A {\n    void f() {\n|\n    }\n}\n",
         "class A {\n    void f() {\n        |\n    }\n}\n"},
        {"after a closing brace", "class A {\n    void f() {\n    }\n|\n}\n",
         "class A {\n    void f() {\n    }\n    |\n}\n"},
        {"a typed closing brace", "class A {\n    void f() {\n        int x;\n        }|\n}\n",
         "class A {\n    void f() {\n        int x;\n    }|\n}\n"},
        {"inside a block comment", "class A {\n    /* one\n|\n    */\n}\n",
         "class A {\n    /* one\n     *|\n    */\n}\n"},
        {"an open string", "class A {\n    String s = \"abc\n|\n}\n",
         "class A {\n    String s = \"abc\" +\n    \"|\n}\n"},
        // An escape cut by the line break goes to the new line whole: the strings still compile and
        // join to the same text.
        {"an open string after a backslash", "class A {\n    String s = \"say \\\n|\"hi\\\"\";\n}\n",
         "class A {\n    String s = \"say \" +\n    \"\\|\"hi\\\"\";\n}\n"},
        {"an open string after an escaped backslash", "class A {\n    String s = \"a\\\\\n|b\";\n}\n",
         "class A {\n    String s = \"a\\\\\" +\n    \"|b\";\n}\n"},
        {"an open string inside a unicode escape", "class A {\n    String s = \"\\u00\n|41\";\n}\n",
         "class A {\n    String s = \"\" +\n    \"\\u00|41\";\n}\n"},
        {"an open string inside an octal escape", "class A {\n    String s = \"x\\12\n|3\";\n}\n",
         "class A {\n    String s = \"x\" +\n    \"\\12|3\";\n}\n"},
        {"an open string whose member is taken", "class A {\n    boolean b = \"ab\n|cd\" .equals(x);\n}\n",
         "class A {\n    boolean b = (\"ab\" +\n    \"|cd\") .equals(x);\n}\n"},
        {"an open character literal", "class A {\n    char c = 'a\n|\n}\n",
         "class A {\n    char c = 'a'\n    |\n}\n"},
        // Lined up inside the comment, but no "*" after line 0.
        {"the second line of a document", "/* one\n|\n*/\n", "/* one\n |\n*/\n"},
        {"a brace too far back",
         "class A {\n    int x; {                                                        int y;\n|\n}\n",
         "class A {\n    int x; {                                                        int y;\n    |\n}\n"},
    };
    for (const IndentCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto [source, caret] = caretOf(c.before);
        MemoryTextModel text(source);
        JavaDocumentStyler styler;
        styler.useJavaKeywords();
        styler.properties().set("fold", "1");
        styler.properties().set("fold.comment", "1");
        FoldData folds;
        styler.style(text, folds, 0, text.length());
        BraceAutoIndenter indenter(text, BraceAutoIndenter::javaProfile(), 4, false, &folds);
        const int line = text.lineFromPosition(caret);
        const int moved = indenter.autoIndentLines(line, line, caret);
        EXPECT_EQ(withCaret(text, moved), c.after);
    }
}

TEST(BraceAutoIndenterTest, TheTabWidthIsTheUnitWithoutAnIndentWidth) {
    MemoryTextModel text("class A {\n\n}\n");
    text.setTabWidth(8);
    JavaDocumentStyler styler;
    styler.useJavaKeywords();
    FoldData folds;
    styler.style(text, folds, 0, text.length());
    BraceAutoIndenter indenter(text, BraceAutoIndenter::javaProfile(), 0, true, &folds);
    indenter.autoIndentLines(1, 1, 10);
    EXPECT_EQ(std::string(text.characters()), "class A {\n\t\n}\n");
}

// Markup: braces count only in the server-side operator style 65; markup text keeps its indentation.
TEST(BraceAutoIndenterTest, MarkupCountsOnlyServerScriptBraces) {
    // <% if (x) {       styles: "<%" 60, script default 62 ... "{" 65
    //   <p>{</p>        a brace in markup (style 0)
    const std::string source = "<% if (x) {\n\n  <p>{</p>\n\n";
    MemoryTextModel text(source);
    std::string styles(source.size(), static_cast<char>(62));
    styles[0] = styles[1] = static_cast<char>(60);
    styles[10] = static_cast<char>(65);
    for (std::size_t i = 13; i < 22; ++i)
        styles[i] = 1;
    text.setStyles(0, styles);
    BraceAutoIndenter indenter(text, BraceAutoIndenter::markupProfile(), 4, false);
    indenter.autoIndentLines(1, 1, text.lineStart(1));
    EXPECT_EQ(indenter.lineIndentation(1), 4);
    // After "  <p>{</p>": the brace is markup, the line keeps the indentation before it.
    indenter.autoIndentLines(3, 3, text.lineStart(3));
    EXPECT_EQ(indenter.lineIndentation(3), 2);
}

} // namespace

} // namespace talvor
