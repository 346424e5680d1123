/*
 * Puts comment delimiters into styled text and takes them out again for the Java, CSS, XML, HTML
 * and JSP views. Each command first settles its range, then reads the styles at the range's two
 * ends to refuse it or to choose between code and markup handling, and last edits through the
 * shared helpers. Those helpers change the text from the back to the front, so positions not yet
 * used stay valid. The returned range is in the coordinates of the edited text, so callers must
 * drop positions taken before.
 */
#include "editors/language/CommentEdits.h"

#include "editing/TextModel.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace talvor {

namespace {

using Range = CommentEdits::Range;
using Result = CommentEdits::Result;

// A range whose end is the start of a later line ends at the end of the line before.
Range pullBackEnd(const TextModel& text, Range range) {
    // A selection of two full lines usually ends at the start of the third; without this step the
    // third line would be commented too. An end on the starting line is left alone.
    const int endLine = text.lineFromPosition(range.end);
    if (range.end > range.start && endLine > text.lineFromPosition(range.start) &&
        range.end == text.lineStart(endLine))
        range.end = text.lineEnd(endLine - 1);
    return range;
}

// The caret's line from its indentation to its end when nothing is selected.
Range caretLineOr(const TextModel& text, Range selection) {
    if (selection.start != selection.end)
        return selection;
    const int line = text.lineFromPosition(selection.start);
    return {text.indentEnd(line), text.lineEnd(line)};
}

bool isScriptStyle(int style) {
    return (style >= 40 && style <= 52) || (style >= 55 && style <= 67);
}

bool at(const TextModel& text, int position, std::string_view what) {
    // A negative position is refused first, because the delimiter search tries offsets that can
    // fall before the text's start.
    return position >= 0 && text.textRange(position, position + static_cast<int>(what.size())) == what;
}

// Inserts `close` at the end and `open` at the start as one undo step.
Range wrap(TextModel& text, Range range, std::string_view open, std::string_view close) {
    text.beginUndoGroup();
    // The end goes in first: inserting at the start would move range.end. The returned range
    // covers the same text as before, shifted by the opening delimiter only.
    text.insertText(range.end, close);
    text.insertText(range.start, open);
    text.endUndoGroup();
    const int shift = static_cast<int>(open.size());
    return {range.start + shift, range.end + shift};
}

// Removes `closeLength` characters ending at `close` (inclusive) and `openLength` at `open`.
void unwrap(TextModel& text, int open, int openLength, int close, int closeLength, bool oneStep) {
    if (oneStep)
        text.beginUndoGroup();
    text.deleteRange(close - closeLength + 1, closeLength);
    text.deleteRange(open, openLength);
    if (oneStep)
        text.endUndoGroup();
}

Result lineComments(TextModel& text, Range range) {
    const int first = text.lineFromPosition(range.start);
    const int last = text.lineFromPosition(range.end);
    // One unindented or empty line puts every "//" at its line's start, so the marks stay in one
    // column style for the whole range.
    const bool indented = CommentEdits::linesAllIndented(text, first, last);
    // The selection keeps its text: a "//" put before its start moves the start along.
    const int firstAt = indented ? text.indentEnd(first) : text.lineStart(first);
    text.beginUndoGroup();
    bool firstChanged = false;
    for (int line = first; line <= last; ++line) {
        const bool changed = CommentEdits::insertLineComment(text, line, indented);
        firstChanged = firstChanged || (line == first && changed);
    }
    text.endUndoGroup();
    // Only a "//" placed strictly before the start moves it. With the line starting at 10 and the
    // selection at its indentation's end, 14, the start becomes 16; when both are 14 the new "//"
    // is inside the selection. The end is read after the edits, so it includes the insertions.
    const int start = firstChanged && firstAt < range.start ? range.start + 2 : range.start;
    return Range{start, text.lineEnd(last)};
}

Result removeLineComments(TextModel& text, Range range) {
    const int first = text.lineFromPosition(range.start);
    const int last = text.lineFromPosition(range.end);
    bool changed = false;
    text.beginUndoGroup();
    // The removal stands before the "or", so it runs for each line; the other way round, the loop
    // would stop removing after its first success.
    for (int line = first; line <= last; ++line)
        changed = CommentEdits::removeLineComment(text, line) || changed;
    text.endUndoGroup();
    if (!changed)
        return std::nullopt;
    return Range{range.start, text.lineEnd(last)};
}

// Java and script comments of a range already found: whole lines get line comments, else a block.
Result codeComment(TextModel& text, Range range, bool (*isCommentAt)(const TextModel&, int)) {
    // Block comments do not nest, so a range that begins or ends in a comment is refused before
    // anything is edited.
    if (isCommentAt(text, range.start) || isCommentAt(text, range.end))
        return std::nullopt;
    const int first = text.lineFromPosition(range.start);
    const int last = text.lineFromPosition(range.end);
    // The start may be the line's first column or its first non-blank, but the end must be the
    // line's end. Selecting part of a line gives a block comment instead.
    const bool wholeLines = range.end == text.lineEnd(last) &&
                            (range.start == text.lineStart(first) || range.start == text.indentEnd(first));
    if (wholeLines)
        return lineComments(text, range);
    // A "*/" inside (a comment's end, or in a string) would end the new comment early and leave the
    // rest as broken code.
    if (text.textRange(range.start, range.end).find("*/") != std::string::npos)
        return std::nullopt;
    return wrap(text, range, "/*", "*/");
}

// The markup views' comment test, and inside script their documentation comments (44, 59) too: a
// comment put inside one ends it early.
bool isScriptCommentAt(const TextModel& text, int position) {
    const int style = text.styleAt(position);
    return style == 44 || style == 59 || CommentEdits::isMarkupCommentAt(text, position);
}

Result codeUncomment(TextModel& text, Range range) {
    const int open = CommentEdits::findCommentDelimiter(text, range.start, true, false);
    const int close = CommentEdits::findCommentDelimiter(text, range.end, false, false);
    // Both delimiters must be found near the range's ends; with only one, the block comment is
    // left and "//" marks are looked for on the lines.
    if (open < 0 || close < 0)
        return removeLineComments(text, range);
    if (text.charAt(open + 2) == '*')
        return std::nullopt; // a documentation comment stays
    unwrap(text, open, 2, close, 2, true);
    // Two characters of the opening and two of the closing delimiter are gone, and close was the
    // last character, not one past it. With open 0 and close 5 the range is 0 to 2, just the inner
    // text.
    return Range{open, close - 3};
}

Result markupComment(TextModel& text, Range range) {
    // Styles above 21 at either end are not handled as markup, so a range with one end in script
    // and the other in markup is left unchanged.
    if (text.styleAt(range.start) > 21 || text.styleAt(range.end) > 21)
        return std::nullopt;
    if (CommentEdits::isMarkupCommentAt(text, range.start) ||
        CommentEdits::isMarkupCommentAt(text, range.end))
        return std::nullopt;
    return wrap(text, range, "<!--", "-->");
}

Result markupUncomment(TextModel& text, Range range) {
    const int open = CommentEdits::findCommentDelimiter(text, range.start, true, true);
    const int close = CommentEdits::findCommentDelimiter(text, range.end, false, true);
    if (open < 0 || close < 0)
        return std::nullopt;
    unwrap(text, open, 4, close, 3, true);
    // Four characters went before the text and three after it, with close inclusive: "<!--ab-->"
    // has open 0 and close 8, which leaves 0 to 2.
    return Range{open, close - 6};
}

} // namespace

int CommentEdits::findCommentDelimiter(const TextModel& text, int position, bool opening, bool markup) {
    if (!markup && opening) {
        for (const int offset : {0, -1, -2})
            if (at(text, position + offset, "/*"))
                return position + offset;
    } else if (!markup) {
        for (const int offset : {-1, 0, 1})
            if (at(text, position + offset - 1, "*/"))
                return position + offset;
    } else if (opening) {
        for (const int offset : {0, -1, -2, -3, -4})
            if (at(text, position + offset, "<!--"))
                return position + offset;
    } else {
        // The same for three characters: -1 fits an end just after "-->", 2 an end just before it.
        // unwrap counts back from this last character.
        for (const int offset : {-1, 0, 1, 2})
            if (at(text, position + offset - 2, "-->"))
                return position + offset;
    }
    return -1;
}

bool CommentEdits::linesAllIndented(const TextModel& text, int first, int last) {
    for (int line = first; line <= last; ++line) {
        if (text.indentEnd(line) == text.lineStart(line))
            return false;
    }
    return true;
}

bool CommentEdits::insertLineComment(TextModel& text, int line, bool atIndentation) {
    const int indent = text.indentEnd(line);
    if (indent == text.lineEnd(line))
        return false;
    text.insertText(atIndentation ? indent : text.lineStart(line), "//");
    return true;
}

bool CommentEdits::removeLineComment(TextModel& text, int line) {
    // The line's start is tried before the indentation, and at most one "//" goes per call, so a
    // line commented twice needs two. The length test keeps the match inside this line.
    for (const int position : {text.lineStart(line), text.indentEnd(line)}) {
        if (at(text, position, "//") && position + 2 <= text.lineEnd(line)) {
            text.deleteRange(position, 2);
            return true;
        }
    }
    return false;
}

bool CommentEdits::isJavaCommentAt(const TextModel& text, int position) {
    // Documentation comments too (their text and tags): a comment put inside one ends it early.
    switch (text.styleAt(position) & 31) {
    case 1:
    case 2:
    case 3:
    case 15:
    case 17:
    case 18:
        return true;
    default:
        return false;
    }
}

bool CommentEdits::isMarkupCommentAt(const TextModel& text, int position) {
    switch (text.styleAt(position)) {
    case 9:
    case 42:
    case 43:
    case 57:
    case 58:
        return true;
    default:
        return false;
    }
}

Result CommentEdits::javaComment(TextModel& text, Range selection) {
    if (selection.start == selection.end) {
        const int line = text.lineFromPosition(selection.start);
        if (!insertLineComment(text, line, true))
            return std::nullopt;
        // A caret from two before the indentation's end onwards moves with the insertion. With the
        // indentation ending at 4, a caret at 10 goes to 12 and one at 1 stays.
        const int shifted =
            selection.start >= text.indentEnd(line) - 2 ? selection.start + 2 : selection.start;
        return Range{shifted, shifted};
    }
    return codeComment(text, pullBackEnd(text, selection), &CommentEdits::isJavaCommentAt);
}

Result CommentEdits::javaUncomment(TextModel& text, Range selection) {
    if (selection.start == selection.end) {
        const int line = text.lineFromPosition(selection.start);
        const int start = text.lineStart(line);
        if (!removeLineComment(text, line))
            return std::nullopt;
        // Two characters went, but the caret must not slip to the line before: on a line starting
        // at 20, a caret at 21 goes to 20.
        const int caret = std::max(start, selection.start - 2);
        return Range{caret, caret};
    }
    return codeUncomment(text, selection);
}

Result CommentEdits::cssComment(TextModel& text, Range selection) {
    // With nothing selected the caret's line is wrapped from its indentation to its end, unlike
    // Java, where a lone caret gives a "//".
    const Range range = pullBackEnd(text, caretLineOr(text, selection));
    if (text.styleAt(range.start) == 9 || text.styleAt(range.end) == 9)
        return std::nullopt;
    return wrap(text, range, "/*", "*/");
}

Result CommentEdits::cssUncomment(TextModel& text, Range selection) {
    const Range range = pullBackEnd(text, caretLineOr(text, selection));
    const int open = findCommentDelimiter(text, range.start, true, false);
    const int close = findCommentDelimiter(text, range.end, false, false);
    // Checked before either deletion, so a half-found comment never loses just one delimiter.
    if (open < 0 || close < 0)
        return std::nullopt;
    unwrap(text, open, 2, close, 2, false);
    return Range{open, close - 3};
}

Result CommentEdits::xmlComment(TextModel& text, Range selection) {
    const Range range = pullBackEnd(text, caretLineOr(text, selection));
    if (text.styleAt(range.start) == 9 || text.styleAt(range.end) == 9)
        return std::nullopt;
    return wrap(text, range, "<!--", "-->");
}

Result CommentEdits::xmlUncomment(TextModel& text, Range selection) {
    return markupUncomment(text, caretLineOr(text, selection));
}

Result CommentEdits::htmlComment(TextModel& text, Range selection) {
    const Range range = pullBackEnd(text, caretLineOr(text, selection));
    // Both ends must be in script for code comments. Otherwise the range goes to markupComment,
    // which makes its own test of the styles.
    if (isScriptStyle(text.styleAt(range.start)) && isScriptStyle(text.styleAt(range.end)))
        return codeComment(text, range, &isScriptCommentAt);
    return markupComment(text, range);
}

Result CommentEdits::htmlUncomment(TextModel& text, Range selection) {
    const Range range = caretLineOr(text, selection);
    if (isScriptStyle(text.styleAt(range.start)) && isScriptStyle(text.styleAt(range.end))) {
        if (range.start == range.end) {
            const int line = text.lineFromPosition(range.start);
            if (!removeLineComment(text, line))
                return std::nullopt;
            return Range{std::max(text.lineStart(line), range.start - 2),
                         std::max(text.lineStart(line), range.end - 2)};
        }
        // A lone caret has been widened to its line here, so a block comment filling that line is
        // removed before a "//" is looked for.
        return codeUncomment(text, range);
    }
    if (text.styleAt(range.start) > 21 || text.styleAt(range.end) > 21)
        return std::nullopt;
    return markupUncomment(text, range);
}

Result CommentEdits::jspComment(TextModel& text, Range selection) {
    // The same rule as the HTML view's: script code by its styles, else markup.
    return htmlComment(text, selection);
}

Result CommentEdits::jspUncomment(TextModel& text, Range selection) {
    const Range range = caretLineOr(text, selection);
    const int startStyle = text.styleAt(range.start);
    const int endStyle = text.styleAt(range.end);
    if (isScriptStyle(startStyle) && isScriptStyle(endStyle))
        return codeUncomment(text, range);
    if (startStyle <= 21 && endStyle <= 21)
        return markupUncomment(text, range);
    // One end in script and the other in markup fits neither rule, so nothing is changed.
    return std::nullopt;
}

} // namespace talvor
