/*
 * Finds matching and enclosing brackets by stepping through a text model byte by byte. The
 * directional queries share one routine, which first looks for a bracket touching the position,
 * then either hands it to the kind-aware match or walks outward counting nesting. The filters
 * built here turn a lexer's style numbers into a yes or no on ignoring a bracket. Nothing is
 * cached, so each call reads the text and styles as they are at that moment.
 */
#include "editing/BracketScanner.h"

#include "editing/TextModel.h"

#include <utility>

namespace talvor {

// The text is held by reference and has to outlive the scanner.
BracketScanner::BracketScanner(const TextModel& text, StyleFilter filter)
    : text_(text), filter_(std::move(filter)) {}

BracketScanner::StyleFilter BracketScanner::cFamilyFilter() {
    // comments 1 2 3 15 17 18 23 24, string 6, character 7, unclosed string 12, verbatim 13, regex 14
    return [](int style) {
        switch (style) {
        case 1:
        case 2:
        case 3:
        case 6:
        case 7:
        case 12:
        case 13:
        case 14:
        case 15:
        case 17:
        case 18:
        case 23:
        case 24:
            return true;
        default:
            return false;
        }
    };
}

BracketScanner::StyleFilter BracketScanner::cssFilter() {
    // the stock CSS lexer's comment 9 and its double and single quoted strings 13 14
    return [](int style) { return style == 9 || style == 13 || style == 14; };
}

BracketScanner::StyleFilter BracketScanner::markupFilter() {
    // markup comment 9 and attribute strings 6 7; client script comments 42-44, strings 48 49 51,
    // regex 52; server script comments 57-59, strings 63 64 66, regex 67
    return [](int style) {
        switch (style) {
        case 6:
        case 7:
        case 9:
        case 42:
        case 43:
        case 44:
        case 48:
        case 49:
        case 51:
        case 52:
        case 57:
        case 58:
        case 59:
        case 63:
        case 64:
        case 66:
        case 67:
            return true;
        default:
            return false;
        }
    };
}

bool BracketScanner::isBracket(char c) {
    return c == '(' || c == ')' || c == '[' || c == ']' || c == '{' || c == '}';
}

bool BracketScanner::isOpening(char c) {
    return c == '(' || c == '[' || c == '{';
}

// An empty filter ignores nothing, and past the styled end a bracket counts whatever it stands in,
// since its style is not known yet.
bool BracketScanner::ignored(int position) const {
    return filter_ && position <= text_.endStyled() && filter_(text_.styleAt(position));
}

// The bracket at the position wins over the one before it, so between the two in ")(" the "(" is
// taken.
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
            // The bracket points the way of the search, so its partner is the answer.
            if (opening == forward)
                return braceMatch(q);
            if (atPosition)
                return q;
            // Only an opening bracket just before the position is an answer here; one right at it
            // is passed over and the scan goes on to the block around it.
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
        // The count starts one level deep and reaches 0 at the unmatched bracket. Backward from
        // the "c" of "(a(b) c)" it goes from -1 to -2 at ")", back to -1 at the inner "(" and to 0
        // at the outer one.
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
        // Other kinds are not counted, so in "([)]" the "(" at 0 matches the ")" at 2. The style
        // test keeps a brace in code from pairing with one in a string.
        if ((c == brace || c == seek) && (p > endStyled || text_.styleAt(p) == style)) {
            depth += c == brace ? 1 : -1;
            if (depth == 0)
                return p;
        }
    }
    return -1;
}

} // namespace talvor
