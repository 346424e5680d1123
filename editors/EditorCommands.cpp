/*
 * Carries out the editor's caret, selection, case, indentation, folding and jump commands on a
 * text model and a view state. Commands read the caret and anchor from the view, work out byte
 * positions in the text, edit it if need be and set the selection anew. updateBraceHighlight()
 * records the bracket pair at the caret in the shared marks, which selectToClosestBraces() and
 * gotoMatchingBrace() read later, so it has to run after the caret moves and before them. In
 * positions and marks, -1 stands for nothing found.
 */
#include "editors/EditorCommands.h"

#include "editing/LongLines.h"
#include "editors/FoldLines.h"

#include <algorithm>
#include <cctype>

namespace talvor {

namespace {

enum class CharClass { Space, NewLine, Word, Punctuation };

CharClass classOf(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Line ends are tested first because CR and LF are also below 0x20 and would otherwise count
    // as spaces.
    if (byte == '\r' || byte == '\n')
        return CharClass::NewLine;
    if (byte < 0x20 || byte == ' ')
        return CharClass::Space;
    // Bytes from 0x80 up belong to multi-byte UTF-8 characters; taking them as word bytes keeps
    // such a character whole when a word is selected.
    if (byte >= 0x80 || std::isalnum(byte) != 0 || byte == '_')
        return CharClass::Word;
    return CharClass::Punctuation;
}

} // namespace

EditorCommands::EditorCommands(TextModel& text, ViewState& view, EditorMarks& marks)
    : text_(text), view_(view), marks_(marks) {}

// Skips the spaces before pos, then one run of a single class. In "foo  bar" position 5 gives 0:
// the two spaces are passed and "foo" is the run. Line ends are a class of their own, so the walk
// stops at them instead of skipping them as spaces.
int EditorCommands::wordLeft(int pos) const {
    while (pos > 0 && classOf(text_.charAt(pos - 1)) == CharClass::Space)
        --pos;
    if (pos > 0) {
        const CharClass start = classOf(text_.charAt(pos - 1));
        while (pos > 0 && classOf(text_.charAt(pos - 1)) == start)
            --pos;
    }
    return pos;
}

int EditorCommands::wordRightEnd(int pos) const {
    const int length = text_.length();
    while (pos < length && classOf(text_.charAt(pos)) == CharClass::Space)
        ++pos;
    if (pos < length) {
        const CharClass start = classOf(text_.charAt(pos));
        while (pos < length && classOf(text_.charAt(pos)) == start)
            ++pos;
    }
    return pos;
}

void EditorCommands::selectAndReveal(int anchor, int caret) {
    view_.setSelection(anchor, caret);
}

std::pair<int, int> EditorCommands::selectionRange() const {
    return {std::min(view_.anchor(), view_.caret()), std::max(view_.anchor(), view_.caret())};
}

// The end is sought from the word's start, not from the caret, so a caret inside a word gets all
// of it: in "foo bar" caret 5 goes left to 4 and then right to 7.
void EditorCommands::selectWord() {
    const int start = wordLeft(view_.caret());
    view_.setSelection(start, wordRightEnd(start));
}

void EditorCommands::selectLine() {
    const int line = text_.lineFromPosition(view_.caret());
    view_.setSelection(text_.lineStart(line), text_.lineEnd(line));
}

// Selects a bracket pair with both brackets. The recorded pair is used when there is one,
// otherwise the pair around the caret. The match position is looked at only when bracePos is set,
// because it can be left over from an earlier caret.
void EditorCommands::selectToClosestBraces() {
    const BracketScanner brackets = scanner();
    const int b = marks_.bracePos;
    const int m = marks_.braceMatchPos;
    const int c = view_.caret();
    int open = -1;
    int close = -1;
    if (b == -1) {
        open = brackets.enclosingBack(c);
        close = open != -1 ? brackets.braceMatch(open) : -1;
    } else if (b > m) {
        close = b;
        open = brackets.braceMatch(b);
    } else {
        open = b;
        close = brackets.braceMatch(b);
    }
    if (open == -1 || close == -1)
        return;
    // The caret goes to the far end of the pair. In "(ab)" with the opening bracket recorded it
    // lands at 4; once the closing bracket is recorded there, the next call puts it back at 0, so
    // repeated calls swap the ends.
    if ((b == -1 || b < m) && close > c)
        selectAndReveal(open, close + 1);
    else
        selectAndReveal(close + 1, open);
}

int EditorCommands::findFoldEdge(int line, bool backward, int& chosen) const {
    chosen = -1;
    if (line < 0 || line >= text_.lineCount())
        return -1;
    int header = owningHeader(text_, line);
    int ahead = -1;
    int behind = -1;
    auto edges = [&] {
        // The maximum makes a header without children its own last line. `ahead` is the edge in
        // the direction of travel and `behind` the opposite one.
        const int last = std::max(header, FoldData::lastChild(text_, header));
        ahead = backward ? header : last;
        behind = backward ? last : header;
    };
    if (header >= 0)
        edges();
    bool climbed = false;
    // A line already on the edge ahead has nowhere to go within its block, so the search moves to
    // the parent, and again while that block ends on the same line.
    while (header >= 0 && line == ahead) {
        header = foldParent(text_, header);
        climbed = true;
        if (header >= 0)
            edges();
    }
    const int inner = header >= 0 ? foldNumber(text_, header) + 1 : kFoldBase;
    int target = -1;
    bool found = false;
    // From one edge of a block the move goes straight to its other edge, passing over nested
    // blocks.
    if (header >= 0 && line == behind) {
        target = ahead;
    } else {
        if (!backward) {
            const int limit = header >= 0 ? ahead : text_.lineCount();
            for (int l = line + 1; l < limit && target < 0; ++l)
                if (isFoldHeader(text_, l))
                    target = l;
        } else {
            const int limit = header >= 0 ? ahead : -1;
            // Going up, the first line deeper than the block's direct content is the last line of
            // a nested block.
            for (int l = line - 1; l > limit && target < 0; --l)
                if (foldNumber(text_, l) > inner)
                    target = l;
        }
        found = target >= 0;
        if (!found) {
            // After a climb the line was already at its own block's edge, so with no sibling left
            // there is no target; the parent's edge is not taken instead.
            if (climbed || header < 0)
                return -1;
            target = ahead;
        }
    }
    chosen = target;
    const FoldData& folds = view_.foldData();
    // Forward: after the end of a block's last line, or a found header's start; backward: after the
    // end of a found nested block's last line, or the header's start.
    const bool readEnd = backward ? found : !found;
    const int value = readEnd ? folds.foldEnd(target, 0) : folds.foldStart(target);
    // Without a recorded fold position on the target line, the line's start serves.
    if (value == -1)
        return text_.lineStart(target);
    return readEnd ? value + 1 : value;
}

int EditorCommands::findVisibleFoldEdge(int line, bool backward) const {
    int chosen = -1;
    int position = findFoldEdge(line, backward, chosen);
    // Edges inside collapsed blocks are passed over; each step moves to another line, so the walk
    // ends within the line count.
    for (int steps = text_.lineCount(); position != -1 && steps > 0; --steps) {
        const int block = owningHeader(text_, chosen);
        if (block < 0 || view_.expanded(block))
            break;
        // The old line is kept for comparison because the call overwrites `chosen`. If the search
        // fails, position becomes -1, which ends the loop and leaves the caller's caret where it
        // was.
        const int from = chosen;
        position = findFoldEdge(from, backward, chosen);
        if (chosen == from)
            break;
    }
    return position;
}

void EditorCommands::moveToFoldEdge(bool backward) {
    const int line = text_.lineFromPosition(view_.caret());
    const int position = findVisibleFoldEdge(line, backward);
    if (position != -1)
        selectAndReveal(position, position);
}

void EditorCommands::selectToFoldEdge(bool backward) {
    const int old = view_.caret();
    const int position = findVisibleFoldEdge(text_.lineFromPosition(old), backward);
    // The old caret becomes the anchor, so an earlier selection is dropped rather than extended.
    if (position != -1)
        view_.setSelection(old, position);
}

void EditorCommands::duplicateLine() {
    const int caret = view_.caret();
    const int anchor = view_.anchor();
    const int line = text_.lineFromPosition(caret);
    const int start = text_.lineStart(line);
    const int end = text_.lineEnd(line);
    std::string eol = text_.textRange(end, line + 1 < text_.lineCount() ? text_.lineStart(line + 1) : end);
    if (eol.empty()) {
        // The last line: a line end like the first line's, LF when there is none.
        const int firstEnd = text_.lineEnd(0);
        eol = text_.lineCount() > 1 ? text_.textRange(firstEnd, text_.lineStart(1)) : "\n";
    }
    // The line end goes in front of the copy and the original one stays behind it: in "ab\ncd" the
    // insertion of "\nab" at 2 gives "ab\nab\ncd". The caret lies at or before the insertion, so
    // its offset still holds.
    text_.insertText(end, eol + text_.textRange(start, end));
    view_.setSelection(anchor, caret);
}

void EditorCommands::duplicateSelection() {
    const int anchor = view_.anchor();
    const int caret = view_.caret();
    const auto [start, end] = selectionRange();
    if (start == end)
        return;
    text_.insertText(end, text_.textRange(start, end));
    // The copy stands after the selection, so the old offsets still cover the original, with the
    // caret at the same end.
    view_.setSelection(anchor, caret);
}

// Only ASCII letters change, byte for byte, so the text keeps its length and the offsets taken
// beforehand stay valid. Capitalise also lowers the rest of each word: "fooBar baz" becomes
// "Foobar Baz".
void EditorCommands::changeCase(Case change) {
    const auto [start, end] = selectionRange();
    if (start == end)
        return;
    auto convert = [&](int from, int to) {
        if (from >= to)
            return;
        std::string piece = text_.textRange(from, to);
        // Each converted piece counts as starting a word, so a selection that begins inside a word
        // has its first letter capitalised too.
        bool wordStart = true;
        for (char& ch : piece) {
            const auto byte = static_cast<unsigned char>(ch);
            const bool word = classOf(ch) == CharClass::Word;
            if (byte < 0x80) {
                if (change == Case::Upper || (change == Case::Capitalise && word && wordStart))
                    ch = static_cast<char>(std::toupper(byte));
                else
                    ch = static_cast<char>(std::tolower(byte));
            }
            wordStart = !word;
        }
        // Text already in the wanted case is not touched, which avoids a needless change and undo
        // entry.
        if (piece != text_.textRange(from, to)) {
            text_.deleteRange(from, to - from);
            text_.insertText(from, piece);
        }
    };
    text_.beginUndoGroup();
    if (view_.rectangular()) {
        const int firstLine = text_.lineFromPosition(start);
        const int lastLine = text_.lineFromPosition(end);
        const int startColumn = text_.column(start);
        const int endColumn = text_.column(end);
        for (int line = firstLine; line <= lastLine; ++line) {
            // Gives the first position at or past the column, or the line's end. On a line shorter
            // than the rectangle both ends meet there and convert() does nothing.
            auto at = [&](int column) {
                int p = text_.lineStart(line);
                while (p < text_.lineEnd(line) && text_.column(p) < column)
                    ++p;
                return p;
            };
            // The rectangle may run from upper right to lower left, so the start column can be the
            // larger one.
            convert(at(std::min(startColumn, endColumn)), at(std::max(startColumn, endColumn)));
        }
        view_.setRectangle(start, end);
    } else {
        convert(start, end);
        view_.setSelection(start, end);
    }
    text_.endUndoGroup();
}

int EditorCommands::lineIndentation(int line) const {
    int column = 0;
    for (int p = text_.lineStart(line); p < text_.lineEnd(line); ++p) {
        const char c = text_.charAt(p);
        if (c == ' ')
            ++column;
        else if (c == '\t')
            column = (column / indent_.tabWidth + 1) * indent_.tabWidth;
        else
            break;
    }
    return column;
}

// Replaces all leading blanks. A negative value counts as 0, so callers may subtract a step
// without checking. With tabs in use and a width of 4, 10 columns become two tabs and two spaces.
// The deletion and insertion are separate edits, which indentCaretLine() and indentLines() wrap in
// an undo group.
void EditorCommands::setLineIndentation(int line, int indentation) {
    indentation = std::max(indentation, 0);
    const int start = text_.lineStart(line);
    int p = start;
    while (p < text_.lineEnd(line) && (text_.charAt(p) == ' ' || text_.charAt(p) == '\t'))
        ++p;
    std::string blanks;
    if (indent_.useTabs) {
        blanks.assign(static_cast<std::size_t>(indentation / indent_.tabWidth), '\t');
        blanks.append(static_cast<std::size_t>(indentation % indent_.tabWidth), ' ');
    } else {
        blanks.assign(static_cast<std::size_t>(indentation), ' ');
    }
    // Blanks that already fit are left alone, so no change is reported or recorded.
    if (text_.textRange(start, p) == blanks)
        return;
    text_.deleteRange(start, p - start);
    text_.insertText(start, blanks);
}

int EditorCommands::columnOf(int position) const {
    // A width below 1 is raised to 1 to keep the division defined.
    const int tabWidth = std::max(1, indent_.tabWidth);
    int column = 0;
    for (int p = text_.lineStart(text_.lineFromPosition(position)); p < position; ++p)
        column = text_.charAt(p) == '\t' ? (column / tabWidth + 1) * tabWidth : column + 1;
    return column;
}

int EditorCommands::indentPosition(int line) const {
    int p = text_.lineStart(line);
    while (p < text_.lineEnd(line) && (text_.charAt(p) == ' ' || text_.charAt(p) == '\t'))
        ++p;
    return p;
}

// Expects anchor and caret on one line, as indentLines() ensures. Within the leading blanks, and
// with tabIndents set, it changes the line's indentation; elsewhere it inserts blanks at the caret
// or moves the caret back.
void EditorCommands::indentCaretLine(bool forward) {
    const int step = indent_.indentWidth > 0 ? indent_.indentWidth : indent_.tabWidth;
    const int tabWidth = std::max(1, indent_.tabWidth);
    int caret = view_.caret();
    const int line = text_.lineFromPosition(caret);
    text_.beginUndoGroup();
    if (forward) {
        // A selection within the line is replaced by the indentation, as a typed Tab replaces it.
        const auto [start, end] = selectionRange();
        if (end > start)
            text_.deleteRange(start, end - start);
        caret = start;
        if (indent_.tabIndents && columnOf(caret) <= columnOf(indentPosition(line))) {
            const int indentation = lineIndentation(line);
            // Rounds up to the next multiple of the step: with a step of 4, 5 becomes 8 and 8
            // becomes 12.
            setLineIndentation(line, indentation + step - indentation % step);
            caret = indentPosition(line);
        } else {
            // Spaces fill up to the next tab stop: at column 6 with a width of 4, two are
            // inserted.
            const std::string blanks =
                indent_.useTabs
                    ? std::string("\t")
                    : std::string(static_cast<std::size_t>(tabWidth - columnOf(caret) % tabWidth), ' ');
            text_.insertText(caret, blanks);
            caret += static_cast<int>(blanks.size());
        }
    } else if (indent_.tabIndents && columnOf(caret) <= lineIndentation(line)) {
        // No rounding on the way back: with a step of 4, 5 becomes 1.
        setLineIndentation(line, lineIndentation(line) - step);
        caret = indentPosition(line);
    } else {
        // In the text Shift+Tab only steps the caret back to the tab stop before it.
        const int column = std::max(0, (columnOf(caret) - 1) / tabWidth * tabWidth);
        while (caret > text_.lineStart(line) && columnOf(caret) > column)
            --caret;
    }
    text_.endUndoGroup();
    view_.setSelection(caret, caret);
}

void EditorCommands::indentLines(bool forward) {
    const int anchor = view_.anchor();
    const int caret = view_.caret();
    const int anchorLine = text_.lineFromPosition(anchor);
    const int caretLine = text_.lineFromPosition(caret);
    if (anchorLine == caretLine) {
        indentCaretLine(forward);
        return;
    }
    // Noted before the edits, which shift the offsets that anchor and caret hold.
    const bool caretAtLineStart = caret == text_.lineStart(caretLine);
    const bool anchorAtLineStart = anchor == text_.lineStart(anchorLine);
    const int top = std::min(anchorLine, caretLine);
    int bottom = std::max(anchorLine, caretLine);
    if (text_.lineStart(bottom) == anchor || text_.lineStart(bottom) == caret)
        --bottom; // a selection ending at a line's start leaves that line alone
    const int step = indent_.indentWidth > 0 ? indent_.indentWidth : indent_.tabWidth;
    text_.beginUndoGroup();
    for (int line = bottom; line >= top; --line) {
        const int indentation = lineIndentation(line);
        if (!forward)
            setLineIndentation(line, indentation - step);
        else if (text_.lineStart(line) < text_.lineEnd(line))
            setLineIndentation(line, indentation + step); // empty lines stay empty
    }
    text_.endUndoGroup();
    // The selection covers the lines changed, its ends at line starts, as Tab and Shift+Tab leave it.
    const auto lineStart = [this](int line) {
        // The line after the last one may be asked for; the end of the text stands in for its
        // start.
        return line < text_.lineCount() ? text_.lineStart(line) : text_.length();
    };
    if (anchorLine < caretLine)
        view_.setSelection(lineStart(anchorLine), lineStart(caretAtLineStart ? caretLine : caretLine + 1));
    else
        view_.setSelection(lineStart(anchorAtLineStart ? anchorLine : anchorLine + 1), lineStart(caretLine));
}

void EditorCommands::increaseIndent(bool wholeLineWithoutSelection) {
    // Without a selection the caret goes to its line's start first, so that Tab indents the line.
    if (!hasSelection() && wholeLineWithoutSelection) {
        const int start = text_.lineStart(text_.lineFromPosition(view_.caret()));
        view_.setSelection(start, start);
    }
    indentLines(true);
}

void EditorCommands::decreaseIndent() {
    indentLines(false);
}

void EditorCommands::toggleFold() {
    const int header = owningHeader(text_, text_.lineFromPosition(view_.caret()));
    if (header >= 0)
        view_.toggle(header);
}

// A negative line means the caret's. The answer is true only if the block's state changed; it is
// false when the line has no block or the block is already as asked.
bool EditorCommands::foldBlockAt(int line, bool collapse) {
    if (line < 0)
        line = text_.lineFromPosition(view_.caret());
    if (line >= text_.lineCount())
        return false;
    const int header = owningHeader(text_, line);
    if (header < 0 || view_.expanded(header) != collapse)
        return false;
    if (collapse)
        view_.collapse(header);
    else
        view_.expand(header);
    return true;
}

void EditorCommands::expandAll() {
    // Lines of one block share a header, so the state is checked to act on it once.
    for (int line = 0; line < text_.lineCount(); ++line) {
        const int header = owningHeader(text_, line);
        if (header >= 0 && !view_.expanded(header))
            view_.expand(header);
    }
}

void EditorCommands::collapseAll() {
    for (int line = 0; line < text_.lineCount(); ++line) {
        const int header = owningHeader(text_, line);
        if (header >= 0 && view_.expanded(header))
            view_.collapse(header);
    }
}

void EditorCommands::toggleFoldsInBlock(int header) {
    if (!isFoldHeader(text_, header))
        return;
    // The outer block's state is read before the loop and decides for every nested block, so mixed
    // inner states end up alike.
    const bool wasExpanded = view_.expanded(header);
    const int last = std::max(header, FoldData::lastChild(text_, header));
    // Inner blocks first, so that collapsing the outer one last keeps the caret rules simple.
    for (int line = last; line >= header; --line) {
        if (!isFoldHeader(text_, line))
            continue;
        if (wasExpanded && view_.expanded(line))
            view_.collapse(line);
        else if (!wasExpanded && !view_.expanded(line))
            view_.expand(line);
    }
}

void EditorCommands::gotoLastChanged() {
    if (marks_.lastChangePos < 0)
        return;
    // The text may have become shorter since the change was noted, so the position is held within
    // it.
    const int position = std::min(marks_.lastChangePos, text_.length());
    view_.ensureVisible(text_.lineFromPosition(position));
    view_.setSelection(position, position);
}

void EditorCommands::gotoMatchingBrace() {
    if (marks_.bracePos == -1 || marks_.braceMatchPos == -1)
        return;
    view_.ensureVisible(text_.lineFromPosition(marks_.braceMatchPos));
    // The caret ends up in front of the matching bracket, where updateBraceHighlight() looks
    // first, so the next call can jump back.
    view_.setSelection(marks_.braceMatchPos + 1, marks_.braceMatchPos);
}

void EditorCommands::gotoMatchingTag() {
    if (marks_.tagRange1Start == -1)
        return;
    // With tags at 0 to 5 and 20 to 26, a caret at 3 goes to the second and lands on 20. From
    // there the second no longer starts after the caret, so the next call returns to the first.
    const bool second = marks_.tagRange2Start != -1 && marks_.tagRange2Start > view_.caret();
    const int start = second ? marks_.tagRange2Start : marks_.tagRange1Start;
    const int end = second ? marks_.tagRange2End : marks_.tagRange1End;
    view_.ensureVisible(text_.lineFromPosition(start));
    view_.setSelection(end, start);
}

void EditorCommands::gotoLeftBrace() {
    const int bracket = scanner().findBack(view_.caret());
    if (bracket != -1)
        selectAndReveal(bracket, bracket);
}

void EditorCommands::gotoRightBrace() {
    const int bracket = scanner().findForward(view_.caret());
    if (bracket != -1)
        selectAndReveal(bracket, bracket);
}

// Lines are counted from 1 here. A number past the end goes to the last line; zero or less is
// refused.
bool EditorCommands::gotoLine(int line) {
    if (line - 1 < 0)
        return false;
    const int target = std::min(line - 1, text_.lineCount() - 1);
    view_.ensureVisible(target);
    const int position = text_.lineStart(target);
    view_.setSelection(position, position);
    return true;
}

BraceHighlight EditorCommands::updateBraceHighlight(int caret, bool tagFound) {
    // Cleared before the early returns so that no old bracket stays recorded. braceMatchPos may
    // keep its old value, so it means something only while bracePos is set.
    marks_.bracePos = -1;
    // Brackets in a long line are not matched: the scan could read the whole line at each key.
    if (isLongLine(text_, text_.lineFromPosition(caret)))
        return {};
    const char c = text_.charAt(caret);
    const char p = caret > 0 ? text_.charAt(caret - 1) : '\0';
    // The filter answers true for styles whose brackets are to be ignored; without one, all
    // brackets count.
    auto counts = [&](int position) { return !filter_ || !filter_(text_.styleAt(position)); };
    if (BracketScanner::isBracket(c) && counts(caret))
        marks_.bracePos = caret;
    else if (caret > 0 && BracketScanner::isBracket(p) && counts(caret - 1))
        marks_.bracePos = caret - 1;
    if (marks_.bracePos == -1)
        return {};
    const int match = scanner().braceMatch(marks_.bracePos);
    marks_.braceMatchPos = match;
    // With a tag found nothing is returned to highlight, but the pair stays in the marks, so the
    // bracket commands still work.
    if (match != -1)
        return tagFound ? BraceHighlight{} : BraceHighlight{marks_.bracePos, match};
    // Built before bracePos is cleared, since it carries that position. Clearing it afterwards
    // makes selectToClosestBraces() look for an enclosing pair instead of using a bracket without
    // a match.
    const BraceHighlight bad = tagFound ? BraceHighlight{} : BraceHighlight{marks_.bracePos, -1};
    marks_.bracePos = -1;
    return bad;
}

} // namespace talvor
