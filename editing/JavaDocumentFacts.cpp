/*
 * Reads the text in one forward pass, without building a syntax tree. The main loop looks at the
 * character at the index and lets the branch for the token it opens (comment, literal, number or
 * word) move the index past that token, so words inside comments and literals are never taken for
 * code. Line ends met by the main loop and inside block comments go through one shared lambda,
 * which keeps the line count and the current line's start in step.
 */
#include "editing/JavaDocumentFacts.h"

#include "editing/LongLines.h"
#include "editing/WordList.h"

#include <algorithm>
#include <cstring>

namespace talvor {

namespace {

// Character classes by table: the scan runs over every byte of the document.
enum : unsigned char { kWordStart = 1, kWordChar = 2, kDigit = 4, kDollar = 8 };

// Bytes from 0x80 up count as letters, so a name in UTF-8 stays one word. "$" has a bit of its own
// because the caller decides whether it belongs to words.
struct CharClasses {
    unsigned char of[256] = {};
    CharClasses() {
        for (int c = 0; c < 256; ++c) {
            const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
            const bool digit = c >= '0' && c <= '9';
            of[c] = static_cast<unsigned char>((alpha ? kWordStart | kWordChar : 0) |
                                               (digit ? kWordChar | kDigit : 0) | (c == '$' ? kDollar : 0));
        }
    }
};

const CharClasses kClasses;

bool isWordStart(unsigned char c, bool dollars) {
    return (kClasses.of[c] & (kWordStart | (dollars ? kDollar : 0))) != 0;
}

bool isWordChar(unsigned char c, bool dollars) {
    return (kClasses.of[c] & (kWordChar | (dollars ? kDollar : 0))) != 0;
}

bool isDigit(unsigned char c) {
    return (kClasses.of[c] & kDigit) != 0;
}

bool isLineEnd(char c) {
    return c == '\n' || c == '\r';
}

// Whether the line starting at `i` is a long line (LongLines.h), which the styler shows plain.
bool longLineAt(std::string_view text, std::size_t i) {
    // Bounds the search however long the line is. A line of exactly kLongLineBytes bytes has its
    // line end in the last byte searched, so it is not long.
    const std::size_t limit = std::min(text.size() - i, static_cast<std::size_t>(kLongLineBytes) + 1);
    return limit > static_cast<std::size_t>(kLongLineBytes) &&
           std::memchr(text.data() + i, '\n', limit) == nullptr &&
           std::memchr(text.data() + i, '\r', limit) == nullptr;
}

} // namespace

JavaDocumentFacts JavaDocumentFacts::scan(std::string_view text, const WordList& keywords,
                                          bool allowDollars) {
    JavaDocumentFacts facts;
    const bool importCounts = keywords.contains("import");
    const std::size_t n = text.size();
    int line = 0;
    bool previousWasClass = false;
    auto at = [&](std::size_t i) { return i < n ? text[i] : '\0'; };
    // Steps over one line end at i (CR LF counts once), counting the line.
    std::size_t lineStart = 0;
    // Leaves `i` on the last byte of the line end; the caller's own step moves past it.
    auto newLine = [&](std::size_t& i) {
        if (text[i] == '\r' && at(i + 1) == '\n')
            ++i;
        ++line;
        lineStart = i + 1;
    };
    std::size_t i = 0;
    while (i < n) {
        // A long line is shown plain and tells nothing: it is stepped over whole.
        if (i == lineStart && longLineAt(text, i)) {
            while (i < n && !isLineEnd(text[i]))
                ++i;
            lineStart = n + 1;
            continue;
        }
        const char c = text[i];
        const auto u = static_cast<unsigned char>(c);
        if (isLineEnd(c)) {
            newLine(i);
            ++i;
        } else if (c == '/' && at(i + 1) == '*') {
            for (i += 2; i < n && !(text[i] == '*' && at(i + 1) == '/'); ++i)
                if (isLineEnd(text[i]))
                    newLine(i);
            i += 2;
        } else if (c == '/' && at(i + 1) == '/') {
            while (i < n && !isLineEnd(text[i]))
                ++i;
        } else if (c == '"' || c == '\'') {
            // An unclosed literal stops at the line end, so it cannot swallow the next line.
            for (++i; i < n && text[i] != c && !isLineEnd(text[i]); ++i)
                if (text[i] == '\\' && (at(i + 1) == '"' || at(i + 1) == '\'' || at(i + 1) == '\\'))
                    ++i;
            if (i < n && text[i] == c)
                ++i;
        } else if (isDigit(u)) {
            // Takes 0x1F or 1.5f whole, so that its letters do not start a word.
            while (i < n && (isWordChar(static_cast<unsigned char>(text[i]), allowDollars) || text[i] == '.'))
                ++i;
        } else if (isWordStart(u, allowDollars) || c == '@') {
            // The "@" stays in the word, so "@import" does not match "import".
            const std::size_t start = i++;
            while (i < n && isWordChar(static_cast<unsigned char>(text[i]), allowDollars))
                ++i;
            const std::string_view word = text.substr(start, i - start);
            if (previousWasClass)
                facts.classNames.emplace_back(word);
            previousWasClass = word == "class";
            if (importCounts && word == "import") {
                if (facts.firstImportLine < 0)
                    facts.firstImportLine = line;
                facts.lastImportLine = line;
            }
        } else {
            ++i;
        }
    }
    // JavaDocumentStyler compares two scans with == and set_symmetric_difference, which need
    // sorted names.
    std::sort(facts.classNames.begin(), facts.classNames.end());
    facts.classNames.erase(std::unique(facts.classNames.begin(), facts.classNames.end()),
                           facts.classNames.end());
    return facts;
}

} // namespace talvor
