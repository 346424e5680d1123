// The call-tip text scans on Java text styled by the Java styler: the open parenthesis of the
// argument list at the caret ("|"), the parameter index, the highlighted span of a page, following
// the caret, page turns.

#include "editors/assist/CallTipScanner.h"
#include "editing/FoldData.h"
#include "editing/JavaDocumentStyler.h"
#include "editing/MemoryTextModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talvor {

namespace {

// Wraps a snippet in a class and method and styles it, because the scanner tells code from strings
// and comments by style. The snippet must hold a '|', or erase throws.
struct Styled {
    explicit Styled(std::string marked) {
        const std::size_t bar = marked.find('|');
        caret = static_cast<int>(bar);
        marked.erase(bar, 1);
        text.insertText(0, "class A { void f() { " + marked + "\n} }");
        // The text put in front, "class A { void f() { ", is 21 characters long. Changing that
        // wrapper means changing this number, or each caret points at the wrong place.
        caret += 21;
        JavaDocumentStyler styler;
        styler.useJavaKeywords();
        FoldData folds;
        styler.style(text, folds, 0, text.length());
    }
    // Gives the first match in the whole text, wrapper included. Since "void f()" already has a
    // parenthesis, callers search for longer text such as "(a, ".
    int find(const std::string& what) const { return static_cast<int>(text.characters().find(what)); }

    MemoryTextModel text;
    int caret = 0;
};

// The innermost list still open at the caret wins: run(a, g(1, | finds g's parenthesis and
// parameter 1, while run(a, g(1, 2), | is back in run's list at parameter 2. A closed list, an
// open string or a brace before the caret gives -1.
TEST(CallTipScannerTest, FindsTheOpenParenthesisAndTheParameterAtTheCaret) {
    const struct {
        const char* source;
        const char* paren; // the text starting at the expected "(", or "" for none
        int parameter;
    } cases[] = {
        {"run(a, |", "(a, ", 1},       {"run(a, g(1, 2), |", "(a, g", 2}, {"run(a, g(1, |", "(1, ", 1},
        {"run(\"(\", |", "(\"(\"", 1}, {"run(a /* , */, |", "(a /*", 1},  {"run(a); x = |", "", 0},
        {"run(a, \"open |", "", 0},    {"run(a, b) { |", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        Styled styled(c.source);
        const CallTipScanner scanner(styled.text, CallTipScanner::javaStyles());
        const int paren = scanner.findOpenParen(styled.caret);
        if (std::string(c.paren).empty()) {
            EXPECT_EQ(paren, -1);
            continue;
        }
        EXPECT_EQ(paren, styled.find(c.paren));
        EXPECT_EQ(scanner.parameterIndex(paren, styled.caret), c.parameter);
    }
    // Far back: more than 255 characters of arguments.
    Styled far("run(" + std::string(300, 'a') + ", |");
    // The parenthesis lies 303 characters before the caret (itself, 300 letters, a comma and a
    // space), beyond the reach of the backward search.
    EXPECT_EQ(CallTipScanner(far.text, CallTipScanner::javaStyles()).findOpenParen(far.caret), -1);
}

TEST(CallTipScannerTest, ACommaInAStringOrCommentOpensNoTip) {
    // The caret goes right after the comma, as it stands when the comma has just been typed;
    // commaInCode is asked with that position.
    Styled code("run(a,| b)");
    Styled string("run(\"a,| b\")");
    Styled comment("run(a /* x,| */)");
    EXPECT_TRUE(CallTipScanner(code.text, CallTipScanner::javaStyles()).commaInCode(code.caret));
    EXPECT_FALSE(CallTipScanner(string.text, CallTipScanner::javaStyles()).commaInCode(string.caret));
    EXPECT_FALSE(CallTipScanner(comment.text, CallTipScanner::javaStyles()).commaInCode(comment.caret));
}

TEST(CallTipScannerTest, HighlightsTheParameterOfAPage) {
    // An octal escape takes at most three digits, so "\0012" is the character 1 followed by the
    // digit 2. The comma between the angle brackets does not split the first parameter.
    const std::string page = "\0012 of 3\002 void put(Map<String, Integer> m, int n)";
    const auto span = [&](int index) {
        const auto found = CallTipScanner::highlightSpan(page, index);
        return found ? page.substr(static_cast<std::size_t>(found->start),
                                   static_cast<std::size_t>(found->end - found->start))
                     : std::string("none");
    };
    EXPECT_EQ(span(0), "Map<String, Integer> m");
    EXPECT_EQ(span(1), " int n");
    EXPECT_EQ(span(2), "none");
    EXPECT_FALSE(CallTipScanner::highlightSpan("void run()", 0));
}

TEST(CallTipScannerTest, TheTipFollowsTheCaretInsideTheListAndEndsOutside) {
    Styled closed("run(a, b|); next();");
    const CallTipScanner scanner(closed.text, CallTipScanner::javaStyles());
    // Searching for the full "(a, b)" skips the empty parentheses of the wrapper's method. The
    // match is at 24 and its closing parenthesis at 29, so 29 refreshes and 30 cancels.
    const int paren = closed.find("(a, b)");
    EXPECT_EQ(scanner.followCaret(paren, closed.caret), CallTipScanner::Follow::Refresh);
    // Before the ")" the caret is still inside; after it, outside.
    EXPECT_EQ(scanner.followCaret(paren, closed.find("); next")), CallTipScanner::Follow::Refresh);
    EXPECT_EQ(scanner.followCaret(paren, closed.find("); next") + 1), CallTipScanner::Follow::Cancel);
    EXPECT_EQ(scanner.followCaret(paren, closed.find("next")), CallTipScanner::Follow::Cancel);
    EXPECT_EQ(scanner.followCaret(paren, paren), CallTipScanner::Follow::Cancel);

    Styled open("run(a, b; c|");
    const CallTipScanner unclosed(open.text, CallTipScanner::javaStyles());
    // In an unclosed list the semicolon is the limit: a caret just before it, at 29, keeps the
    // tip, and the one after "c", at 32, ends it.
    EXPECT_EQ(unclosed.followCaret(open.find("(a"), open.find(";")), CallTipScanner::Follow::Refresh);
    EXPECT_EQ(unclosed.followCaret(open.find("(a"), open.caret), CallTipScanner::Follow::Cancel);

    // Pages are numbered from 1 and wrap at both ends.
    EXPECT_EQ(CallTipScanner::previousPage(1, 3), 3);
    EXPECT_EQ(CallTipScanner::nextPage(3, 3), 1);
    EXPECT_EQ(CallTipScanner::nextPage(1, 3), 2);
}

} // namespace

} // namespace talvor
