/*
 * Measures the caret against the old indentation of the last line, re-indents the range as one
 * undo step, then works out the new caret position from the changed text.
 */
#include "editors/language/XmlReindent.h"

#include "editing/TextModel.h"

#include <algorithm>

namespace talvor {

int XmlReindent::apply(TextModel& text, int first, int last, int caret, bool useTabs) {
    first = std::clamp(first, 0, text.lineCount() - 1);
    last = std::clamp(last, first, text.lineCount() - 1);
    const bool caretOnLast = text.lineFromPosition(caret) == last;
    // Measured before the edits, which shift line starts and indentation.
    const int caretOffset = caret - text.lineStart(last); // in positions, from the line start
    const int oldIndentWidth = text.indentEnd(last) - text.lineStart(last);
    const int wanted = first > 0 ? text.lineIndentation(first - 1) : 0;
    text.beginUndoGroup();
    for (int line = first; line <= last; ++line)
        text.setLineIndentation(line, wanted, useTabs);
    text.endUndoGroup();
    int position = text.indentEnd(last);
    // With offset 6, old indentation 4 and new indentation 8 the caret lands at offset 10. A caret
    // inside the indentation, or a range of several lines, gives the indentation's end.
    if (first == last && caretOnLast && caretOffset > oldIndentWidth)
        position = std::min(position + caretOffset - oldIndentWidth, text.lineEnd(last));
    return position;
}

} // namespace talvor
