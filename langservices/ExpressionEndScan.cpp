#include "langservices/ExpressionEndScan.h"

#include "editing/BracketScanner.h"
#include "editing/JavaStyler.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace talvor {

namespace {

// Words that take a parenthesised part without being called.
constexpr std::array<std::string_view, 9> kStatementWords = {
    "if", "while", "for", "switch", "catch", "return", "throw", "synchronized", "assert"};

// Words an expression may follow directly.
constexpr std::array<std::string_view, 6> kValueWords = {"return", "throw", "assert", "case", "else", "do"};

// A chain may span lines, but the scan never walks the whole file.
constexpr int kMaxSteps = 64;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool inCommentOrString(const TextModel& text, int position) {
    return position < text.endStyled() && JavaStyle::isCommentOrString(text.styleAt(position) & 31);
}

// The last position before `position` that holds neither a blank nor a comment; -1 when none.
int backOverBlanks(const TextModel& text, int position) {
    int p = position - 1;
    while (p >= 0 && (isBlank(text.charAt(p)) || (inCommentOrString(text, p) && text.charAt(p) != '"')))
        --p;
    return p;
}

// The first position from `position` on that holds neither a blank nor a comment.
int afterBlanks(const TextModel& text, int position) {
    int p = position;
    while (p < text.length() &&
           (isBlank(text.charAt(p)) || (inCommentOrString(text, p) && text.charAt(p) != '"')))
        ++p;
    return p;
}

// Before the "(" of a generic instance creation (new ArrayList<String>(), new a.b.Map<K, List<V>>()):
// the position of the type-argument list's "<" when `close` is its ">" and the class's name is
// written after "new"; -1 otherwise, so that a comparison (a < b && c > (d)) never counts.
int typeArgumentsStart(const TextModel& text, int close) {
    int depth = 0;
    for (int p = close; p >= 0 && close - p < 512; --p) {
        const char c = text.charAt(p);
        if (c == '>') {
            ++depth;
        } else if (c == '<') {
            if (--depth == 0) {
                // The name, dotted or not, then the keyword.
                int q = backOverBlanks(text, p);
                while (q >= 0 && ExpressionEndScan::isIdentifierChar(text.charAt(q))) {
                    q = backOverBlanks(text, ExpressionEndScan::identifierStart(text, q + 1));
                    if (q < 0 || text.charAt(q) != '.')
                        break;
                    q = backOverBlanks(text, q);
                }
                if (q < 2 || text.textRange(q - 2, q + 1) != "new" ||
                    (q > 2 && ExpressionEndScan::isIdentifierChar(text.charAt(q - 3))))
                    return -1;
                return p;
            }
        } else if (!ExpressionEndScan::isIdentifierChar(c) && !isBlank(c) && c != '.' && c != ',' &&
                   c != '?' && c != '[' && c != ']') {
            return -1;
        }
    }
    return -1;
}

// Whether the "(" at `open`, which no call owns, opens a parenthesised expression: not the condition
// of a statement (if (x).), which no value follows.
bool opensExpression(const TextModel& text, int open) {
    const int before = backOverBlanks(text, open);
    if (before < 0 || !ExpressionEndScan::isIdentifierChar(text.charAt(before)))
        return true;
    const std::string word = text.textRange(ExpressionEndScan::identifierStart(text, before + 1), before + 1);
    for (std::string_view keyword : kValueWords) {
        if (word == keyword)
            return true;
    }
    return false;
}

} // namespace

bool ExpressionEndScan::isIdentifierChar(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$' || byte >= 0x80;
}

int ExpressionEndScan::identifierStart(const TextModel& text, int end) {
    int start = end;
    while (start > 0 && isIdentifierChar(text.charAt(start - 1)))
        --start;
    return start;
}

bool ExpressionEndScan::namesTypeBeforeClassLiteral(const TextModel& text, int position) {
    static constexpr std::array<std::string_view, 9> kPrimitives = {
        "boolean", "byte", "char", "short", "int", "long", "float", "double", "void"};
    int end = position;
    while (end < text.length() && isIdentifierChar(text.charAt(end)))
        ++end;
    const std::string word = text.textRange(position, end);
    if (std::find(kPrimitives.begin(), kPrimitives.end(), word) != kPrimitives.end())
        return true;
    // A name and empty brackets before the "." (String[].) write an array type.
    const auto blanks = [&](int p) {
        while (p < text.length() && (text.charAt(p) == ' ' || text.charAt(p) == '\t'))
            ++p;
        return p;
    };
    for (int p = blanks(end); p < text.length() && text.charAt(p) == '[';) {
        p = blanks(p + 1);
        if (p >= text.length() || text.charAt(p) != ']')
            return false;
        p = blanks(p + 1);
        if (p < text.length() && text.charAt(p) == '.')
            return true;
    }
    return false;
}

bool ExpressionEndScan::findCallName(const TextModel& text, int openParen, int* namePosition) {
    if (text.charAt(openParen) == ')') {
        const BracketScanner scanner(text, BracketScanner::cFamilyFilter());
        openParen = scanner.braceMatch(openParen);
    }
    if (openParen < 0 || text.charAt(openParen) != '(')
        return false;
    int last = backOverBlanks(text, openParen);
    if (last >= 0 && text.charAt(last) == '>') {
        const int open = typeArgumentsStart(text, last);
        if (open < 0)
            return false;
        last = backOverBlanks(text, open);
    }
    if (last < 0 || !isIdentifierChar(text.charAt(last)))
        return false;
    const int start = identifierStart(text, last + 1);
    const char first = text.charAt(start);
    if (first >= '0' && first <= '9')
        return false;
    const std::string word = text.textRange(start, last + 1);
    for (std::string_view statement : kStatementWords) {
        if (word == statement)
            return false;
    }
    if (namePosition != nullptr)
        *namePosition = start;
    return true;
}

ExpressionEndScan::Result ExpressionEndScan::findExpressionEnd(const TextModel& text, int caret,
                                                               bool enabled) {
    Result result;
    if (!enabled || caret < 1 || caret > text.length())
        return result;
    // Over a name prefix typed after the "." to the "." itself.
    int p = backOverBlanks(text, identifierStart(text, caret));
    if (p < 0 || text.charAt(p) != '.')
        return result;
    const BracketScanner scanner(text, BracketScanner::cFamilyFilter());
    p = backOverBlanks(text, p);
    for (int steps = 0; p >= 0 && steps < kMaxSteps; ++steps) {
        const char c = text.charAt(p);
        if (c == ']') {
            const int open = scanner.braceMatch(p);
            if (open < 0)
                return Result();
            ++result.stepCount;
            p = backOverBlanks(text, open);
            continue;
        }
        if (c == ')') {
            int name = -1;
            // Only the last call counts: index steps after a call apply to its result.
            if (!result.endsWithCall && findCallName(text, p, &name)) {
                result.endsWithCall = true;
                result.position = name;
                return result;
            }
            // A parenthesised expression (a cast): its node is the one that ends at the ")".
            int open = scanner.braceMatch(p);
            if (open < 0 || !opensExpression(text, open))
                return Result();
            // Parentheses around parentheses ((((T) o))): the node's range holds the innermost pair.
            for (int inner = afterBlanks(text, open + 1);
                 inner < p && text.charAt(inner) == '(' &&
                 scanner.braceMatch(inner) == backOverBlanks(text, p);
                 inner = afterBlanks(text, open + 1)) {
                open = inner;
                p = scanner.braceMatch(inner);
            }
            result.position = p;
            result.parenthesised = true;
            return result;
        }
        if (c == '"') {
            // A string literal: its opening quote.
            int open = p - 1;
            while (open >= 0 && !(text.charAt(open) == '"' && (open == 0 || text.charAt(open - 1) != '\\')))
                --open;
            if (open < 0)
                return Result();
            result.position = open;
            return result;
        }
        if (!isIdentifierChar(c))
            return Result();
        result.position = identifierStart(text, p + 1);
        // A number's "." is its decimal point.
        const char first = text.charAt(result.position);
        if (first >= '0' && first <= '9')
            return Result();
        return result;
    }
    return Result();
}

} // namespace talvor
