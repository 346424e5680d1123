#include "editors/search/RegexTranslator.h"

#include <cctype>

namespace talvor {

namespace {

bool isHexDigit(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// The control character an escape letter stands for; 0 for none.
char controlEscape(char c) {
    switch (c) {
    case 'a':
        return '\a';
    case 'b':
        return '\b';
    case 'f':
        return '\f';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    case 'v':
        return '\v';
    default:
        return 0;
    }
}

// One character written so that PCRE2 takes it literally, inside or outside a set.
void appendLiteral(std::string& out, char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) {
        static const char* digits = "0123456789abcdef";
        out += "\\x{";
        out += digits[u >> 4];
        out += digits[u & 15];
        out += '}';
    } else if (u < 0x80 && std::isalnum(u) == 0 && c != ' ')
        out += {'\\', c};
    else
        out += c;
}

// The escapes sets and the rest share: "\xHH" (i at its digits, moved past them), the control
// escapes, and any other character taken literally.
void appendPlainEscape(std::string& out, std::string_view pattern, char e, std::size_t& i) {
    if (e == 'x' && i + 1 < pattern.size() && isHexDigit(pattern[i]) && isHexDigit(pattern[i + 1])) {
        out += "\\x{";
        out += pattern.substr(i, 2);
        out += '}';
        i += 2;
    } else if (char control = controlEscape(e); control != 0) {
        appendLiteral(out, control);
    } else {
        appendLiteral(out, e);
    }
}

} // namespace

std::string RegexTranslator::literal(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (char c : text)
        appendLiteral(out, c);
    return out;
}

std::optional<std::string> RegexTranslator::translate(std::string_view pattern, Error* error) {
    const auto fail = [error](std::string message, std::size_t offset) -> std::optional<std::string> {
        if (error != nullptr)
            *error = {std::move(message), offset};
        return std::nullopt;
    };
    std::string out;
    int openGroups = 0;
    int closedGroups = 0;
    // Whether the last item can take a closure (a closure after a closure makes it lazy once).
    bool repeatable = false;
    bool lastWasClosure = false;
    std::size_t i = 0;
    const std::size_t n = pattern.size();
    while (i < n) {
        const char c = pattern[i];
        const std::size_t at = i;
        bool closure = false;
        bool canRepeat = true;
        if (c == '^' && i == 0) {
            out += '^';
            canRepeat = false;
            ++i;
        } else if (c == '$' && i + 1 == n) {
            out += '$';
            canRepeat = false;
            ++i;
        } else if (c == '.') {
            out += '.';
            ++i;
        } else if (c == '*' || c == '+' || c == '?') {
            if (c == '?' && lastWasClosure) {
                out += '?';
                ++i;
                lastWasClosure = false;
                repeatable = false;
                continue;
            }
            if (!repeatable)
                return fail("nothing to repeat before '" + std::string(1, c) + "'", at);
            out += c;
            closure = true;
            canRepeat = false;
            ++i;
        } else if (c == '[') {
            ++i;
            bool negated = false;
            if (i < n && pattern[i] == '^') {
                negated = true;
                ++i;
            }
            out += negated ? "[^" : "[";
            bool first = true;
            bool closed = false;
            while (i < n) {
                const char s = pattern[i];
                if (s == ']' && !first) {
                    closed = true;
                    ++i;
                    break;
                }
                first = false;
                if (s == '\\' && i + 1 < n) {
                    const char e = pattern[i + 1];
                    i += 2;
                    if (e == 'd' || e == 'D' || e == 'w' || e == 'W' || e == 's' || e == 'S')
                        out += {'\\', e};
                    else
                        appendPlainEscape(out, pattern, e, i);
                    continue;
                }
                if (s == '-' && !first && i + 1 < n && pattern[i + 1] != ']') {
                    out += '-';
                    ++i;
                    continue;
                }
                appendLiteral(out, s);
                ++i;
            }
            if (!closed)
                return fail("missing ']'", at);
            // A set never takes a line end unless it names one.
            if (negated)
                out += "\\r\\n";
            out += ']';
        } else if (c == '\\') {
            if (i + 1 >= n)
                return fail("'\\' at the end of the pattern", at);
            const char e = pattern[i + 1];
            i += 2;
            if (e == '(') {
                out += '(';
                ++openGroups;
                canRepeat = false;
            } else if (e == ')') {
                if (closedGroups >= openGroups)
                    return fail("unmatched '\\)'", at);
                ++closedGroups;
                out += ')';
            } else if (e >= '1' && e <= '9') {
                if (e - '0' > closedGroups)
                    return fail("reference to a group not yet closed", at);
                out += "(?:\\";
                out += e;
                out += ')';
            } else if (e == '<') {
                out += "\\b(?=\\w)";
                canRepeat = false;
            } else if (e == '>') {
                out += "\\b(?<=\\w)";
                canRepeat = false;
            } else if (e == 'd' || e == 'w' || e == 'S') {
                out += {'\\', e};
            } else if (e == 'D' || e == 'W') {
                out += "[^\\";
                out += static_cast<char>(std::tolower(static_cast<unsigned char>(e)));
                out += "\\r\\n]";
            } else if (e == 's') {
                out += "[^\\S\\r\\n]";
            } else {
                appendPlainEscape(out, pattern, e, i);
            }
        } else {
            appendLiteral(out, c);
            ++i;
        }
        repeatable = canRepeat;
        lastWasClosure = closure;
    }
    if (closedGroups != openGroups)
        return fail("unmatched '\\('", n);
    return out;
}

} // namespace talvor
