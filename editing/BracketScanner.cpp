#include "editing/BracketScanner.h"

#include "editing/TextModel.h"

#include <utility>

BracketScanner::BracketScanner(const TextModel& text, StyleFilter filter)
    : text_(text), filter_(std::move(filter)) {}

bool BracketScanner::isBracket(char c) {
    return c == '(' || c == ')' || c == '[' || c == ']' || c == '{' || c == '}';
}

bool BracketScanner::isOpening(char c) {
    return c == '(' || c == '[' || c == '{';
}

bool BracketScanner::ignored(int position) const {
    return filter_ && position <= text_.endStyled() && filter_(text_.styleAt(position));
}

int BracketScanner::find(int position, bool forward, bool atPosition) const {
    const int dir = forward ? 1 : -1;
    int q = -1;
    if (isBracket(text_.charAt(position)))
        q = position;
    else if (position > 0 && isBracket(text_.charAt(position - 1)))
        q = position - 1;
    if (q >= 0) {
        // A bracket in an ignored style is no bracket at the position at all.
        if (position <= text_.endStyled() && filter_ && filter_(text_.styleAt(q))) {
            q = -1;
        } else {
            const bool opening = isOpening(text_.charAt(q));
            if (opening == forward)
                return braceMatch(q);
            if (atPosition)
                return q;
            if (opening && q == position - 1 && !forward)
                return q;
        }
    }
    // Brackets are ASCII and UTF-8 continuation bytes are not, so byte steps never split a character.
    int count = dir;
    const int length = text_.length();
    for (int p = position + dir; p >= 0 && p < length; p += dir) {
        const char c = text_.charAt(p);
        if (!isBracket(c) || ignored(p))
            continue;
        count += isOpening(c) ? 1 : -1;
        if (count == 0)
            return p;
    }
    return -1;
}

int BracketScanner::braceMatch(int position) const {
    const char brace = text_.charAt(position);
    char seek = 0;
    switch (brace) {
    case '(':
        seek = ')';
        break;
    case ')':
        seek = '(';
        break;
    case '[':
        seek = ']';
        break;
    case ']':
        seek = '[';
        break;
    case '{':
        seek = '}';
        break;
    case '}':
        seek = '{';
        break;
    default:
        return -1;
    }
    const int dir = isOpening(brace) ? 1 : -1;
    const int style = text_.styleAt(position);
    const int endStyled = text_.endStyled();
    int depth = 1;
    const int length = text_.length();
    for (int p = position + dir; p >= 0 && p < length; p += dir) {
        const char c = text_.charAt(p);
        if ((c == brace || c == seek) && (p > endStyled || text_.styleAt(p) == style)) {
            depth += c == brace ? 1 : -1;
            if (depth == 0)
                return p;
        }
    }
    return -1;
}
