/*
 * Checks that the script parser stops at the script's end tag and leaves the shared input right
 * behind it, so that the next reader of the page starts with the following character. ScriptPass
 * wires input state, lexer and parser together for one page; the tests call script() and compare
 * the returned end tag and the text left over. The last test covers look-ahead, where line ends
 * are passed over.
 */
#include "parsers/web/ES3Parser.hpp"
#include "parsers/web/ES3Lexer.hpp"
#include "parsers/web/WebLexerInput.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace talvor {

namespace {

// A page read from just after a script start tag: the script parser's pass and where it leaves
// the shared input.
struct ScriptPass {
    explicit ScriptPass(const std::string& afterStartTag)
        : state(WebLexerInput::make(afterStartTag)), lexer(state), parser(lexer) {
        lexer.setErrorOutput(&errors);
    }
    // The lexer is built from the state and the parser from the lexer, so these three members must
    // stay in this order.
    antlr::LexerSharedInputState state;
    ES3Lexer lexer;
    ES3Parser parser;
    std::ostringstream errors;

    // The consumed count serves as an offset into the page text; at the end of the page the result
    // is empty.
    std::string rest() const {
        const WebLexerInput& input = WebLexerInput::of(state);
        return input.text().substr(input.consumedCount());
    }
};

TEST(ES3ParserTest, ScriptEndsAtItsEndTag) {
    struct Case {
        const char* name;
        const char* page;
        const char* endTag; // null: the input ended inside the script
        int line;
        int column;
        const char* rest;
    } cases[] = {
        {"statement and line end", "f();\n</script>\n<p>", "</script>", 2, 1, "\n<p>"},
        {"empty script", "</script>", "</script>", 1, 1, ""},
        {"tag right after the end tag", "x</script><p>", "</script>", 1, 2, "<p>"},
        {"end tag in a string, comment and regular expression",
         "s='</script>'; // </script>\n/* </script> */ r = /<\\/script>/; </SCRIPT >rest", "</SCRIPT >", 2,
         35, "rest"},
        {"division before the end tag", "x = a / b; </script><b>", "</script>", 1, 12, "<b>"},
        {"no end tag", "f();\n", nullptr, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptPass pass(c.page);
        antlr::RefToken end = pass.parser.script();
        if (c.endTag == nullptr) {
            EXPECT_FALSE(end);
        } else {
            // Ends the test on a null token, which the checks below would dereference.
            ASSERT_TRUE(end);
            EXPECT_EQ(end->getType(), ES3TokenTypes::SCRIPT_END2);
            EXPECT_EQ(end->getText(), c.endTag);
            EXPECT_EQ(end->getLine(), c.line);
            EXPECT_EQ(end->getColumn(), c.column);
        }
        EXPECT_EQ(pass.rest(), c.rest);
    }
}

TEST(ES3ParserTest, TwoScriptsShareOneParser) {
    ScriptPass pass("a();</script><p><script>b();\n</script>");
    antlr::RefToken first = pass.parser.script();
    ASSERT_TRUE(first);
    EXPECT_EQ(pass.rest(), "<p><script>b();\n</script>");
    // The markup lexer takes the page up to the next script; here the test does.
    WebLexerInput& input = WebLexerInput::of(pass.state);
    // "<p><script>" has 3 + 8 = 11 characters, so the input then stands at the b of "b();".
    for (int i = 0; i < 11; ++i)
        input.consume();
    antlr::RefToken second = pass.parser.script();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->getLine(), 2);
    EXPECT_EQ(second->getColumn(), 1);
    EXPECT_EQ(pass.rest(), "");
}

// Two line ends lie between a and b, yet the second token seen ahead is b.
TEST(ES3ParserTest, LookAheadPassesOverLineEnds) {
    ScriptPass pass("a\n\nb c");
    EXPECT_EQ(pass.parser.LA(1), ES3TokenTypes::Identifier);
    EXPECT_EQ(pass.parser.LT(2)->getText(), "b");
    pass.parser.consume();
    EXPECT_EQ(pass.parser.LT(1)->getText(), "b");
    EXPECT_EQ(pass.parser.LT(2)->getText(), "c");
}

} // namespace

} // namespace talvor
