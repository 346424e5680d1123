/*
 * Answers questions about the argument list around a caret by scanning styled text backwards, and
 * about tip pages by scanning plain strings. The position from findOpenParen is what
 * parameterIndex and followCaret take, and the number from parameterIndex picks the range in
 * highlightSpan. No scan result is kept between calls, so after an edit the caller must make sure
 * its position still points at the parenthesis.
 */
#include "editors/assist/CallTipScanner.h"

#include "editing/BracketScanner.h"

#include <utility>

namespace talvor {

CallTipScanner::StylePredicates CallTipScanner::javaStyles() {
    return StylePredicates{[](int s) { return s == 0 || s == 4 || s == 5 || s == 10 || s == 11; },
                           [](int s) { return s < 0 || s == 12; }};
}

CallTipScanner::StylePredicates CallTipScanner::jspStyles() {
    return StylePredicates{[](int s) { return s == 56 || s == 60 || s == 61 || s == 65; },
                           [](int s) { return s < 0 || s == 51 || s == 66; }};
}

CallTipScanner::CallTipScanner(const TextModel& text, StylePredicates styles)
    : text_(text), styles_(std::move(styles)) {}

bool CallTipScanner::isCodeAt(int position) const {
    return styles_.isCode(text_.styleAt(position));
}

bool CallTipScanner::commaInCode(int caret) const {
    return (caret > 0 && isCodeAt(caret - 1)) || isCodeAt(caret);
}

int CallTipScanner::findOpenParen(int caret) const {
    // Depth is zero or negative: each ")" met on the way back must be paid off by a "(" before
    // another "(" can be the answer. In "f(a, g(b), " the one of g brings it from -1 to 0, and the
    // one of f is returned.
    int depth = 0;
    for (int p = caret - 1, steps = 0; p >= 0 && steps <= kMaxSteps; --p, ++steps) {
        const int style = text_.styleAt(p);
        if (styles_.isOpenString(style))
            return -1;
        if (!styles_.isCode(style))
            continue;
        const char c = text_.charAt(p);
        if (c == '(' && depth == 0)
            return p;
        if (c == ')')
            --depth;
        else if (c == '(')
            ++depth;
        else if (c == '{' || c == '}' || c == ';')
            return -1;
    }
    return -1;
}

int CallTipScanner::parameterIndex(int openParen, int caret) const {
    // For "f(a, g(b, c), d" the scan counts the comma before d, saves 1 at the ")", ignores the
    // comma inside g, restores 1 at its "(", and ends with 2 after the comma behind a.
    int commas = 0;
    int saved = 0;
    int depth = 0;
    for (int p = caret - 1; p > openParen; --p) {
        if (!isCodeAt(p))
            continue;
        const char c = text_.charAt(p);
        if (c == ')') {
            saved = commas;
            --depth;
        } else if (c == '(') {
            if (depth < 0)
                ++depth;
            commas = saved;
        } else if (c == ',' && depth == 0) {
            ++commas;
        }
    }
    return commas;
}

std::optional<CallTipScanner::Span> CallTipScanner::highlightSpan(const std::string& page, int index) {
    const std::size_t open = page.find('(');
    if (open == std::string::npos || page.empty())
        return std::nullopt;
    // For "f(int a, int b)" last is 14, the closing parenthesis: index 0 gives 2 to 7, index 1
    // gives 8 to 14 with the leading blank, and index 2 gives nothing.
    const int last = static_cast<int>(page.size()) - 1;
    // The next "," at the parameter level from `from`, else the last character.
    const auto nextComma = [&](int from) {
        int depth = 0;
        for (int p = from; p < last; ++p) {
            const char c = page[static_cast<std::size_t>(p)];
            if (c == '<' || c == '(')
                ++depth;
            else if ((c == '>' || c == ')') && depth > 0)
                --depth;
            else if (c == ',' && depth == 0)
                return p;
        }
        return last;
    };
    int start = static_cast<int>(open) + 1;
    int end = nextComma(start);
    for (int i = 0; i < index; ++i) {
        if (end >= last)
            return std::nullopt;
        start = end + 1;
        end = nextComma(start);
    }
    // An empty list such as "f()" has start equal to end and gives no span.
    if (start > 0 && start < end)
        return Span{start, end};
    return std::nullopt;
}

CallTipScanner::Follow CallTipScanner::followCaret(int openParen, int caret) const {
    const BracketScanner scanner(text_, [this](int style) { return !styles_.isCode(style); });
    // With a closing parenthesis present the caret's place alone decides, and directly before it
    // still counts as inside. Without one, the text between is searched for a statement end.
    const int close = scanner.braceMatch(openParen);
    if (close >= 0)
        return openParen < caret && caret <= close ? Follow::Refresh : Follow::Cancel;
    if (caret < openParen)
        return Follow::Cancel;
    for (int p = caret - 1; p >= openParen; --p) {
        // The first test reads the style at the caret, as the character typed there is not styled yet.
        const int style = text_.styleAt(p == caret - 1 ? caret : p);
        const char c = text_.charAt(p);
        if (p > openParen && styles_.isCode(style) && (c == ';' || c == '{' || c == '}'))
            return Follow::Cancel;
    }
    return Follow::Refresh;
}

int CallTipScanner::previousPage(int page, int count) {
    if (count < 1)
        return 0;
    return page <= 1 ? count : page - 1;
}

// Pages count from 1, so 0 means there is none. A page beyond the count also goes to 1.
int CallTipScanner::nextPage(int page, int count) {
    if (count < 1)
        return 0;
    return page >= count ? 1 : page + 1;
}

} // namespace talvor
