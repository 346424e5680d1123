// The text scans of code assistance: the expression before a "." (index steps, calls, literals,
// typed prefixes, brackets inside strings and comments of styled text) and the call an argument
// list belongs to. "|" marks the caret in each case; "^" the expected position.

#include "langservices/ExpressionEndScan.h"
#include "editing/FoldData.h"
#include "editing/JavaDocumentStyler.h"
#include "editing/MemoryTextModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talvor {

namespace {

// Positions are offsets into the text with the markers already removed; -1 means the marker did
// not occur, which doubles as the expected position when nothing should be found.
struct Marked {
    std::string text;
    int caret = -1;
    int expected = -1;
};

// Takes "|" and "^" out of the text and notes where they stood.
Marked mark(std::string text) {
    Marked marked;
    for (;;) {
        const std::size_t bar = text.find('|');
        const std::size_t hat = text.find('^');
        // npos is the largest size_t, so the minimum picks whichever marker is present and equals
        // npos only when neither is left.
        const std::size_t first = std::min(bar, hat);
        if (first == std::string::npos)
            break;
        (text[first] == '|' ? marked.caret : marked.expected) = static_cast<int>(first);
        // Taking the leftmost marker out before searching again keeps each offset valid in the
        // final text. "  ^x.|" gives expected 2, then "  x.|" gives caret 4, the end of "  x.".
        // Source text in a case therefore cannot use either character itself.
        text.erase(first, 1);
    }
    marked.text = text;
    return marked;
}

// The two result columns are independent: "a.row(c)[0]." is a call followed by one index step, so
// it expects true and 1.
struct EndCase {
    const char* text;
    bool endsWithCall;
    int stepCount;
};

TEST(ExpressionEndScanTest, FindsTheNameBeforeTheDotWithItsCallAndIndexSteps) {
    const std::vector<EndCase> cases = {
        {"  ^x.|", false, 0},
        {"  ^x . pre|", false, 0},
        {"  ^grid[0][i + 1].|", false, 2},
        {"  a.^run(1, f(2)).|", true, 0},
        {"  a.^row(c)[0].|", true, 1},
        {"  ^\"lit\".|", false, 0},
        {"  ^values\n      [0]\n      .|", false, 1},
        {"  new ^ArrayList<String>().|", true, 0},
        // Parenthesised expressions: casts of every form, nested parentheses, after a keyword.
        {"  (a + b^).|", false, 0},
        {"  n = ((String) o^).le|", false, 0},
        {"  f(((List<String>) o^).|", false, 0},
        {"  return ((String[]) o^)[0].|", false, 1},
        {"  throw (((java.lang.Error) o^) ).|", false, 0},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.text);
        const Marked marked = mark(c.text);
        MemoryTextModel text(marked.text);
        const ExpressionEndScan::Result result =
            ExpressionEndScan::findExpressionEnd(text, marked.caret, true);
        EXPECT_EQ(result.position, marked.expected);
        EXPECT_EQ(result.endsWithCall, c.endsWithCall);
        EXPECT_EQ(result.stepCount, c.stepCount);
        // No column is needed for this flag: it must hold exactly when the found position is a
        // closing parenthesis, as in "(a + b).", where position 8 is the ")". The check for >= 0
        // comes first so that -1 is never cast to a huge index.
        EXPECT_EQ(result.parenthesised,
                  result.position >= 0 && marked.text[static_cast<std::size_t>(result.position)] == ')');
    }
}

TEST(ExpressionEndScanTest, AnswersNothingWithoutAnExpressionBeforeADot) {
    for (const char* source :
         {"  x|", "  if (x).|", "  while (x) .|", "  (a + b)).|", "  ].|", "  3.|", ".|", "|"}) {
        SCOPED_TRACE(source);
        const Marked marked = mark(source);
        MemoryTextModel text(marked.text);
        const ExpressionEndScan::Result result =
            ExpressionEndScan::findExpressionEnd(text, marked.caret, true);
        EXPECT_EQ(result.position, -1);
        EXPECT_FALSE(result.endsWithCall);
    }
    // Not enabled: nothing, whatever the text.
    MemoryTextModel text("x.");
    // The same kind of text with the flag on yields a name in the test above, so only the false
    // argument can account for -1 here.
    EXPECT_EQ(ExpressionEndScan::findExpressionEnd(text, 2, false).position, -1);
}

TEST(ExpressionEndScanTest, BracketsInStringsAndCommentsOfStyledTextDoNotCount) {
    // Counting every bracket would leave the ")" in the string and the one in the comment
    // unmatched, and a backward scan would run past call's own "(".
    const Marked marked = mark("class A { void f() { ^call(\")\", /* ) */ x).| } }");
    MemoryTextModel text(marked.text);
    JavaDocumentStyler styler;
    styler.useJavaKeywords();
    FoldData folds;
    styler.style(text, folds, 0, text.length());
    // Stops the test here if styling fell short, since the scan could not then tell strings and
    // comments from code.
    ASSERT_EQ(text.endStyled(), text.length());
    const ExpressionEndScan::Result result = ExpressionEndScan::findExpressionEnd(text, marked.caret, true);
    EXPECT_EQ(result.position, marked.expected);
    EXPECT_TRUE(result.endsWithCall);
}

TEST(ExpressionEndScanTest, TellsCallsFromStatementsAndCasts) {
    struct CallCase {
        const char* text; // "|" marks the parenthesis asked about
        bool call;
    };
    // The caret is the offset of the parenthesis itself: "^foo|(1)" gives 3. The last two cases
    // also have a ">" before the parenthesis, but as a comparison without "new", so they must not
    // pass for type arguments.
    const std::vector<CallCase> cases = {
        {"^foo|(1)", true},
        {"a.^bar |(x)", true},
        {"new ^Thing|()", true},
        {"if |(x)", false},
        {"while|(x)", false},
        {"(|(String) o)", false},
        {"^foo(1|)", true},
        // A generic instance creation: the class's name before its type arguments.
        {"new ^ArrayList<String>|()", true},
        {"new java.util.^HashMap<String, List<Integer>> |()", true},
        {"new ^Box<?>|()", true},
        {"if (a < b && c >|(d))", false},
        {"x = a < b ? c : d >|(e)", false},
    };
    for (const CallCase& c : cases) {
        SCOPED_TRACE(c.text);
        const Marked marked = mark(c.text);
        MemoryTextModel text(marked.text);
        // Starts at -1 so that a call reported without setting the name fails the comparison. For
        // non-calls the value is left unchecked.
        int name = -1;
        EXPECT_EQ(ExpressionEndScan::findCallName(text, marked.caret, &name), c.call);
        if (c.call) {
            EXPECT_EQ(name, marked.expected);
        }
    }
}

} // namespace

} // namespace talvor
