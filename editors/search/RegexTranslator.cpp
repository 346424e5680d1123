/*
 * Rewrites a pattern item by item in a single pass, so that PCRE2 gives each item the dialect's
 * meaning. translate carries three things along: whether the last item may take a closure, how
 * many groups were opened and closed, and a RequiredRun that gathers literal bytes. Literal
 * characters go through appendLiteral, which keeps PCRE2 from reading them as syntax. A broken
 * rule ends the pass with an error and its offset, and the required run is handed out only after
 * the whole pattern has passed.
 */
#include "editors/search/RegexTranslator.h"

#include <algorithm>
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
    // Control characters become codes, so a line feed is written "\x{0a}". ASCII punctuation gets
    // a backslash, while letters and digits stay bare because a backslash would give many of them
    // a meaning. Bytes from 0x80 up pass unchanged, which keeps UTF-8 sequences whole.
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
    // `i` already stands behind the "x". Without two hex digits there, the "x" is taken literally
    // and what follows is read as ordinary pattern text.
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

// The longest run of literal characters outside groups: every match holds it, byte for byte, when
// the case must match.
class RequiredRun {
public:
    void add(char c) {
        // Continuation bytes do not move lastStart_, so dropLast removes a whole UTF-8 character
        // and not just its last byte.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            lastStart_ = run_.size();
        run_ += c;
    }
    // A closure that allows none of the last character: it leaves the run.
    void dropLast() {
        // For "abc*" the run "abc" shrinks to "ab". After an item that is not a literal the run is
        // already empty, and nothing is dropped.
        run_.resize(std::min(lastStart_, run_.size()));
        cut();
    }
    void cut() {
        // Of two runs of equal length the first stays: "ab.cd" gives "ab".
        if (run_.size() > best_.size())
            best_ = run_;
        run_.clear();
        lastStart_ = 0;
    }
    std::string result() {
        cut();
        return best_;
    }

private:
    std::string run_;
    std::string best_;
    std::size_t lastStart_ = 0;
};

// Whether a match might take a line end: the pattern names one (raw, escaped or as a code).
bool mayTakeLineEnd(std::string_view pattern) {
    if (pattern.find_first_of("\r\n") != std::string_view::npos)
        return true;
    // Looks at every backslash without pairing them, so an escaped backslash before an "n" also
    // answers true. Such a false yes costs no matches; it merely gives up the required run.
    for (std::size_t i = 0; i + 1 < pattern.size(); ++i) {
        if (pattern[i] != '\\')
            continue;
        const char e = pattern[i + 1];
        if (e == 'n' || e == 'r')
            return true;
        if (e == 'x' && i + 3 < pattern.size() && pattern[i + 2] == '0' &&
            (pattern[i + 3] == 'a' || pattern[i + 3] == 'A' || pattern[i + 3] == 'd' ||
             pattern[i + 3] == 'D'))
            return true;
    }
    return false;
}

} // namespace

std::string RegexTranslator::literal(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (char c : text)
        appendLiteral(out, c);
    return out;
}

std::optional<std::string> RegexTranslator::translate(std::string_view pattern, Error* error,
                                                      std::string* required) {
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
    RequiredRun run;
    std::size_t i = 0;
    const std::size_t n = pattern.size();
    while (i < n) {
        const char c = pattern[i];
        // Kept because `i` moves on while the item is read, and errors point at the item's start.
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
            // Both flags are cleared, so "a*?" is lazy and a further closure fails. "a**" and
            // "a*+" fail as well, which keeps PCRE2's possessive "*+" from arising.
            if (c == '?' && lastWasClosure) {
                out += '?';
                ++i;
                lastWasClosure = false;
                repeatable = false;
                continue;
            }
            if (!repeatable)
                return fail("nothing to repeat before '" + std::string(1, c) + "'", at);
            // With "+" the character occurs at least once and stays in the run, but the run ends
            // there: "abc+d" also matches "abccd", which does not contain "abcd".
            if (c == '+')
                run.cut();
            else
                run.dropLast();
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
                // A "]" right after "[" or "[^" is a member of the set, so "[]a]" holds "]" and
                // "a".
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
                // A dash with a member after it stays bare and can form a range as in "[a-z]"; one
                // just before the closing "]" is escaped below.
                if (s == '-' && !first && i + 1 < n && pattern[i + 1] != ']') {
                    out += '-';
                    ++i;
                    continue;
                }
                // Escaping "[" and ":" keeps PCRE2 from reading "[:alpha:]" inside a set as a
                // POSIX class.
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
                // The wrapper ends the number, so "\10" becomes "(?:\1)0": group 1 followed by a
                // zero.
                out += "(?:\\";
                out += e;
                out += ')';
            } else if (e == '<') {
                // "\b" alone holds at both edges of a word; the lookahead leaves the start, and
                // the lookbehind of "\>" leaves the end.
                out += "\\b(?=\\w)";
                canRepeat = false;
            } else if (e == '>') {
                out += "\\b(?<=\\w)";
                canRepeat = false;
            } else if (e == 'd' || e == 'w' || e == 'S') {
                out += {'\\', e};
            } else if (e == 'D' || e == 'W') {
                // "\D" becomes "[^\d\r\n]", since PCRE2's own "\D" and "\W" would take line ends.
                out += "[^\\";
                out += static_cast<char>(std::tolower(static_cast<unsigned char>(e)));
                out += "\\r\\n]";
            } else if (e == 's') {
                // A double negation: whatever is neither a non-space nor a line end, which is
                // white space without CR and LF.
                out += "[^\\S\\r\\n]";
            } else {
                // Escaped punctuation joins the run, so "a\.b" requires "a.b"; hex and control
                // escapes end it.
                const bool literal = e != 'x' && controlEscape(e) == 0;
                appendPlainEscape(out, pattern, e, i);
                if (literal && openGroups == closedGroups) {
                    run.add(e);
                    repeatable = canRepeat;
                    lastWasClosure = closure;
                    continue;
                }
            }
        } else {
            appendLiteral(out, c);
            ++i;
            // Literals inside an open group stay out of the run, because a closure after the group
            // may allow none of it: "\(ab\)*c" requires just "c".
            if (openGroups == closedGroups) {
                run.add(c);
                repeatable = canRepeat;
                lastWasClosure = closure;
                continue;
            }
        }
        // Any other item can match varying text, or none, and so separates the literals around it.
        // A closure has already ended the run itself.
        if (!closure)
            run.cut();
        repeatable = canRepeat;
        lastWasClosure = closure;
    }
    if (closedGroups != openGroups)
        return fail("unmatched '\\('", n);
    // A pattern that may take a line end gives an empty run, which tells the caller that there is
    // nothing to look for beforehand.
    if (required != nullptr)
        *required = mayTakeLineEnd(pattern) ? std::string() : run.result();
    return out;
}

} // namespace talvor
