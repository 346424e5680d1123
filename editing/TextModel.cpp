/*
 * Supplies the parts of a text model that do not depend on how the text is stored: ranges,
 * columns, indentation, the fold parent and the listener list. They work through the virtual calls
 * for bytes, lines and levels, so an implementation provides those and gets these. It must call
 * notifyChanged itself after a change.
 */
#include "editing/TextModel.h"

#include "editing/FoldKind.h"

#include <algorithm>

namespace talvor {

char TextModel::charAt(int position) const {
    const std::string_view text = characters();
    if (position < 0 || position >= static_cast<int>(text.size()))
        return 0;
    return text[static_cast<std::size_t>(position)];
}

std::string TextModel::textRange(int start, int end) const {
    const std::string_view text = characters();
    start = std::clamp(start, 0, static_cast<int>(text.size()));
    // `end` is held at or above `start`, so a reversed range gives an empty string.
    end = std::clamp(end, start, static_cast<int>(text.size()));
    return std::string(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
}

std::string_view TextModel::span(int start, int end) const {
    const std::string_view text = characters();
    start = std::clamp(start, 0, static_cast<int>(text.size()));
    end = std::clamp(end, start, static_cast<int>(text.size()));
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

std::shared_ptr<const std::string> TextModel::snapshot() const {
    return std::make_shared<const std::string>(characters());
}

int TextModel::foldParent(int line) const {
    if (line <= 0 || line >= lineCount())
        return -1;
    const int number = FoldLevel::number(foldLevel(line));
    for (int l = line - 1; l >= 0; --l) {
        const int level = foldLevel(l);
        // Headers with the same or a higher level number do not enclose the line, so the walk
        // passes them.
        if ((level & FoldLevel::kHeaderFlag) != 0 && FoldLevel::number(level) < number)
            return l;
    }
    return -1;
}

int TextModel::column(int position) const {
    const int line = lineFromPosition(position);
    const int tab = std::max(1, tabWidth());
    int col = 0;
    for (int p = lineStart(line); p < position; ++p) {
        const auto c = static_cast<unsigned char>(charAt(p));
        // With tabs of 8, a tab at column 2 leads to (2 / 8 + 1) * 8 = 8, and one at column 8 to
        // 16.
        if (c == '\t')
            col = (col / tab + 1) * tab;
        else if ((c & 0xC0) != 0x80) // continuation bytes belong to the character before
            ++col;
    }
    return col;
}

int TextModel::findColumn(int line, int wanted) const {
    if (line < 0 || line >= lineCount())
        return line < 0 ? 0 : length();
    const int tab = std::max(1, tabWidth());
    const int end = lineEnd(line);
    int col = 0;
    int p = lineStart(line);
    while (p < end) {
        const auto c = static_cast<unsigned char>(charAt(p));
        const int next = c == '\t' ? (col / tab + 1) * tab : col + 1;
        // Stops before a character that would pass the wanted column: in "a\tb" with tabs of 8,
        // column 5 gives position 1, the tab.
        if (next > wanted)
            break;
        col = next;
        ++p;
        // Past the character's continuation bytes.
        while (p < end && (static_cast<unsigned char>(charAt(p)) & 0xC0) == 0x80)
            ++p;
    }
    return p;
}

int TextModel::indentEnd(int line) const {
    int p = lineStart(line);
    const int end = lineEnd(line);
    while (p < end && (charAt(p) == ' ' || charAt(p) == '\t'))
        ++p;
    return p;
}

int TextModel::lineIndentation(int line) const {
    return column(indentEnd(line));
}

void TextModel::setLineIndentation(int line, int columns, bool useTabs) {
    const int start = lineStart(line);
    const int end = indentEnd(line);
    const int tab = std::max(1, tabWidth());
    columns = std::max(columns, 0);
    std::string blanks;
    // Ten columns with tabs of 8 become one tab and two blanks.
    if (useTabs)
        blanks.assign(static_cast<std::size_t>(columns / tab), '\t');
    blanks.append(static_cast<std::size_t>(useTabs ? columns % tab : columns), ' ');
    // Leaving equal white space alone avoids a change notice and an undo step.
    if (textRange(start, end) == blanks)
        return;
    // Deletion and insertion are two changes; a caller that wants a single undo step opens an undo
    // group around the call.
    if (end > start)
        deleteRange(start, end - start);
    if (!blanks.empty())
        insertText(start, blanks);
}

void TextModel::addListener(TextModelListener* listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void TextModel::removeListener(TextModelListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void TextModel::notifyChanged(const TextChange& change) {
    // Walks a copy, so a listener may add or remove listeners from textChanged without upsetting
    // the loop; one added meanwhile is not told of this change.
    const std::vector<TextModelListener*> listeners = listeners_;
    for (TextModelListener* listener : listeners)
        listener->textChanged(change);
}

} // namespace talvor
