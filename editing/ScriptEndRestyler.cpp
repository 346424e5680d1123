/*
 * Finds script end tags that follow text styled as a line comment and colours the script on from
 * there. restyle searches the text for such tags and hands each to colourScript, which scans token
 * by token, collects one style byte per text byte and stops at an end tag outside comments and
 * strings, or at the limit. The search then resumes from that stop. The styles are written in one
 * piece, and only when they differ from what the model holds.
 */
#include "editing/ScriptEndRestyler.h"

#include "editing/TextModel.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

namespace talvor {

namespace {

bool startsEndTag(std::string_view text, std::size_t at) {
    constexpr std::string_view tag = "</script";
    // `at` must not exceed the text size, or the unsigned subtraction wraps.
    if (text.size() - at < tag.size())
        return false;
    for (std::size_t i = 0; i < tag.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != tag[i])
            return false;
    return true;
}

bool isWordStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$';
}

bool isWordPart(char c) {
    return isWordStart(c) || std::isdigit(static_cast<unsigned char>(c)) != 0;
}

} // namespace

ScriptEndRestyler::ScriptEndRestyler(const Styles& styles, WordList words)
    : styles_(styles), words_(std::move(words)) {}

ScriptEndRestyler::Styles ScriptEndRestyler::stockStylesAround(int wordStyle) {
    const int w = wordStyle;
    // Fills the fields in their declared order, so the two must stay in step: a word style of 46
    // gives start 40 and regex 52.
    return {w - 6, w - 5, w - 4, w - 3, w - 2, w - 1, w, w + 1, w + 2, w + 3, w + 4, w + 5, w + 6};
}

int ScriptEndRestyler::restyle(TextModel& text, int end) const {
    const std::string_view all = text.characters();
    end = std::min(end, text.length());
    int mended = 0;
    for (std::size_t at = all.find("</"); at != std::string_view::npos && static_cast<int>(at) < end;
         at = all.find("</", at + 1)) {
        const int p = static_cast<int>(at);
        // A false end: the end tag stands in a line comment of the script, which the lexer left there.
        if (p == 0 || !startsEndTag(all, at) || text.styleAt(p - 1) != styles_.commentLine)
            continue;
        const int lineStart = text.lineStart(text.lineFromPosition(p));
        const std::size_t slashes = all.rfind("//", at);
        if (slashes == std::string_view::npos || static_cast<int>(slashes) < lineStart)
            continue;
        bool changed = false;
        const int trueEnd = colourScript(text, p, end, changed);
        if (changed)
            ++mended;
        // Resumes after the point where colouring stopped, so the recoloured part is not searched
        // again.
        at = static_cast<std::size_t>(std::max(trueEnd, p));
    }
    return mended;
}

int ScriptEndRestyler::colourScript(TextModel& text, int from, int end, bool& changed) const {
    const std::string_view all = text.characters();
    std::string styles;
    const auto paint = [&](int count, int style) {
        styles.append(static_cast<std::size_t>(count), static_cast<char>(style));
    };
    int p = from;
    // The rest of the comment's line.
    int lineEnd = text.lineEnd(text.lineFromPosition(p));
    paint(lineEnd - p, styles_.commentLine);
    p = lineEnd;
    // At each turn `styles` holds p - from bytes, so a branch must paint exactly as many bytes as
    // it advances.
    while (p < end) {
        const char c = all[static_cast<std::size_t>(p)];
        const auto upTo = [&](std::size_t found) {
            return found == std::string_view::npos ? end : std::min(end, static_cast<int>(found));
        };
        if (c == '\r' || c == '\n' || c == ' ' || c == '\t') {
            paint(1, styles_.plain);
            ++p;
        } else if (startsEndTag(all, static_cast<std::size_t>(p))) {
            // Reached only between tokens: the branches for comments and strings step over a tag
            // inside them.
            break;
        } else if (all.compare(static_cast<std::size_t>(p), 2, "//") == 0) {
            const int stop = std::min(end, text.lineEnd(text.lineFromPosition(p)));
            paint(stop - p, styles_.commentLine);
            p = stop;
        } else if (all.compare(static_cast<std::size_t>(p), 2, "/*") == 0) {
            const std::size_t close = all.find("*/", static_cast<std::size_t>(p) + 2);
            const int stop = close == std::string_view::npos ? end : upTo(close + 2);
            paint(stop - p, styles_.comment);
            p = stop;
        } else if (c == '"' || c == '\'') {
            int q = p + 1;
            const int stop = std::min(end, text.lineEnd(text.lineFromPosition(p)));
            // A backslash skips the byte after it, so an escaped quote does not close the string.
            // At the line's end that step can pass `stop`, which counts as unclosed and is cut
            // back below.
            while (q < stop && all[static_cast<std::size_t>(q)] != c)
                q += all[static_cast<std::size_t>(q)] == '\\' ? 2 : 1;
            const bool closed = q < stop;
            q = std::min(closed ? q + 1 : q, stop);
            paint(q - p,
                  closed ? (c == '"' ? styles_.doubleString : styles_.singleString) : styles_.stringEol);
            p = q;
        } else if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
            int q = p;
            // Takes 0x1F or 1.5e3 as one number; 1e+5 splits at the plus sign.
            while (q < end &&
                   (isWordPart(all[static_cast<std::size_t>(q)]) || all[static_cast<std::size_t>(q)] == '.'))
                ++q;
            paint(q - p, styles_.number);
            p = q;
        } else if (isWordStart(c)) {
            int q = p;
            while (q < end && isWordPart(all[static_cast<std::size_t>(q)]))
                ++q;
            const std::string_view word =
                all.substr(static_cast<std::size_t>(p), static_cast<std::size_t>(q - p));
            paint(q - p, words_.contains(word) ? styles_.keyword : styles_.word);
            p = q;
        } else {
            paint(1, styles_.symbols);
            ++p;
        }
    }
    // Only what differs is written: the lexer's own passes and this one meet again at every paint.
    changed = false;
    // The cast matters where char is signed: style 200 would otherwise compare as -56.
    for (std::size_t i = 0; i < styles.size() && !changed; ++i)
        changed = text.styleAt(from + static_cast<int>(i)) != static_cast<unsigned char>(styles[i]);
    if (changed)
        text.setStyles(from, styles);
    return p;
}

} // namespace talvor
