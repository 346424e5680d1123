/*
 * Re-indents a range of lines from the styles and braces already in the text model, and repairs a
 * string literal that a line break has just split. autoIndentLines walks the range from top to
 * bottom with one running indentation, and writes each line before it looks at the next, so a
 * brace match further down sees the new layout. The star and string edits come after the loop, for
 * a single line that holds the caret, and use the style that the loop read at the end of the line
 * above. Styles are read here but not refreshed.
 */
#include "editors/assist/BraceAutoIndenter.h"

#include "editing/BracketScanner.h"
#include "editing/FoldKind.h"

#include <algorithm>
#include <string>

namespace talvor {

namespace {

// How far back the brace and string searches look on the previous line.
constexpr int kLookBack = 50;

} // namespace

BraceAutoIndenter::StyleProfile BraceAutoIndenter::javaProfile() {
    // The mask 31 keeps the low five bits, so a stored style of 42 compares as 10, the operator
    // style.
    return StyleProfile{31, {1, 3, 17, 18}, 10, 12, 6};
}

BraceAutoIndenter::StyleProfile BraceAutoIndenter::markupProfile() {
    return StyleProfile{0xFF, {57, 58, 59}, 65, 66, 63};
}

// The unit is at least 1, so an opening brace always deepens the indentation. It is fixed here,
// while setLineIndentation reads the tab width afresh on each call. The text and the folds are not
// owned and must outlive this object.
BraceAutoIndenter::BraceAutoIndenter(TextModel& text, StyleProfile profile, int indentUnit, bool useTabs,
                                     const FoldData* folds)
    : text_(text), profile_(std::move(profile)),
      unit_(indentUnit > 0 ? indentUnit : std::max(1, text.tabWidth())), useTabs_(useTabs), folds_(folds) {}

int BraceAutoIndenter::styleAt(int position) const {
    return text_.styleAt(position) & profile_.styleMask;
}

bool BraceAutoIndenter::isCommentStyle(int style) const {
    return std::find(profile_.commentStyles.begin(), profile_.commentStyles.end(), style) !=
           profile_.commentStyles.end();
}

// On a line of blanks only this is the line's end, which autoIndentLines uses to recognise an
// empty line.
int BraceAutoIndenter::indentPosition(int line) const {
    int p = text_.lineStart(line);
    const int end = text_.lineEnd(line);
    while (p < end && (text_.charAt(p) == ' ' || text_.charAt(p) == '\t'))
        ++p;
    return p;
}

int BraceAutoIndenter::lineIndentation(int line) const {
    return text_.column(indentPosition(line));
}

void BraceAutoIndenter::setLineIndentation(int line, int indentation) {
    indentation = std::max(0, indentation);
    const int start = text_.lineStart(line);
    const int end = indentPosition(line);
    const int tab = std::max(1, text_.tabWidth());
    std::string blanks;
    if (useTabs_)
        blanks.assign(static_cast<std::size_t>(indentation / tab), '\t');
    // With tabs of width 4, an indentation of 10 becomes two tabs and two spaces; without tabs it
    // becomes ten spaces.
    blanks.append(static_cast<std::size_t>(useTabs_ ? indentation % tab : indentation), ' ');
    // The characters are compared, not the width, so a different mix of tabs and spaces of the
    // same width is still rewritten. Identical blanks leave no undo step.
    if (text_.textRange(start, end) == blanks)
        return;
    text_.beginUndoGroup();
    text_.deleteRange(start, end - start);
    text_.insertText(start, blanks);
    text_.endUndoGroup();
}

bool BraceAutoIndenter::opensString(int endStyle, int lineEnd) const {
    // A string cut after a backslash is styled as going on over the line end (as C continues it);
    // Java has no such continuation: it is as open as any other.
    if (endStyle == profile_.unterminatedStringStyle)
        return true;
    if (profile_.stringStyle == 0 || endStyle != profile_.stringStyle)
        return false;
    // An odd run of backslashes leaves the last one escaping the line break; an even run is made
    // of escaped backslashes, and the string is not continued.
    int backslashes = 0;
    while (lineEnd - backslashes > 0 && text_.charAt(lineEnd - backslashes - 1) == '\\')
        ++backslashes;
    return backslashes % 2 == 1;
}

// Goes by characters alone, so it does not depend on the styles of text that was only just
// inserted. The character after a backslash is skipped, which keeps an escaped quote from ending
// the string.
int BraceAutoIndenter::closingQuote(int contentStart) const {
    const int end = text_.lineEnd(text_.lineFromPosition(contentStart));
    for (int p = contentStart; p < end; ++p) {
        if (text_.charAt(p) == '\\')
            ++p;
        else if (text_.charAt(p) == '"')
            return p;
    }
    return -1;
}

int BraceAutoIndenter::cutEscapeStart(int contentStart, int end) const {
    const auto isOctal = [](char c) { return c >= '0' && c <= '7'; };
    const auto isHex = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    };
    // The walk goes forward from the start of the content, because only the backslashes before it
    // tell whether a backslash opens an escape or is itself escaped.
    int p = contentStart;
    while (p < end) {
        if (text_.charAt(p) != '\\') {
            ++p;
            continue;
        }
        const int escape = p++;
        if (p >= end)
            return escape; // the backslash alone
        if (text_.charAt(p) == 'u') {
            // Java allows the u of a Unicode escape to be repeated, so the whole run is passed
            // before the four digits are counted.
            while (p < end && text_.charAt(p) == 'u')
                ++p;
            int digits = 0;
            while (digits < 4 && p < end && isHex(text_.charAt(p))) {
                ++digits;
                ++p;
            }
            if (digits < 4 && p >= end)
                return escape;
        } else if (isOctal(text_.charAt(p))) {
            // Up to three digits from "0" to "377": one cut short could take the next line's digit.
            const int longest = text_.charAt(p) <= '3' ? 3 : 2;
            int digits = 0;
            // At the end of the text, an escape with the digits 12 has two of three possible
            // digits and counts as cut, while 47 is complete with two.
            while (digits < longest && p < end && isOctal(text_.charAt(p))) {
                ++digits;
                ++p;
            }
            if (digits < longest && p >= end)
                return escape;
        } else {
            ++p;
        }
    }
    return end;
}

// The answer is a position in the edited text. An empty range gives the caret back unchanged; a
// caret outside the last line is not kept, and the answer is then the end of that line's
// indentation.
int BraceAutoIndenter::autoIndentLines(int firstLine, int lastLine, int caret) {
    firstLine = std::max(0, firstLine);
    lastLine = std::min(lastLine, text_.lineCount() - 1);
    if (firstLine > lastLine)
        return caret;
    const bool singleLine = firstLine == lastLine;
    const bool caretOnLast = caret >= 0 && text_.lineFromPosition(caret) == lastLine;
    // Both columns are measured before any edit, since re-indenting moves them.
    const int caretColumn = caretOnLast ? text_.column(caret) : 0;
    const int oldIndentation = caretOnLast ? lineIndentation(lastLine) : 0;
    const BracketScanner scanner(text_, BracketScanner::StyleFilter([this](int style) {
                                     return (style & profile_.styleMask) != profile_.operatorStyle;
                                 }));

    // Later lines inherit this value without reading the line above again. With a unit of 4, a
    // line above at column 4 that ends in an opening brace gives 8.
    int running = firstLine > 0 ? lineIndentation(firstLine - 1) : 0;
    bool followsComment = false;
    int endStyle = 0;
    int previousEnd = -1;
    for (int line = firstLine; line <= lastLine; ++line) {
        followsComment = false;
        if (line >= 1) {
            const int previous = line - 1;
            previousEnd = text_.lineEnd(previous);
            // This is the style at the line end itself, which shows whether a comment or string
            // runs on past the line.
            endStyle = styleAt(previousEnd);
            if (isCommentStyle(endStyle)) {
                followsComment = true;
                // Only the line that opens the comment sets the column: an opening at column 4
                // gives 5, under its star. Further comment lines keep the running value.
                if (folds_ != nullptr && (text_.foldLevel(previous) & FoldLevel::kHeaderFlag) != 0) {
                    // Line up one column inside the comment's opening character.
                    for (int p = std::max(0, folds_->foldStart(previous)); p < previousEnd; ++p) {
                        if (isCommentStyle(styleAt(p))) {
                            running = text_.column(p) + 1;
                            break;
                        }
                    }
                }
            } else {
                const int lowest = std::max(text_.lineStart(previous), previousEnd - kLookBack);
                // Only the last brace of the line counts: "} else {" adds a unit, while "{ }" adds
                // nothing.
                for (int p = previousEnd; p >= lowest; --p) {
                    if (styleAt(p) != profile_.operatorStyle)
                        continue;
                    const char c = text_.charAt(p);
                    if (c == '{')
                        running += unit_;
                    if (c == '{' || c == '}')
                        break;
                }
            }
        }
        if (!followsComment) {
            // A closing brace takes the indentation of the line with its partner, which may have
            // been rewritten earlier in this loop. Without a partner the running value stays.
            const int first = indentPosition(line);
            if (text_.charAt(first) == '}' && styleAt(first) == profile_.operatorStyle) {
                const int match = scanner.braceMatch(first);
                if (match >= 0)
                    running = lineIndentation(text_.lineFromPosition(match));
            }
        }
        setLineIndentation(line, running);
    }

    int extra = 0;
    bool keepColumn = true;
    if (singleLine && caretOnLast && lastLine >= 2) {
        const int start = indentPosition(lastLine);
        if (followsComment && start == text_.lineEnd(lastLine)) {
            text_.insertText(start, "*");
            extra = 1;
        } else if (!followsComment && opensString(endStyle, text_.lineEnd(lastLine - 1))) {
            previousEnd = text_.lineEnd(lastLine - 1);
            const int lowest = std::max(text_.lineStart(lastLine - 1), previousEnd - kLookBack);
            int open = previousEnd - 1;
            while (open >= lowest && styleAt(open) == endStyle)
                --open;
            ++open;
            // A character literal is only closed, not continued on the new line.
            if (text_.charAt(open) == '\'') {
                text_.insertText(previousEnd, "'");
                keepColumn = false;
            } else {
                // An escape cut by the line break goes down whole, so that neither half stands alone.
                const int cut = cutEscapeStart(open + 1, previousEnd);
                const std::string moved = text_.textRange(cut, previousEnd);
                text_.beginUndoGroup();
                // The new line is edited before the one above it, so cut and previousEnd still
                // hold for the two edits that follow. A break between abc and def leaves "abc" +
                // above and "def" below.
                text_.insertText(indentPosition(lastLine), "\"" + moved);
                text_.deleteRange(cut, previousEnd - cut);
                text_.insertText(cut, "\" +");
                // "+" binds looser than a member access: "ab".equals(x) cut in two takes parentheses.
                const int close = closingQuote(indentPosition(lastLine) + 1);
                int after = close + 1;
                while (close >= 0 && after < text_.lineEnd(lastLine) &&
                       (text_.charAt(after) == ' ' || text_.charAt(after) == '\t'))
                    ++after;
                if (close >= 0 && text_.charAt(after) == '.') {
                    // The later position goes first again, as inserting at open would shift close.
                    text_.insertText(close + 1, ")");
                    text_.insertText(open, "(");
                }
                text_.endUndoGroup();
                extra = 1 + static_cast<int>(moved.size());
            }
        }
    }
    int target = indentPosition(lastLine);
    // The caret keeps its distance from the indentation: column 10 on a line moved from 4 to 8
    // becomes 14. A caret inside the old indentation goes to the end of the new one.
    if (singleLine && caretOnLast && keepColumn && caretColumn > oldIndentation)
        target = text_.findColumn(lastLine, text_.column(target) + caretColumn - oldIndentation);
    return std::min(target + extra, text_.length());
}

} // namespace talvor
