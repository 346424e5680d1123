/*
 * Runs the script lexer over short sources and compares the token stream, spelled as text, with a
 * table of expected rows. A helper builds the input state from the source, sets the tab width,
 * drains the lexer and hands back the token strings and the error count; the table test checks
 * both. Smaller tests cover reads past the end of input, the text and place of an error message,
 * and the names that belong to token type numbers. Those names come from the parser's class, so a
 * change of vocabulary shows up in the rows as well.
 */
#include "parsers/web/ES3Lexer.hpp"
#include "parsers/web/ES3Parser.hpp"
#include "parsers/web/WebLexerInput.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace talvor {

namespace {

// What one run of the lexer yields. The strings are copies, so a result stays valid after the
// lexer and its input are gone.
struct Lexed {
    std::vector<std::string> tokens; // "NAME text line:column", end of input not shown
    // Taken from the lexer's own count; the messages themselves are not kept.
    int errors = 0;
};

// Lexes a source from its start and records the tokens up to the end of input. The lexer is built
// on the same state whose tab width is set here, so both work on one input.
Lexed lex(const std::string& source, int tabWidth = 8) {
    antlr::LexerSharedInputState state = WebLexerInput::make(source);
    // Has to happen before the first token is read, since the column of what follows a tab depends
    // on it.
    WebLexerInput::of(state).setTabWidth(tabWidth);
    ES3Lexer lexer(state);
    // Collects the messages of the rows that expect errors; the stream is dropped at the end and
    // just the count goes into the result.
    std::ostringstream errors;
    lexer.setErrorOutput(&errors);
    Lexed result;
    // The bound turns a lexer that never reaches the end of input into a failed comparison instead
    // of a hang: after 1000 tokens the loop stops, and the surplus strings differ from the row.
    for (int i = 0; i < 1000; ++i) {
        antlr::RefToken token = lexer.nextToken();
        // The end token is left out of the list, so a source that holds nothing but an unclosed
        // JSP block gives an empty vector.
        if (token->getType() == antlr::Token::EOF_TYPE)
            break;
        // The name is null for a number outside the vocabulary, and a std::string must not be
        // built from null. Such a token shows as "?" and fails its row with readable text.
        const char* name = ES3Parser::tokenNameOf(token->getType());
        // Keyword names carry their own quotes, which is why a row reads "while" in quotes, then
        // while and 1:1, whereas a slash reads DIV / 1:2.
        result.tokens.push_back(std::string(name ? name : "?") + ' ' + token->getText() + ' ' +
                                std::to_string(token->getLine()) + ':' + std::to_string(token->getColumn()));
    }
    // Read after the loop, because errors met on the way to the end of input count too, even where
    // no token came of them.
    result.errors = lexer.errorCount();
    return result;
}

// One case of the table. Rows are written as positional initialisers, so the order of the fields
// matters; error stands last so that rows without one can leave it out and get false.
struct Row {
    const char* name;
    std::string input;
    // Spelled out in all rows because the tokens follow it by position. The tab stop row alone
    // departs from 8: with a width of 4, the x after one tab stands in column 5.
    int tabWidth;
    // Compared in full and in order, so a missing, extra or misplaced token fails the row.
    std::vector<std::string> tokens;
    bool error = false; // whether the lexer reports an error
};

// The script tokens of the edge cases: "/" as division or regular expression by the token before
// it, numbers, strings, operators, line ends, columns, script ends and JSP blocks.
const std::vector<Row> kRows = {
    {"division without blanks", "a/b", 8, {"Identifier a 1:1", "DIV / 1:2", "Identifier b 1:3"}},
    {"division after parenthesis",
     "(a)/2/1",
     8,
     {"LPAREN ( 1:1", "Identifier a 1:2", "RPAREN ) 1:3", "DIV / 1:4", "DecimalLiteral 2 1:5", "DIV / 1:6",
      "DecimalLiteral 1 1:7"}},
    {"division after bracket",
     "x[0]/y",
     8,
     {"Identifier x 1:1", "LBRACK [ 1:2", "DecimalLiteral 0 1:3", "RBRACK ] 1:4", "DIV / 1:5",
      "Identifier y 1:6"}},
    {"division after blanks keeps the token before",
     "a / b",
     8,
     {"Identifier a 1:1", "DIV / 1:3", "Identifier b 1:5"}},
    {"division after a comment", "a /*c*/ / b", 8, {"Identifier a 1:1", "DIV / 1:9", "Identifier b 1:11"}},
    {"division after a JSP block",
     "a <%= x %>/ b",
     8,
     {"Identifier a 1:1", "DIV / 1:11", "Identifier b 1:13"}},
    {"regular expression at the start", "/ab/g", 8, {"RegularExpressionLiteral /ab/g 1:1"}},
    {"regular expression after return",
     "return /x/",
     8,
     {"\"return\" return 1:1", "RegularExpressionLiteral /x/ 1:8"}},
    {"regular expression after brace", "}/x/", 8, {"RBRACE } 1:1", "RegularExpressionLiteral /x/ 1:2"}},
    {"regular expression after assign", "=/2/", 8, {"ASSIGN = 1:1", "RegularExpressionLiteral /2/ 1:2"}},
    {"regular expression after parenthesis", "(/2/", 8, {"LPAREN ( 1:1", "RegularExpressionLiteral /2/ 1:2"}},
    {"regular expression with flags", "/ab/gi", 8, {"RegularExpressionLiteral /ab/gi 1:1"}},
    {"regular expression ends in brackets",
     "/[/]/",
     8,
     {"RegularExpressionLiteral /[/ 1:1", "RBRACK ] 1:4", "DIV / 1:5"}},
    {"regular expression with escaped slash", "/a\\/b/", 8, {"RegularExpressionLiteral /a\\/b/ 1:1"}},
    {"regular expression opening with =", "/=x/", 8, {"RegularExpressionLiteral /=x/ 1:1"}},
    {"divide-assign after identifier", "a/=x", 8, {"Identifier a 1:1", "DIVASS /= 1:2", "Identifier x 1:4"}},
    {"slash before line end", "/\n", 8, {"DIV / 1:1", "EOL \n 1:2"}},
    {"slash, one byte, line end", "/a\n", 8, {"DIV / 1:1", "Identifier a 1:2", "EOL \n 1:3"}},
    {"unterminated regular expression ends at line end",
     "/ab\nx",
     8,
     {"RegularExpressionLiteral /ab 1:1", "EOL \n 1:4", "Identifier x 2:1"},
     true},
    {"number after identifier divides",
     "x/2/",
     8,
     {"Identifier x 1:1", "DIV / 1:2", "DecimalLiteral 2 1:3", "DIV / 1:4"}},
    {"this divides", "this/2", 8, {"\"this\" this 1:1", "DIV / 1:5", "DecimalLiteral 2 1:6"}},
    {"unsigned shift assign", ">>>=", 8, {"\">>>=\" >>>= 1:1"}},
    {"unsigned shift", ">>>x", 8, {"SHU >>> 1:1", "Identifier x 1:4"}},
    {"unsigned shift then greater", ">>>>", 8, {"SHU >>> 1:1", "GT > 1:4"}},
    {"operators",
     ">>= <<= === !== != !",
     8,
     {"SHRASS >>= 1:1", "SHLASS <<= 1:5", "SAME === 1:9", "NSAME !== 1:13", "NEQ != 1:17", "NOT ! 1:20"}},
    {"dot alone", ".", 8, {"DOT . 1:1"}},
    {"numbers with a leading dot",
     ".5 .5e3 .5E+3 .5e-3",
     8,
     {"DecimalLiteral .5 1:1", "DecimalLiteral .5e3 1:4", "DecimalLiteral .5E+3 1:9",
      "DecimalLiteral .5e-3 1:15"}},
    {"member access",
     "a.b x.e1",
     8,
     {"Identifier a 1:1", "DOT . 1:2", "Identifier b 1:3", "Identifier x 1:5", "DOT . 1:6",
      "Identifier e1 1:7"}},
    {"keywords and identifiers",
     "while While assert undefined if If",
     8,
     {"\"while\" while 1:1", "Identifier While 1:7", "Identifier assert 1:13", "Identifier undefined 1:20",
      "\"if\" if 1:30", "Identifier If 1:33"}},
    {"number sign is skipped", "a # b", 8, {"Identifier a 1:1", "Identifier b 1:5"}, true},
    {"tab stop", "\tx", 4, {"Identifier x 1:5"}},
    {"UTF-8 character is one column",
     "'\xC3\xA9' x",
     8,
     {"StringLiteral '\xC3\xA9' 1:1", "Identifier x 1:5"}},
    {"no-break space in UTF-8",
     "a\xC2\xA0"
     "b",
     8,
     {"Identifier a 1:1", "Identifier b 1:3"},
     true},
    {"CR LF is one line end", "a\r\nb", 8, {"Identifier a 1:1", "EOL \r\n 1:2", "Identifier b 2:1"}},
    {"CR alone", "a\rb", 8, {"Identifier a 1:1", "EOL \r 1:2", "Identifier b 2:1"}},
    {"LF alone", "a\nb", 8, {"Identifier a 1:1", "EOL \n 1:2", "Identifier b 2:1"}},
    {"block comment over three lines", "/* a\nb\nc */x", 8, {"Identifier x 3:5"}},
    {"empty block comment", "/**/x", 8, {"Identifier x 1:5"}},
    {"end tag in a line comment", "// c </script>\nx", 8, {"EOL \n 1:15", "Identifier x 2:1"}},
    {"strings back to back", "'a''b'", 8, {"StringLiteral 'a' 1:1", "StringLiteral 'b' 1:4"}},
    {"escaped quote", "\"a\\\"b\"", 8, {"StringLiteral \"a\\\"b\" 1:1"}},
    {"end tag in a string", "'</script>' x", 8, {"StringLiteral '</script>' 1:1", "Identifier x 1:13"}},
    {"unterminated string ends at its line",
     "\"abc\nx",
     8,
     {"StringLiteral \"abc 1:1", "EOL \n 1:5", "Identifier x 2:1"},
     true},
    {"bad escape ends the escape only",
     "'a\\8b' x",
     8,
     {"StringLiteral 'a\\8b' 1:1", "Identifier x 1:8"},
     true},
    {"numbers",
     "010 08 0.5e-3 1. 7E2 0xFF -1",
     8,
     {"OctalIntegerLiteral 010 1:1", "DecimalLiteral 0 1:5", "DecimalLiteral 8 1:6",
      "DecimalLiteral 0.5e-3 1:8", "DecimalLiteral 1. 1:15", "DecimalLiteral 7E2 1:18",
      "HexIntegerLiteral 0xFF 1:22", "SUB - 1:27", "DecimalLiteral 1 1:28"}},
    {"octal takes no fraction", "017.5", 8, {"OctalIntegerLiteral 017 1:1", "DecimalLiteral .5 1:4"}},
    {"hexadecimal without digits ends there", "0x;", 8, {"HexIntegerLiteral 0x 1:1", "SEMIC ; 1:3"}, true},
    {"exponent without digits ends there", "1e;", 8, {"DecimalLiteral 1e 1:1", "SEMIC ; 1:3"}, true},
    {"escaped identifier", "\\u0041bc $_x9", 8, {"Identifier \\u0041bc 1:1", "Identifier $_x9 1:10"}},
    {"bad identifier escape", "a\\b", 8, {"Identifier a\\b 1:1"}, true},
    {"script end", "x</script>", 8, {"Identifier x 1:1", "SCRIPT_END2 </script> 1:2"}},
    {"script end in capitals", "</SCRIPT>", 8, {"SCRIPT_END2 </SCRIPT> 1:1"}},
    {"script end with a blank", "</Script >", 8, {"SCRIPT_END2 </Script > 1:1"}},
    {"script end over a line end counts it",
     "</script\n>x",
     8,
     {"SCRIPT_END2 </script\n> 1:1", "Identifier x 2:2"}},
    {"script end with a JSP block", "</script<%= x %>>", 8, {"SCRIPT_END2 </script        > 1:1"}},
    {"longer name is no script end",
     "</scripts>",
     8,
     {"LT_ < 1:1", "RegularExpressionLiteral /scripts> 1:2"},
     true},
    {"shorter name is no script end",
     "a</scrip>",
     8,
     {"Identifier a 1:1", "LT_ < 1:2", "RegularExpressionLiteral /scrip> 1:3"},
     true},
    {"script end at the end of the input",
     "a</script",
     8,
     {"Identifier a 1:1", "LT_ < 1:2", "RegularExpressionLiteral /script 1:3"},
     true},
    {"malformed script end ends at its >",
     "</script foo>x",
     8,
     {"SCRIPT_END2 </script foo> 1:1", "Identifier x 1:14"},
     true},
    {"division before the script end",
     "x = a / b; </script>",
     8,
     {"Identifier x 1:1", "ASSIGN = 1:3", "Identifier a 1:5", "DIV / 1:7", "Identifier b 1:9", "SEMIC ; 1:10",
      "SCRIPT_END2 </script> 1:12"}},
    {"JSP block makes no token",
     "x = 1; <%= y %> z",
     8,
     {"Identifier x 1:1", "ASSIGN = 1:3", "DecimalLiteral 1 1:5", "SEMIC ; 1:6", "Identifier z 1:17"}},
    {"JSP block over three lines", "<%\n\n%>x", 8, {"Identifier x 3:3"}},
    {"empty JSP blocks", "<%%>a<%=%>b", 8, {"Identifier a 1:5", "Identifier b 1:11"}},
    {"JSP comment ends at its own end", "<%-- a %> b --%>x", 8, {"Identifier x 1:17"}},
    {"scriptlet ends at %> in a string", "<% s = \"%>\" %>x", 8, {"StringLiteral \" %>x 1:11"}, true},
    {"unclosed JSP block", "<% abc", 8, {}, true},
    {"unterminated block comment takes the rest",
     "/* a </script> <p>",
     8,
     {"MultiLineComment /* a </script> <p> 1:1"},
     true},
};

TEST(ES3LexerTest, TokenTable) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        const Lexed lexed = lex(row.input, row.tabWidth);
        // A mismatch does not end the loop, so one run lists all the rows that a lexer change
        // breaks.
        EXPECT_EQ(lexed.tokens, row.tokens);
        // Compares whether there was an error, not how many, so a fault reported twice does not
        // fail its row.
        EXPECT_EQ(lexed.errors > 0, row.error);
    }
}

// Reading past the end has to keep working, since a parser that looks ahead may ask for more
// tokens than the source holds. Both extra reads must give the end type with empty text.
TEST(ES3LexerTest, EndOfInputRepeats) {
    antlr::LexerSharedInputState state = WebLexerInput::make("x");
    ES3Lexer lexer(state);
    EXPECT_EQ(lexer.nextToken()->getType(), ES3TokenTypes::Identifier);
    for (int i = 0; i < 2; ++i) {
        antlr::RefToken end = lexer.nextToken();
        EXPECT_EQ(end->getType(), antlr::Token::EOF_TYPE);
        EXPECT_EQ(end->getText(), "");
    }
}

TEST(ES3LexerTest, ErrorsGoToTheErrorOutputWithPlace) {
    antlr::LexerSharedInputState state = WebLexerInput::make("a\n  #");
    ES3Lexer lexer(state);
    lexer.setFilename("page.jsp");
    std::ostringstream errors;
    lexer.setErrorOutput(&errors);
    // The body is empty because reading is all that is needed: the sign is reported on the way and
    // yields no token.
    while (lexer.nextToken()->getType() != antlr::Token::EOF_TYPE) {
    }
    // Exact equality also shows that the rest of the source raised no second message.
    EXPECT_EQ(errors.str(), "page.jsp:2:3: unexpected char: '#'\n");
}

// Ties a few type numbers to their names, so that a renumbered vocabulary does not go unnoticed.
TEST(ES3LexerTest, VocabularyNames) {
    EXPECT_STREQ(ES3Parser::tokenNameOf(143), "MultiLineComment");
    EXPECT_STREQ(ES3Parser::tokenNameOf(6), "\"null\"");
    EXPECT_STREQ(ES3Parser::tokenNameOf(65), "\">>>=\"");
    EXPECT_STREQ(ES3Parser::tokenNameOf(117), "SHU");
    EXPECT_STREQ(ES3Parser::tokenNameOf(4), "JSP_CODE_BEGIN");
    // One past a named type, and below zero: both must give null, which lex depends on to print
    // its "?".
    EXPECT_EQ(ES3Parser::tokenNameOf(144), nullptr);
    EXPECT_EQ(ES3Parser::tokenNameOf(-1), nullptr);
}

} // namespace

} // namespace talvor
