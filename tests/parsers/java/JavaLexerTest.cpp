/*
 * Runs the Java lexer over short inputs and checks the type, text, line and column of the tokens,
 * together with the reports made on the way. The tests, except the one on repeated end of input,
 * go through one helper that reads to the end of the input and returns tokens, reports and
 * captured standard error as plain values. A table covers the token forms and their edge cases.
 * Further tests cover the wording and limit of reports, positions after long runs of blanks or
 * comment text, and recovery after a missing quote.
 */
#include "parsers/java/JavaLexer.hpp"
#include "parsers/java/JavaTokenNames.h"

#include "support/StderrCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace talvor {

namespace {

using T = JavaTokenTypes;

// Equality compares all four members, so a token with the right text at the wrong column still
// fails a test.
struct Tok {
    int type;
    std::string text;
    int line;
    int column;

    bool operator==(const Tok&) const = default;
};

// Lets a failed comparison print tokens in readable form, such as "1:5 IDENT [b]" when that is the
// type's name. A type without a name prints as "?", because streaming a null char pointer is not
// allowed.
std::ostream& operator<<(std::ostream& out, const Tok& t) {
    const char* name = JavaTokenNames::name(t.type);
    return out << t.line << ':' << t.column << ' ' << (name ? name : "?") << " [" << t.text << ']';
}

struct Lexed {
    std::vector<Tok> tokens; // the EOF token included
    int errors = 0;          // reports in the error list
    std::vector<std::string> messages;
    std::string stderrText; // none: the lexer's reports go to the list only
};

// The capture starts before the lexer exists, and the error list is attached before the first
// token is read, so no report can slip past either of them. Tab width also has to be set first,
// since it decides the columns of the tokens.
Lexed lex(const std::string& input, int tabWidth) {
    testsupport::StderrCapture capture;
    std::istringstream in(input);
    JavaLexer lexer(in);
    lexer.setTabsize(tabWidth);
    lexer.setFilename("T.java");
    std::vector<ParseError> errors;
    lexer.setErrorList(&errors);
    Lexed result;
    for (;;) {
        antlr::RefToken token = lexer.nextToken();
        result.tokens.push_back({token->getType(), token->getText(), token->getLine(), token->getColumn()});
        // Each token before the end takes at least one byte, so n bytes give at most n + 1 tokens
        // with EOF. A lexer that stops making progress is cut off one token beyond that: for the 5
        // bytes of "a # b", after the seventh. The missing EOF at the back then shows the failure.
        if (token->getType() == T::EOF_ || result.tokens.size() > input.size() + 1)
            break;
    }
    result.stderrText = capture.text();
    result.errors = static_cast<int>(errors.size());
    // Reports are flattened to "line:column message", for example "1:3 illegal character: '#'", so
    // a test can compare position and wording in one string.
    for (const ParseError& error : errors)
        result.messages.push_back(std::to_string(error.getLine()) + ":" + std::to_string(error.getColumn()) +
                                  " " + error.message);
    return result;
}

struct LexCase {
    const char* label;
    std::string input;
    int tabWidth;
    std::vector<Tok> expected; // the EOF token is checked only where the list ends with it
    int errors;
};

const LexCase kCases[] = {
    // Number forms.
    {"hex", "0x1F 0x1FL", 8, {{T::NUM_INT, "0x1F", 1, 1}, {T::NUM_LONG, "0x1FL", 1, 6}}, 0},
    {"octal",
     "017 0777L 0",
     8,
     {{T::NUM_INT, "017", 1, 1}, {T::NUM_LONG, "0777L", 1, 5}, {T::NUM_INT, "0", 1, 11}},
     0},
    {"zero nine",
     "09 09.5",
     8,
     {{T::NUM_INT, "0", 1, 1}, {T::NUM_INT, "9", 1, 2}, {T::NUM_DOUBLE, "09.5", 1, 4}},
     0},
    {"doubles",
     "0.5 1. 1e10 1d 0x10.5",
     8,
     {{T::NUM_DOUBLE, "0.5", 1, 1},
      {T::NUM_DOUBLE, "1.", 1, 5},
      {T::NUM_DOUBLE, "1e10", 1, 8},
      {T::NUM_DOUBLE, "1d", 1, 13},
      {T::NUM_DOUBLE, "0x10.5", 1, 16}},
     0},
    {"floats and long",
     ".5f 1f 1.f 1E+3F 5L",
     8,
     {{T::NUM_FLOAT, ".5f", 1, 1},
      {T::NUM_FLOAT, "1f", 1, 5},
      {T::NUM_FLOAT, "1.f", 1, 8},
      {T::NUM_FLOAT, "1E+3F", 1, 12},
      {T::NUM_LONG, "5L", 1, 18}},
     0},
    {"number dot number", "1..2", 8, {{T::NUM_DOUBLE, "1.", 1, 1}, {T::NUM_DOUBLE, ".2", 1, 3}}, 0},
    {"hex prefix without digits",
     "0x;y",
     8,
     {{T::NUM_INT, "0x", 1, 1}, {T::SEMI, ";", 1, 3}, {T::IDENT, "y", 1, 4}},
     1},
    {"exponent without digits",
     "1e;y",
     8,
     {{T::NUM_DOUBLE, "1e", 1, 1}, {T::SEMI, ";", 1, 3}, {T::IDENT, "y", 1, 4}},
     1},

    // Dots and ellipsis.
    {"member dot", "a.b", 8, {{T::IDENT, "a", 1, 1}, {T::DOT, ".", 1, 2}, {T::IDENT, "b", 1, 3}}, 0},
    {"dots",
     "... .... ..",
     8,
     {{T::TRIPLE_DOT, "...", 1, 1},
      {T::TRIPLE_DOT, "...", 1, 5},
      {T::DOT, ".", 1, 8},
      {T::DOT, ".", 1, 10},
      {T::DOT, ".", 1, 11}},
     0},

    // Shifts and their assignments are taken longest first.
    {"unsigned shift assign",
     "a>>>=b",
     8,
     {{T::IDENT, "a", 1, 1}, {T::BSR_ASSIGN, ">>>=", 1, 2}, {T::IDENT, "b", 1, 6}},
     0},
    {"shifts",
     "a>>b>>>c>>=d>=e>f",
     8,
     {{T::IDENT, "a", 1, 1},
      {T::SR, ">>", 1, 2},
      {T::IDENT, "b", 1, 4},
      {T::BSR, ">>>", 1, 5},
      {T::IDENT, "c", 1, 8},
      {T::SR_ASSIGN, ">>=", 1, 9},
      {T::IDENT, "d", 1, 12},
      {T::GE, ">=", 1, 13},
      {T::IDENT, "e", 1, 15},
      {T::GT, ">", 1, 16},
      {T::IDENT, "f", 1, 17}},
     0},
    {"left shifts",
     "x<<=1<<y<=z<w",
     8,
     {{T::IDENT, "x", 1, 1},
      {T::SL_ASSIGN, "<<=", 1, 2},
      {T::NUM_INT, "1", 1, 5},
      {T::SL, "<<", 1, 6},
      {T::IDENT, "y", 1, 8},
      {T::LE, "<=", 1, 9},
      {T::IDENT, "z", 1, 11},
      {T::LT_, "<", 1, 12},
      {T::IDENT, "w", 1, 13}},
     0},
    {"other operators",
     "()[]{};,:?@~ = == ! != / /= + += ++ - -= -- * *= % %= ^ ^= | |= || & &= &&",
     8,
     {{T::LPAREN, "(", 1, 1},
      {T::RPAREN, ")", 1, 2},
      {T::LBRACK, "[", 1, 3},
      {T::RBRACK, "]", 1, 4},
      {T::LCURLY, "{", 1, 5},
      {T::RCURLY, "}", 1, 6},
      {T::SEMI, ";", 1, 7},
      {T::COMMA, ",", 1, 8},
      {T::COLON, ":", 1, 9},
      {T::QUESTION, "?", 1, 10},
      {T::AT, "@", 1, 11},
      {T::BNOT, "~", 1, 12},
      {T::ASSIGN, "=", 1, 14},
      {T::EQUAL, "==", 1, 16},
      {T::LNOT, "!", 1, 19},
      {T::NOT_EQUAL, "!=", 1, 21},
      {T::DIV, "/", 1, 24},
      {T::DIV_ASSIGN, "/=", 1, 26},
      {T::PLUS, "+", 1, 29},
      {T::PLUS_ASSIGN, "+=", 1, 31},
      {T::INC, "++", 1, 34},
      {T::MINUS, "-", 1, 37},
      {T::MINUS_ASSIGN, "-=", 1, 39},
      {T::DEC, "--", 1, 42},
      {T::STAR, "*", 1, 45},
      {T::STAR_ASSIGN, "*=", 1, 47},
      {T::MOD, "%", 1, 50},
      {T::MOD_ASSIGN, "%=", 1, 52},
      {T::BXOR, "^", 1, 55},
      {T::BXOR_ASSIGN, "^=", 1, 57},
      {T::BOR, "|", 1, 60},
      {T::BOR_ASSIGN, "|=", 1, 62},
      {T::LOR, "||", 1, 65},
      {T::BAND, "&", 1, 68},
      {T::BAND_ASSIGN, "&=", 1, 70},
      {T::LAND, "&&", 1, 73}},
     0},

    // Keywords: exact bytes of the whole word.
    {"keywords",
     "threadsafe const goto Class assert enum public Public public1",
     8,
     {{T::LITERAL_threadsafe, "threadsafe", 1, 1},
      {T::IDENT, "const", 1, 12},
      {T::IDENT, "goto", 1, 18},
      {T::IDENT, "Class", 1, 23},
      {T::LITERAL_assert, "assert", 1, 29},
      {T::LITERAL_enum, "enum", 1, 36},
      {T::LITERAL_public, "public", 1, 41},
      {T::IDENT, "Public", 1, 48},
      {T::IDENT, "public1", 1, 55}},
     0},
    {"identifiers",
     "a$b_1 _x $",
     8,
     {{T::IDENT, "a$b_1", 1, 1}, {T::IDENT, "_x", 1, 7}, {T::IDENT, "$", 1, 10}},
     0},

    // Literals keep their quotes and escapes undecoded.
    {"char literals",
     R"('a' '\n' '\u0041' '\uuu0041' '\101' '\7' '\'')",
     8,
     {{T::CHAR_LITERAL, "'a'", 1, 1},
      {T::CHAR_LITERAL, R"('\n')", 1, 5},
      {T::CHAR_LITERAL, R"('\u0041')", 1, 10},
      {T::CHAR_LITERAL, R"('\uuu0041')", 1, 19},
      {T::CHAR_LITERAL, R"('\101')", 1, 30},
      {T::CHAR_LITERAL, R"('\7')", 1, 37},
      {T::CHAR_LITERAL, R"('\'')", 1, 42}},
     0},
    {"string literals",
     R"("" "a\"b\\" "\377x")",
     8,
     {{T::STRING_LITERAL, R"("")", 1, 1},
      {T::STRING_LITERAL, R"("a\"b\\")", 1, 4},
      {T::STRING_LITERAL, R"("\377x")", 1, 13}},
     0},
    {"bad escape is skipped and the literal goes on",
     R"("\q" x)",
     8,
     {{T::STRING_LITERAL, R"("\q")", 1, 1}, {T::IDENT, "x", 1, 6}},
     1},
    {"short unicode escape skips bytes up to the line end",
     "'\\u00'\nx",
     8,
     {{T::CHAR_LITERAL, "'\\u00'", 1, 1}, {T::IDENT, "x", 2, 1}},
     3},
    {"empty char literal", "'' x", 8, {{T::CHAR_LITERAL, "''", 1, 1}, {T::IDENT, "x", 1, 4}}, 1},
    {"over-long char literal", "'ab' x", 8, {{T::CHAR_LITERAL, "'ab'", 1, 1}, {T::IDENT, "x", 1, 6}}, 1},
    {"string ends at its line end",
     "s = \"abc\nint x;",
     8,
     {{T::IDENT, "s", 1, 1},
      {T::ASSIGN, "=", 1, 3},
      {T::STRING_LITERAL, "\"abc", 1, 5},
      {T::LITERAL_int, "int", 2, 1},
      {T::IDENT, "x", 2, 5},
      {T::SEMI, ";", 2, 6}},
     1},
    {"char literal ends at its line end",
     "'a\r\nb",
     8,
     {{T::CHAR_LITERAL, "'a", 1, 1}, {T::IDENT, "b", 2, 1}},
     1},

    // Comments are dropped; their line ends count.
    {"empty comments", "/**/a /*** x ***/b", 8, {{T::IDENT, "a", 1, 5}, {T::IDENT, "b", 1, 18}}, 0},
    {"comment over lines", "a/*x\r\ny\rz\n*/b", 8, {{T::IDENT, "a", 1, 1}, {T::IDENT, "b", 4, 3}}, 0},
    {"unclosed comment",
     "a /* x\ny",
     8,
     {{T::IDENT, "a", 1, 1}, {T::ML_COMMENT, "/* x\ny", 1, 3}, {T::EOF_, "", 2, 2}},
     1},
    // The comment body is taken in one loop: its ends behave as the rule's own look-ahead decides.
    {"stars before the comment end", "a /* x **/b", 8, {{T::IDENT, "a", 1, 1}, {T::IDENT, "b", 1, 11}}, 0},
    {"star and CR before the comment end",
     "a /* x *\r*/b",
     8,
     {{T::IDENT, "a", 1, 1}, {T::IDENT, "b", 2, 3}},
     0},
    {"stars at the end of an unclosed comment",
     "a /* x **",
     8,
     {{T::IDENT, "a", 1, 1}, {T::ML_COMMENT, "/* x **", 1, 3}, {T::EOF_, "", 1, 10}},
     1},
    {"star and CR at the end of an unclosed comment",
     "a /* x *\r",
     8,
     {{T::IDENT, "a", 1, 1}, {T::ML_COMMENT, "/* x *\r", 1, 3}, {T::EOF_, "", 2, 1}},
     1},
    {"control byte in a comment",
     "/* a\x01 */ b",
     8,
     {{T::ML_COMMENT, "/* a\x01 */ b", 1, 1}, {T::EOF_, "", 1, 11}},
     1},
    {"line comment", "// c\nx", 8, {{T::IDENT, "x", 2, 1}}, 0},
    {"line comment at end of file", "x // c", 8, {{T::IDENT, "x", 1, 1}, {T::EOF_, "", 2, 1}}, 0},
    {"control byte ends a line comment",
     std::string("// a\x01") + "b\nc",
     8,
     {{T::IDENT, "b", 1, 6}, {T::IDENT, "c", 2, 1}},
     1},

    // Columns: tab stops and UTF-8 characters.
    {"tab width 4", "\tx", 4, {{T::IDENT, "x", 1, 5}}, 0},
    {"tab width 8", "\tx", 8, {{T::IDENT, "x", 1, 9}}, 0},
    {"tab after text",
     "a\tb\nabcd\te",
     4,
     {{T::IDENT, "a", 1, 1}, {T::IDENT, "b", 1, 5}, {T::IDENT, "abcd", 2, 1}, {T::IDENT, "e", 2, 9}},
     0},
    {"two-byte letter", "\xC3\xA9 x", 8, {{T::IDENT, "\xC3\xA9", 1, 1}, {T::IDENT, "x", 1, 3}}, 0},
    {"byte order mark",
     "\xEF\xBB\xBFpackage p;",
     8,
     {{T::LITERAL_package, "package", 1, 1}, {T::IDENT, "p", 1, 9}, {T::SEMI, ";", 1, 10}},
     0},

    // Line ends.
    {"CR, LF, CRLF, LFCR",
     "a\r\nb\rc\nd\n\re",
     8,
     {{T::IDENT, "a", 1, 1},
      {T::IDENT, "b", 2, 1},
      {T::IDENT, "c", 3, 1},
      {T::IDENT, "d", 4, 1},
      {T::IDENT, "e", 6, 1}},
     0},

    // An unexpected byte is reported and skipped.
    {"unexpected character", "a # b", 8, {{T::IDENT, "a", 1, 1}, {T::IDENT, "b", 1, 5}}, 1},
    {"empty input", "", 8, {{T::EOF_, "", 1, 1}}, 0},
};

TEST(JavaLexerTest, CaseTable) {
    for (const LexCase& c : kCases) {
        SCOPED_TRACE(c.label);
        Lexed lexed = lex(c.input, c.tabWidth);
        // back() and pop_back() below need at least one token.
        ASSERT_FALSE(lexed.tokens.empty());
        EXPECT_EQ(lexed.tokens.back().type, T::EOF_) << "no end of input";
        // Most cases leave the EOF token out of their list, so it is dropped before comparing. A
        // list that ends with EOF keeps it, and so checks its position too.
        if (c.expected.empty() || c.expected.back().type != T::EOF_)
            lexed.tokens.pop_back();
        EXPECT_EQ(lexed.tokens, c.expected);
        EXPECT_EQ(lexed.errors, c.errors);
        EXPECT_EQ(lexed.stderrText, "");
    }
}

// What the lexer cannot take reaches the parse's errors in a compiler's words, never standard error:
// a NUL, a file of UTF-16 text, a string or character whose quote is missing while it is typed.
TEST(JavaLexerTest, ReportsGoToTheErrorListInPlainWords) {
    // Each character is followed by a zero byte, the little-endian UTF-16 form of ASCII text. Four
    // lines of 11 characters give 44 zero bytes, well above the limit of twenty reports tested
    // below.
    std::string utf16;
    for (const char c : std::string("class A {}\nclass B {}\nclass C {}\nclass D {}\n"))
        utf16 += std::string(1, c) + '\0';
    // The NUL case passes its length, 7, because a string built from the bare literal would end at
    // the zero byte. An unclosed literal is reported where its quote is missing, not where it
    // opens: in s = "abc the text fills columns 5 to 8, so the report is at 1:9. Whole lists are
    // compared, so a second report for the same fault would fail as well.
    const struct {
        const char* label;
        std::string input;
        std::vector<std::string> messages;
    } cases[] = {
        {"NUL", std::string("int a\0;", 7), {"1:6 illegal character: '\\u0000'"}},
        {"unexpected character", "a # b", {"1:3 illegal character: '#'"}},
        {"string typed up to its line's end", "s = \"abc\nx", {"1:9 unclosed string literal"}},
        {"string at the end of the file", "s = \"abc", {"1:9 unclosed string literal"}},
        {"character literal", "c = 'a\n", {"1:7 unclosed character literal"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Lexed lexed = lex(c.input, 8);
        EXPECT_EQ(lexed.messages, c.messages);
        EXPECT_EQ(lexed.stderrText, "");
    }
    // UTF-16 text would give one report per byte: the first twenty are kept, the last says so.
    const Lexed wide = lex(utf16, 8);
    EXPECT_EQ(wide.stderrText, "");
    // Asserted because front() and back() need a list that is not empty. The first report is at
    // column 2, since the letter before the first zero byte is accepted.
    ASSERT_EQ(wide.messages.size(), 20u);
    EXPECT_EQ(wide.messages.front(), "1:2 illegal character: '\\u0000'");
    EXPECT_NE(wide.messages.back().find("(and more errors of the lexer not listed)"), std::string::npos);
}

// Comment bodies and blanks are taken many bytes at a time: wherever a tab, a line end, a UTF-8
// character or a star falls in a long run, the token after it starts where counting each byte
// (as consume() does) puts it.
TEST(JavaLexerTest, LongRunsCountEachByteWhereverItFalls) {
    // An independent, byte by byte count to hold the lexer against. A tab moves to the next stop:
    // at width 4, column 3 gives ((3 - 1) / 4 + 1) * 4 + 1 = 5. In CRLF only the LF ends the line;
    // the CR merely adds a column, which the LF then resets. UTF-8 continuation bytes, 0x80 to
    // 0xBF, add nothing, so a character of two or three bytes counts as one column.
    const auto positionAfter = [](const std::string& text, int tabWidth) {
        int line = 1;
        int column = 1;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (c == '\t')
                column = ((column - 1) / tabWidth + 1) * tabWidth + 1;
            else if (c == '\n' || (c == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
                ++line, column = 1;
            else if (c < 0x80 || c > 0xBF)
                ++column;
        }
        return std::pair(line, column);
    };
    // One kind of run: what opens and closes it, the byte that fills it, and the sequences to
    // plant in it.
    struct Run {
        const char* open;
        const char* close;
        char filler;
        std::vector<std::string> specials;
    };
    // Line comments get no line end among their specials, because it would end the comment and
    // turn the filler after it into an identifier. The blank run has nothing to open or close it,
    // and its form feed counts as one column.
    const Run runs[] = {
        {"/*", "*/", 'x', {"\t", "\n", "\r\n", "\r", "*", "\xC3\xA9", "\xE2\x82\xAC"}},
        {"//", "\n", 'x', {"\t", "*", "\xC3\xA9"}},
        {"", "", ' ', {"\t", "\n", "\r\n", "\r", "\f"}},
    };
    for (const Run& run : runs) {
        for (const std::string& special : run.specials) {
            for (int at = 0; at <= 40; ++at) {
                const std::string before = "a " + std::string(run.open) +
                                           std::string(static_cast<std::size_t>(at), run.filler) + special +
                                           std::string(static_cast<std::size_t>(40 - at), run.filler) +
                                           special + run.close;
                // Printed with escapes, so that tabs, line ends and bytes outside ASCII can be
                // told apart in a failure message.
                SCOPED_TRACE(testing::PrintToString(before));
                const Lexed lexed = lex(before + "b", 4);
                const auto [line, column] = positionAfter(before, 4);
                // Exactly a, b and EOF: the run itself must leave no token behind. Asserted, since
                // tokens[1] is read next.
                ASSERT_EQ(lexed.tokens.size(), 3u);
                // The parentheses around Tok are needed: braces do not shield commas from the
                // preprocessor, which would otherwise split the initializer into several macro
                // arguments.
                EXPECT_EQ(lexed.tokens[1], (Tok{T::IDENT, "b", line, column}));
                EXPECT_EQ(lexed.errors, 0);
            }
        }
    }
}

// A caller that looks ahead may ask for more tokens after the end, so nextToken() has to go on
// answering EOF.
TEST(JavaLexerTest, EndOfInputIsRepeated) {
    std::istringstream in("x");
    JavaLexer lexer(in);
    EXPECT_EQ(lexer.nextToken()->getType(), T::IDENT);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(lexer.nextToken()->getType(), T::EOF_);
}

// A missing quote costs only its own line: what follows keeps its tokens and real positions.
TEST(JavaLexerTest, UnterminatedStringKeepsLaterLines) {
    // The string on the second line lacks its closing quote. The comment that spans two lines
    // further down checks that line counting is still right after the recovery.
    const std::string source = "class A {\n"
                               "    String s = \"abc;\n"
                               "    int b = 'c';\n"
                               "    /* two\n"
                               "       lines */ long c;\n"
                               "}\n";
    Lexed lexed = lex(source, 4);
    EXPECT_EQ(lexed.errors, 1);
    const std::vector<Tok> tail(lexed.tokens.begin() + 7, lexed.tokens.end());
    const std::vector<Tok> expected = {
        {T::LITERAL_int, "int", 3, 5}, {T::IDENT, "b", 3, 9},
        {T::ASSIGN, "=", 3, 11},       {T::CHAR_LITERAL, "'c'", 3, 13},
        {T::SEMI, ";", 3, 16},         {T::LITERAL_long, "long", 5, 17},
        {T::IDENT, "c", 5, 22},        {T::SEMI, ";", 5, 23},
        {T::RCURLY, "}", 6, 1},        {T::EOF_, "", 7, 1},
    };
    EXPECT_EQ(lexed.tokens[6], (Tok{T::STRING_LITERAL, "\"abc;", 2, 16}));
    EXPECT_EQ(tail, expected);
}

} // namespace

} // namespace talvor
