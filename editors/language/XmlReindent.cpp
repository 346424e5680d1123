#include "editors/language/XmlReindent.h"

#include "editing/TextModel.h"

#include <algorithm>
#include <string>

namespace talvor {

int XmlReindent::indentEnd(const TextModel& text, int line) {
    int p = text.lineStart(line);
    const int end = text.lineEnd(line);
    while (p < end && (text.charAt(p) == ' ' || text.charAt(p) == '\t'))
        ++p;
    return p;
}

int XmlReindent::indentation(const TextModel& text, int line) {
    return text.column(indentEnd(text, line));
}

void XmlReindent::setIndentation(TextModel& text, int line, int columns, bool useTabs) {
    const int start = text.lineStart(line);
    const int end = indentEnd(text, line);
    const int tab = std::max(1, text.tabWidth());
    std::string blanks;
    if (useTabs)
        blanks.assign(static_cast<std::size_t>(columns / tab), '\t');
    blanks.append(static_cast<std::size_t>(useTabs ? columns % tab : columns), ' ');
    if (text.textRange(start, end) == blanks)
        return;
    if (end > start)
        text.deleteRange(start, end - start);
    if (!blanks.empty())
        text.insertText(start, blanks);
}

int XmlReindent::apply(TextModel& text, int first, int last, int caret, bool useTabs) {
    first = std::clamp(first, 0, text.lineCount() - 1);
    last = std::clamp(last, first, text.lineCount() - 1);
    const bool caretOnLast = text.lineFromPosition(caret) == last;
    const int caretOffset = caret - text.lineStart(last); // in positions, from the line start
    const int oldIndentWidth = indentEnd(text, last) - text.lineStart(last);
    const int wanted = first > 0 ? indentation(text, first - 1) : 0;
    text.beginUndoGroup();
    for (int line = first; line <= last; ++line)
        setIndentation(text, line, wanted, useTabs);
    text.endUndoGroup();
    int position = indentEnd(text, last);
    if (first == last && caretOnLast && caretOffset > oldIndentWidth)
        position = std::min(position + caretOffset - oldIndentWidth, text.lineEnd(last));
    return position;
}

} // namespace talvor
