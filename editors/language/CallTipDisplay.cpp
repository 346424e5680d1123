/*
 * Works out what a call tip shows as the caret moves through an argument list. parameterIndex
 * counts commas in the edited text, highlightSpan finds the parameter with that index in the tip's
 * page, and afterCaretMove decides whether the tip stays. The two that read the edited text ask
 * the caller's isCode about styles, so punctuation in strings or comments can be left out.
 */
#include "editors/language/CallTipDisplay.h"

#include "editing/TextModel.h"

#include <string_view>

namespace talvor {

int CallTipDisplay::parameterIndex(const TextModel& text, int openParen, int caret,
                                   const IsCodeStyle& isCode) {
    int commas = 0;
    int saved = 0;
    int depth = 0;
    // Reading backwards, a ")" opens a nested call and takes depth below zero, where commas do not
    // count, until its "(" brings it back. In "f(a, g(b, c), " with the caret at the end, the
    // commas after "g(b, c)" and after "a" count, which gives index 2.
    for (int p = caret - 1; p > openParen; --p) {
        if (!isCode(text.styleAt(p)))
            continue;
        switch (text.charAt(p)) {
        case ')':
            saved = commas;
            --depth;
            break;
        case '(':
            if (depth < 0) {
                ++depth;
                commas = saved;
            }
            break;
        case ',':
            if (depth == 0)
                ++commas;
            break;
        default:
            break;
        }
    }
    return commas;
}

bool CallTipDisplay::highlightSpan(std::string_view page, int index, int& start, int& end) {
    if (page.empty())
        return false;
    const int last = static_cast<int>(page.size()) - 1;
    const std::size_t open = page.find('(');
    if (open == std::string_view::npos)
        return false;
    const auto commaFrom = [&](int from) {
        const std::size_t comma = page.find(',', static_cast<std::size_t>(from));
        return comma == std::string_view::npos ? last : static_cast<int>(comma);
    };
    // In "f(int a, int b)" index 0 gives 2 to 7, index 1 gives 8 to 14, and index 2 would start at
    // 15, past the last character, so it fails. For "f()" start and end are both 2, and the empty
    // span is refused at the end.
    start = static_cast<int>(open) + 1;
    end = commaFrom(start);
    for (int i = 0; i < index; ++i) {
        start = end + 1;
        if (start < 1 || start > last)
            return false;
        end = commaFrom(start);
    }
    return 0 < start && start < end;
}

CallTipDisplay::Move CallTipDisplay::afterCaretMove(const TextModel& text, int openParen, int caret,
                                                    int close, const IsCodeStyle& isCode) {
    // With a matching ")" the positions alone decide: the caret may stand right before the ")",
    // but not after it or before the "(".
    if (close >= 0)
        return openParen < caret && caret <= close ? Move::Refresh : Move::Cancel;
    if (caret == openParen)
        return Move::Refresh; // the "(" was just typed: the caret stands where the request was made
    bool first = true;
    for (int p = caret - 1; p >= openParen; --p, first = false) {
        if (p == openParen)
            return Move::Refresh;
        const char c = text.charAt(p);
        // The character just before the caret is judged by the style at the caret, the others by
        // their own. A caret before the open parenthesis never enters the loop, which cancels the
        // tip.
        const int style = first ? text.styleAt(caret) : text.styleAt(p);
        if ((c == ';' || c == '{' || c == '}') && isCode(style))
            return Move::Cancel;
    }
    return Move::Cancel;
}

} // namespace talvor
