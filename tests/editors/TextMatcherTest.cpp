#include "editors/search/TextMatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talvor {

namespace {

// Every match of a forward loop over the whole text, as "start-end" texts.
std::string allMatches(const TextMatcher& matcher, std::string_view text) {
    std::string out;
    std::size_t from = 0;
    int guard = 0;
    while (from <= text.size() && ++guard < 10000) {
        std::optional<MatchSpan> match = matcher.find(text, from, text.size());
        if (!match)
            break;
        if (!out.empty())
            out += ' ';
        out += std::to_string(match->start) + "-" + std::to_string(match->end);
        from = TextMatcher::resumeAfter(text, *match);
    }
    EXPECT_LT(guard, 10000) << "the loop did not end";
    return out;
}

struct Case {
    const char* pattern;
    MatchFlags flags;
    const char* text;
    const char* matches;
};

// Every case's matches of a forward loop over its whole text.
void expectMatches(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        TextMatcher::Error error;
        std::unique_ptr<TextMatcher> matcher = TextMatcher::compile(c.pattern, c.flags, &error);
        ASSERT_NE(matcher, nullptr) << c.pattern << ": " << error.text();
        EXPECT_EQ(allMatches(*matcher, c.text), c.matches) << "pattern " << c.pattern << " in " << c.text;
    }
}

constexpr MatchFlags kPlain{};
constexpr MatchFlags kCase{true, false, false};
constexpr MatchFlags kWord{false, true, false};
constexpr MatchFlags kWordCase{true, true, false};
constexpr MatchFlags kRegex{false, false, true};
constexpr MatchFlags kRegexCase{true, false, true};

} // namespace

TEST(TextMatcherTest, FindsEveryMatchOfTheTable) {
    const std::vector<Case> cases = {
        // Plain text: every special character literal, case folded unless asked.
        {"a.b", kPlain, "axb a.b", "4-7"},
        {"(x)", kPlain, "f(x) (X)", "1-4 5-8"},
        {"(x)", kCase, "f(x) (X)", "1-4"},
        {"Straße", kPlain, "STRASSE straße STRASSE", "8-15"},
        {"ärger", kPlain, "ÄRGER", "0-6"},
        {"xx", kPlain, "xxxxx", "0-2 2-4"},
        // Whole word: letters, digits and '_' are word characters.
        {"map", kWord, "map Map mapper _map map_ (map)", "0-3 4-7 26-29"},
        {"über", kWord, "überall über", "9-14"},
        // The dialect's constructs.
        {"a.c", kRegex, "abc a\nc aéc", "0-3 8-12"},
        {"[a-c]+", kRegex, "xabcx cab", "1-4 6-9"},
        {"[^a]+", kRegex, "ba\nbb", "0-1 3-5"},
        {"[]x]", kRegex, "a]x", "1-2 2-3"},
        {"\\(ab\\)\\1", kRegex, "abab abba", "0-4"},
        {"(x)", kRegex, "x (x)", "2-5"},
        {"a|b", kRegex, "a a|b", "2-5"},
        {"x{2}", kRegex, "xx x{2}", "3-7"},
        {"\\<is\\>", kRegex, "is this is", "0-2 8-10"},
        {"\\<t", kRegex, "the cat tt", "0-1 8-9"},
        {"t\\>", kRegex, "the cat tt", "6-7 9-10"},
        {"\\d+", kRegex, "a12b3", "1-3 4-5"},
        {"\\D", kRegex, "1a\n2", "1-2"},
        {"\\w+", kRegex, "ab_1 é", "0-4 5-7"},
        {"\\W", kRegex, "a b\n", "1-2"},
        {"\\s", kRegex, "a b\tc\nd", "1-2 3-4"},
        {"\\S+", kRegex, "ab c", "0-2 3-4"},
        {"\\x41", kRegexCase, "aA", "1-2"},
        {"a\\.b", kRegex, "axb a.b", "4-7"},
        {"\\t", kRegex, "a\tb", "1-2"},
        {"^a", kRegex, "aa\na\r\na", "0-1 3-4 6-7"},
        {"a$", kRegex, "aa\na\r\na", "1-2 3-4 6-7"},
        {"a^b$c", kRegex, "xa^b$c", "1-6"},
        {"colou?r", kRegex, "color colour", "0-5 6-12"},
        {"<.*>", kRegex, "<a><b>", "0-6"},
        {"<.*?>", kRegex, "<a><b>", "0-3 3-6"},
        {"ABC", kRegexCase, "abc ABC", "4-7"},
        {"abc", kRegex, "abc ABC", "0-3 4-7"},
        // Empty matches end, one character on each time; a CR LF is one step.
        {"^", kRegex, "a\nb", "0-0 2-2"},
        {"$", kRegex, "a\r\nb", "1-1 4-4"},
        {"x*", kRegex, "axxé", "0-0 1-3 3-3 5-5"},
        {"\\<", kRegex, "ab cd", "0-0 3-3"},
        // Invalid UTF-8 is never matched, the valid text around it is.
        {".", kRegex,
         "a\xff"
         "b",
         "0-1 2-3"},
        {"b", kPlain,
         "\xc3"
         "b",
         "1-2"},
    };
    expectMatches(cases);
}

// With the case kept, the matcher looks for the bytes every match holds before it runs the pattern:
// lines without them are skipped, lines with them searched whole, and patterns whose matches may
// take a line end are run as they are.
TEST(TextMatcherTest, LooksOnlyAtLinesThatHoldTheRequiredBytes) {
    const std::vector<Case> cases = {
        {"String", kCase, "String s = String.of(x); String\nstring", "0-6 11-17 25-31"},
        {"[A-Z][a-z]*Exception", kRegexCase, "xException\nIOException", "12-22"},
        {"ab*c", kRegexCase, "ac abbc ab\nbc", "0-2 3-7"},
        {"aé*b", kRegexCase, "ab aééb éb", "0-2 3-9"},
        {"foo\\(bar\\)*baz", kRegexCase, "foobaz\nfoobarbaz foobar", "0-6 7-16"},
        {"x\\.y?", kRegexCase, "x.y x. xy", "0-3 4-6"},
        {"a\\nb", kRegexCase, "a\nb ab", "0-3"},
        {"a[^x]b", kRegexCase, "a\nb a-b", "4-7"},
        {"\\<in\\>", kRegexCase, "in int\nmain in", "0-2 12-14"},
        {"12", kPlain, "a12\n12b", "1-3 4-6"},
        {"map", kWordCase, "map mapper\nx map", "0-3 13-16"},
    };
    expectMatches(cases);
    // A range that starts inside a line searches from its start, backward from its end.
    auto plain = TextMatcher::compile("cd", kCase);
    EXPECT_EQ(plain->find("abcd cd\nxcd", 3, 11), (MatchSpan{5, 7}));
    EXPECT_EQ(plain->find("abcd cd\nxcd", 11, 0), (MatchSpan{9, 11}));
    EXPECT_EQ(plain->find("abcd cd\nxcd", 11, 6), (MatchSpan{9, 11}));
    EXPECT_EQ(plain->find("abcd cd\nxcd", 6, 0), (MatchSpan{2, 4}));
    EXPECT_EQ(plain->find("abcd cd\nxcd", 3, 6), std::nullopt);
}

TEST(TextMatcherTest, KeepsToTheRangeInBothDirections) {
    const std::string text = "abc abc\nabc abcd";
    auto word = TextMatcher::compile("abc", kWord);
    ASSERT_TRUE(word);
    // Forward: the first match inside the range; a word cut by the range's end is no whole word.
    EXPECT_EQ(word->find(text, 1, text.size()), (MatchSpan{4, 7}));
    EXPECT_EQ(word->find(text, 13, 15), std::nullopt);
    EXPECT_EQ(word->find(text, 12, 15), std::nullopt);
    // Backward: the match that starts last, ending inside the range.
    EXPECT_EQ(word->find(text, text.size(), 0), (MatchSpan{8, 11}));
    EXPECT_EQ(word->find(text, 6, 0), (MatchSpan{0, 3}));
    auto plain = TextMatcher::compile("xx", kPlain);
    EXPECT_EQ(plain->find("xxxx", 4, 0), (MatchSpan{2, 4}));
    EXPECT_EQ(plain->find("xxxx", 3, 0), (MatchSpan{1, 3}));
    // "$" matches at the range's end only when a line ends there.
    auto end = TextMatcher::compile("c$", kRegex);
    EXPECT_EQ(end->find("abc\n", 0, 3), (MatchSpan{2, 3}));
    EXPECT_EQ(end->find("abcd", 0, 3), std::nullopt);
    // A start inside a character moves on to the next character.
    auto any = TextMatcher::compile(".", kRegex);
    EXPECT_EQ(any->find("éa", 1, 3), (MatchSpan{2, 3}));
    // Backward loops over empty matches end too.
    auto empty = TextMatcher::compile("x*", kRegex);
    std::size_t from = 4;
    int steps = 0;
    std::string found;
    while (from > 0) {
        std::optional<MatchSpan> match = empty->find("axxb", from, 0);
        ASSERT_TRUE(match);
        ASSERT_LT(match->start, from);
        found += std::to_string(match->start) + "-" + std::to_string(match->end) + " ";
        from = match->start;
        ASSERT_LT(++steps, 10);
    }
    EXPECT_EQ(found, "3-3 2-3 1-2 0-0 ");
}

TEST(TextMatcherTest, RefusesBadPatternsWithTheirPlace) {
    struct Bad {
        const char* pattern;
        std::size_t offset;
    };
    for (const Bad& bad : std::vector<Bad>{
             {"*a", 0}, {"a\\)", 1}, {"\\(a", 3}, {"[ab", 0}, {"a\\", 1}, {"\\1\\(a\\)", 0}, {"\xff", 0}}) {
        TextMatcher::Error error;
        EXPECT_EQ(TextMatcher::compile(bad.pattern, kRegex, &error), nullptr) << bad.pattern;
        EXPECT_FALSE(error.message.empty()) << bad.pattern;
        EXPECT_EQ(error.offset, bad.offset) << bad.pattern << ": " << error.text();
    }
    EXPECT_EQ(TextMatcher::compile("", kPlain), nullptr);
}

} // namespace talvor
