#include "parsers/java/JavaTokenNames.h"
#include "parsers/java/JavaLexer.hpp"
#include "tests/parsers/java/JavaVocabProbe.hpp"

#include <antlr/TokenBuffer.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace talvor {

namespace {

// The "NAME=number" lines of a vocabulary file, without its name line and comments.
std::vector<std::string> vocabularyEntries(const char* path) {
    std::ifstream in(path);
    std::vector<std::string> entries;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.rfind("//", 0) != 0)
            entries.push_back(line);
    }
    if (!entries.empty())
        entries.erase(entries.begin()); // the vocabulary's name
    return entries;
}

// A lexer rule under a new name would take the next free number and shift nothing else, but
// the lexer's vocabulary would then disagree with the parsers'.
TEST(JavaTokenNamesTest, LexerAddsNoTokenTypes) {
    const std::vector<std::string> pinned = vocabularyEntries(TALVOR_JAVA_VOCAB);
    ASSERT_EQ(pinned.size(), 173u);
    EXPECT_EQ(vocabularyEntries(TALVOR_JAVA_LEXER_VOCAB), pinned);
}

TEST(JavaTokenNamesTest, TableBoundsAndParaphrases) {
    EXPECT_EQ(JavaTokenNames::count(), 177);
    EXPECT_EQ(JavaTokenNames::name(-1), nullptr);
    EXPECT_EQ(JavaTokenNames::name(177), nullptr);
    EXPECT_EQ(JavaTokenNames::constantName(-1), nullptr);
    EXPECT_EQ(JavaTokenNames::constantName(177), nullptr);

    const struct {
        int type;
        const char* constant;
        const char* name;
    } entries[] = {
        {0, "<0>", "<0>"},
        {1, "EOF", "EOF"},
        {2, "<2>", "<2>"},
        {3, "NULL_TREE_LOOKAHEAD", "NULL_TREE_LOOKAHEAD"},
        {JavaTokenTypes::BLOCK, "BLOCK", "BLOCK"},
        {JavaTokenTypes::LITERAL_final, "LITERAL_final", "\"final\""},
        {JavaTokenTypes::IDENT, "IDENT", "an identifier"},
        {JavaTokenTypes::SEMI, "SEMI", "';'"},
        {JavaTokenTypes::LBRACK, "LBRACK", "'['"},
        {JavaTokenTypes::LT_, "LT_", "LT_"},
        {JavaTokenTypes::NUM_INT, "NUM_INT", "a number"},
        {JavaTokenTypes::STRING_LITERAL, "STRING_LITERAL", "a string"},
        {JavaTokenTypes::FLOAT_SUFFIX, "FLOAT_SUFFIX", "FLOAT_SUFFIX"},
    };
    for (const auto& e : entries) {
        EXPECT_STREQ(JavaTokenNames::name(e.type), e.name) << e.type;
        EXPECT_STREQ(JavaTokenNames::constantName(e.type), e.constant) << e.type;
    }
}

// The name table and the lexer's keyword table come from the same vocabulary: every entry in
// double quotes is a keyword that lexes as its own type, and there are exactly 52 of them.
TEST(JavaTokenNamesTest, QuotedEntriesAreTheKeywords) {
    int keywords = 0;
    for (int type = 0; type < JavaTokenNames::count(); ++type) {
        const std::string name = JavaTokenNames::name(type);
        if (name.front() != '"')
            continue;
        ++keywords;
        std::istringstream in(name.substr(1, name.size() - 2));
        JavaLexer lexer(in);
        EXPECT_EQ(lexer.nextToken()->getType(), type) << name;
    }
    EXPECT_EQ(keywords, 52);
}

// A parser generated over the vocabulary publishes the same table, bounds-checked on both sides.
TEST(JavaTokenNamesTest, GeneratedParserTableMatches) {
    std::istringstream in("");
    JavaLexer lexer(in);
    JavaVocabProbe parser(lexer);
    ASSERT_EQ(parser.getNumTokens(), JavaTokenNames::count());
    for (int type = 0; type < parser.getNumTokens(); ++type)
        EXPECT_STREQ(parser.getTokenName(type), JavaTokenNames::name(type)) << type;
    EXPECT_EQ(parser.getTokenName(177), nullptr);
    EXPECT_EQ(parser.getTokenName(-1), nullptr);
    EXPECT_EQ(parser.getTokenName(-1000000), nullptr);
}

} // namespace

} // namespace talvor
