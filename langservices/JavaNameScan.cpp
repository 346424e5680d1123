#include "langservices/JavaNameScan.h"

#include <array>

namespace talvor {

namespace {

// Bytes of UTF-8 sequences count as identifier characters: Java letters beyond ASCII.
bool startsIdentifier(char c) {
    // Where char is signed, a byte such as 0xC3 is negative and would fail the comparison with
    // 0x80, hence the cast.
    const auto u = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$' || u >= 0x80;
}

bool partOfIdentifier(char c) {
    return startsIdentifier(c) || (c >= '0' && c <= '9');
}

// Returns `at` itself when no identifier character stands there. It accepts a leading digit, so
// callers that need a real name test startsIdentifier first.
std::size_t identifierEnd(std::string_view text, std::size_t at) {
    while (at < text.size() && partOfIdentifier(text[at]))
        ++at;
    return at;
}

// The end of a string or character literal opened at `at` by `quote`; a text block ("""...""")
// runs to its closing three quotes.
std::size_t literalEnd(std::string_view text, std::size_t at, char quote) {
    if (quote == '"' && text.substr(at, 3) == "\"\"\"") {
        const std::size_t close = text.find("\"\"\"", at + 3);
        return close == std::string_view::npos ? text.size() : close + 3;
    }
    // A backslash takes the next character with it, so an escaped quote does not close the
    // literal. A line end does close it, which limits a missing quote to its own line.
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == quote || text[i] == '\n')
            return i + 1;
    }
    return text.size();
}

} // namespace

JavaNameScan::JavaNameScan(std::string_view text) {
    // Inside a package or import statement its names are no use of a name: skipped to its ";".
    bool inHeaderStatement = false;
    // Whether the last identifier seen began a statement: only then do "package" and "import" open one.
    bool statementStart = true;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            const std::size_t end = text.find('\n', i);
            i = end == std::string_view::npos ? text.size() : end + 1;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const std::size_t close = text.find("*/", i + 2);
            const std::size_t end = close == std::string_view::npos ? text.size() : close + 2;
            if (i + 2 < text.size() && text[i + 2] == '*')
                scanDocComment(text.substr(i, end - i));
            i = end;
        } else if (c == '"' || c == '\'') {
            i = literalEnd(text, i, c);
            statementStart = false;
        } else if (startsIdentifier(c)) {
            const std::size_t end = identifierEnd(text, i);
            const std::string_view word = text.substr(i, end - i);
            if (statementStart && (word == "package" || word == "import"))
                inHeaderStatement = true;
            else if (!inHeaderStatement)
                codeNames_.emplace(word);
            statementStart = false;
            i = end;
        } else {
            // Braces end a header statement too, so an import without its semicolon hides names
            // only up to the next brace or semicolon.
            if (c == ';' || c == '{' || c == '}') {
                inHeaderStatement = false;
                statementStart = true;
            } else if (c >= '0' && c <= '9') {
                // A number's letters (0x1F, 10L, 1e5) are no names.
                while (i + 1 < text.size() && (partOfIdentifier(text[i + 1]) || text[i + 1] == '.'))
                    ++i;
                statementStart = false;
            } else if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
                // Blanks and line ends leave the flag as it was, as comments do, so an indented
                // import after a comment is still recognised.
                statementStart = false;
            }
            // A number's loop stops on its last character: for `10L;` it moves from 0 to 2, and
            // this step goes on to 3.
            ++i;
        }
    }
}

void JavaNameScan::scanDocComment(std::string_view comment) {
    static constexpr std::array<std::string_view, 6> kTags = {"@link", "@linkplain", "@value",
                                                              "@see",  "@throws",    "@exception"};
    for (std::size_t at = comment.find('@'); at != std::string_view::npos; at = comment.find('@', at + 1)) {
        // The whole word is read before comparing, so `@linkplain` is not taken for `@link`.
        const std::size_t tagEnd = identifierEnd(comment, at + 1);
        const std::string_view tag = comment.substr(at, tagEnd - at);
        bool known = false;
        for (const std::string_view wanted : kTags)
            known = known || tag == wanted;
        if (!known)
            continue;
        std::size_t start = tagEnd;
        while (start < comment.size() && (comment[start] == ' ' || comment[start] == '\t'))
            ++start;
        // The name ends at the first dot or `#`: `Map.Entry#getKey()` gives Map. A reference
        // starting with `#` adds nothing here, but its parameter types are still read below.
        if (start < comment.size() && startsIdentifier(comment[start]))
            docNames_.emplace(comment.substr(start, identifierEnd(comment, start) - start));
        // "Assert#assertThrows(Class, ThrowingRunnable)": the parameter types are references too.
        std::size_t end = start;
        while (end < comment.size() && comment[end] != '(' && comment[end] != '}' && comment[end] != ' ' &&
               comment[end] != '\t' && comment[end] != '\n')
            ++end;
        if (end >= comment.size() || comment[end] != '(')
            continue;
        const std::size_t close = comment.find(')', end);
        // Without a closing parenthesis `close` is npos, and the size check alone ends the loop.
        // Each part of a dotted type is added: `java.util.Date` gives java, util and Date.
        for (std::size_t i = end + 1; i < close && i < comment.size();) {
            if (startsIdentifier(comment[i])) {
                const std::size_t wordEnd = identifierEnd(comment, i);
                docNames_.emplace(comment.substr(i, wordEnd - i));
                i = wordEnd;
            } else {
                ++i;
            }
        }
    }
}

bool JavaNameScan::mentions(std::string_view name) const {
    return codeNames_.find(name) != codeNames_.end() || docNames_.find(name) != docNames_.end();
}

} // namespace talvor
