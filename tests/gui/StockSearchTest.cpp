/*
 * Runs a table of patterns twice over one ASCII text, once with the styled text control's own
 * target search and once with TextMatcher, and requires the same matches from both. Each helper
 * walks forward from offset 0 and writes its matches as "start-end " pieces, so one string
 * comparison covers their number, order and bounds. Both must step on in the same way after a
 * match, or the strings would differ for reasons other than the matching.
 */
#include "GuiTest.h"

#include "editing/wx/EditorControl.h"
#include "editors/search/TextMatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talvor {

using talvor::MatchFlags;
using talvor::MatchSpan;
using talvor::TextMatcher;

namespace {

class StockSearchTest : public GuiTest {};

// Every match of a forward loop through the control's own search in the target.
std::string stockMatches(EditorControl& control, const std::string& pattern, int flags) {
    std::string out;
    int from = 0;
    const int length = control.GetTextLength();
    for (int guard = 0; from <= length && guard < 1000; ++guard) {
        // A successful search moves the target onto the match, so the range has to be set again in
        // each round.
        control.SetTargetRange(from, length);
        control.SetSearchFlags(flags);
        const int at = control.SearchInTarget(wxString::FromUTF8(pattern));
        if (at < 0)
            break;
        const int end = control.GetTargetEnd();
        out += std::to_string(at) + "-" + std::to_string(end) + " ";
        // An empty match moves on by one, or the same place would be found again: after 5-5 the
        // search resumes at 6, after 4-9 at 9.
        from = end > at ? end : at + 1;
    }
    return out;
}

std::string ourMatches(const std::string& pattern, MatchFlags flags, std::string_view text) {
    std::string out;
    std::unique_ptr<TextMatcher> matcher = TextMatcher::compile(pattern, flags);
    // A fatal gtest assertion cannot be used in a function that returns a value, hence the check
    // and the early return.
    EXPECT_TRUE(matcher) << pattern;
    if (!matcher)
        return out;
    std::size_t from = 0;
    while (from <= text.size()) {
        std::optional<MatchSpan> match = matcher->find(text, from, text.size());
        if (!match)
            break;
        out += std::to_string(match->start) + "-" + std::to_string(match->end) + " ";
        from = match->end > match->start ? match->end : match->start + 1;
    }
    return out;
}

} // namespace

TEST_F(StockSearchTest, TheMatcherFindsWhatTheControlFindsOnAsciiLines) {
    const std::string text = "int count = 10; // Count the items\n"
                             "String name(x) = getName(a1, b22);\n"
                             "if (a < b) { x++; } else { y--; }\n"
                             "Exception e = new IOException(\"no\");\n"
                             "\tlast line with tabs\t\n"
                             "AA baab\n";
    EditorControl& control = newEditor(text);
    struct Case {
        const char* pattern;
        bool regex;
        bool matchCase;
        bool wholeWord;
    };
    const std::vector<Case> cases = {
        {"count", false, false, false},
        {"count", false, true, false},
        {"a", false, false, true},
        {"(x)", false, false, false},
        {"c.u", true, false, false},
        {"[a-c]+", true, true, false},
        {"[^a-z ]+", true, true, false},
        {"\\(a\\)\\1", true, false, false},
        {"\\<[A-Z][A-Za-z]*Exception\\>", true, true, false},
        {"\\<na", true, false, false},
        {"s\\>", true, false, false},
        {"[0-9]+", true, false, false},
        {"\\d+", true, false, false},
        {"\\w+(", true, false, false},
        {"\\s+", true, false, false},
        {"^[a-z]+", true, false, false},
        {"[;}]$", true, false, false},
        {"x+", true, false, false},
        {"--*", true, false, false},
        {"\\t", true, false, false},
        {"\\x41", true, true, false},
        {"y--", true, false, false},
        {"a.*b", true, false, false},
    };
    for (const Case& c : cases) {
        int flags = (c.regex ? wxSTC_FIND_REGEXP : 0) | (c.matchCase ? wxSTC_FIND_MATCHCASE : 0) |
                    (c.wholeWord ? wxSTC_FIND_WHOLEWORD : 0);
        const std::string stock = stockMatches(control, c.pattern, flags);
        // Two empty strings would compare equal and prove nothing, so each pattern must match
        // somewhere. "count" gives "4-9 19-24 " without case and "4-9 " with it.
        EXPECT_FALSE(stock.empty()) << "pattern " << c.pattern;
        // The flags go in as case, word, regex, while the table's rows begin with regex.
        EXPECT_EQ(ourMatches(c.pattern, {c.matchCase, c.wholeWord, c.regex}, text), stock)
            << "pattern " << c.pattern;
    }
}

} // namespace talvor
