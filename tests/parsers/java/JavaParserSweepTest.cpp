// The whole valid fixture against its reviewed tree, and the fixture cut short at every token and
// missing each token in turn: every parse ends, keeps sound links and reports broken input.

#include "parsers/java/JavaLexer.hpp"
#include "parsers/java/JavaParser.hpp"
#include "parsers/java/SyntaxTreeDump.h"
#include "parsers/java/SyntaxTreeValidator.h"
#include "sourcemodel/JavaSourceParse.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace talvor {

namespace {

// Reads in binary mode so that no newline is translated and positions in the string equal byte
// offsets in the file. A file that cannot be opened fails the test but still returns an empty
// string, and the caller runs on.
std::string readFixture(const std::string& name) {
    std::ifstream in(std::string(TALVOR_FIXTURES_DIR) + "/java/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Where a token lies in its source: text.substr(offset, length) gives it back, which the tests
// below use to cut, remove or reshuffle tokens.
struct TokenSpan {
    std::size_t offset;
    std::size_t length;
    int type;
};

// The tokens of an ASCII text without tabs, with their byte offsets.
std::vector<TokenSpan> tokenSpans(const std::string& text) {
    std::vector<std::size_t> lineStarts{0};
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n')
            lineStarts.push_back(i + 1);
    std::istringstream in(text);
    JavaLexer lexer(in);
    std::vector<TokenSpan> spans;
    for (antlr::RefToken token = lexer.nextToken(); token->getType() != antlr::Token::EOF_TYPE;
         token = lexer.nextToken()) {
        const std::size_t offset = lineStarts.at(static_cast<std::size_t>(token->getLine() - 1)) +
                                   static_cast<std::size_t>(token->getColumn() - 1);
        spans.push_back({offset, token->getText().size(), token->getType()});
    }
    return spans;
}

TEST(JavaParserSweep, ValidFixtureGivesTheReviewedTree) {
    const JavaSourceParse parse = JavaSourceParse::runText(readFixture("Java5All.java"));
    EXPECT_EQ(SyntaxTreeDump::errors(parse.errors), "");
    EXPECT_EQ(SyntaxTreeValidator::check(parse.tree), "");
    EXPECT_EQ(SyntaxTreeDump::lisp(parse.tree), readFixture("Java5All.tree"));
}

TEST(JavaParserSweep, ParsesOnSeveralThreadsShareTheFactory) {
    const std::string text = readFixture("Java5All.java");
    const std::string golden = readFixture("Java5All.tree");
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 10; ++i) {
                const JavaSourceParse parse = JavaSourceParse::runText(text);
                if (!parse.errors.empty() || SyntaxTreeDump::lisp(parse.tree) != golden)
                    ++mismatches;
            }
        });
    }
    // Every worker must be joined before the count is read and before text, golden and mismatches,
    // which the workers hold by reference, go out of scope.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches.load(), 0);
}

TEST(JavaParserSweep, EveryPrefixAtATokenBoundaryParses) {
    const std::string text = readFixture("Java5All.java");
    const std::vector<TokenSpan> spans = tokenSpans(text);
    // With a missing or nearly empty fixture the loops below would pass without testing anything.
    ASSERT_GT(spans.size(), 500u);
    // A prefix is complete only right after a top-level declaration.
    std::set<std::size_t> completeEnds{0};
    int depth = 0;
    for (const TokenSpan& span : spans) {
        if (span.type == JavaParser::LCURLY)
            ++depth;
        else if (span.type == JavaParser::RCURLY)
            --depth;
        // The depth is already lowered here, so the brace that closes a top-level type counts at
        // depth 0, while a semicolon inside a body does not.
        if (depth == 0 && (span.type == JavaParser::SEMI || span.type == JavaParser::RCURLY))
            completeEnds.insert(span.offset + span.length);
    }
    for (const TokenSpan& span : spans) {
        const std::string prefix = text.substr(0, span.offset);
        const JavaSourceParse parse = JavaSourceParse::runText(prefix);
        ASSERT_EQ(SyntaxTreeValidator::check(parse.tree), "") << "prefix of " << span.offset << " bytes";
        // The prefix ends just before a token, so trailing spaces and newlines are skipped to
        // reach the end of the token before it. In a blank prefix npos + 1 wraps to 0, which the
        // set holds from the start.
        const bool complete = completeEnds.count(prefix.find_last_not_of(" \n") + 1) > 0 ||
                              prefix.find_first_not_of(" \n") == std::string::npos;
        EXPECT_EQ(parse.errors.empty(), complete) << "prefix of " << span.offset << " bytes";
    }
}

TEST(JavaParserSweep, EveryTokenDeletedParses) {
    const std::string text = readFixture("Java5All.java");
    const std::vector<TokenSpan> spans = tokenSpans(text);
    // Without one of these the text is never valid Java.
    const std::set<int> structural{JavaParser::LCURLY, JavaParser::RCURLY, JavaParser::LPAREN,
                                   JavaParser::RPAREN, JavaParser::LBRACK, JavaParser::RBRACK,
                                   JavaParser::SEMI,   JavaParser::COLON};
    for (const TokenSpan& span : spans) {
        // The two halves are joined without a space, so neighbours may merge: a.b without its dot
        // becomes ab. Such text can still be valid, so errors are demanded only for the structural
        // tokens.
        const std::string broken = text.substr(0, span.offset) + text.substr(span.offset + span.length);
        const JavaSourceParse parse = JavaSourceParse::runText(broken);
        ASSERT_EQ(SyntaxTreeValidator::check(parse.tree), "") << "without the token at " << span.offset;
        if (structural.count(span.type) > 0) {
            EXPECT_FALSE(parse.errors.empty()) << "without the token at " << span.offset;
        }
    }
}

TEST(JavaParserSweep, TokenSoupsEndWithSoundTrees) {
    const std::string text = readFixture("Java5All.java");
    const std::vector<TokenSpan> spans = tokenSpans(text);
    // A fixed sequence, so that a failure repeats: tokens of the fixture in random order, the
    // inputs that break every rule's assumptions about what follows what.
    std::mt19937 random(20261212);
    std::uniform_int_distribution<std::size_t> pick(0, spans.size() - 1);
    std::uniform_int_distribution<int> length(1, 60);
    for (int round = 0; round < 400; ++round) {
        std::string soup;
        for (int i = length(random); i > 0; --i) {
            const TokenSpan& span = spans[pick(random)];
            soup += text.substr(span.offset, span.length);
            // Keeps neighbours apart, so that + followed by = stays two tokens instead of becoming
            // +=.
            soup += ' ';
        }
        const JavaSourceParse parse = JavaSourceParse::runText(soup);
        // Errors are not checked, because a random order may happen to be valid.
        ASSERT_EQ(SyntaxTreeValidator::check(parse.tree), "") << soup;
    }
}

} // namespace

} // namespace talvor
