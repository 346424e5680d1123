/*
 * Turns the tag at the caret into text ranges: the tree finds the node, then its line and column
 * positions are converted back to offsets through TextColumns. Each range is checked against the
 * text's length before it is stored.
 */
#include "editors/TagHighlighter.h"

#include "parsers/web/HtmlTagTree.h"

namespace talvor {

long TagHighlighter::TextColumns::offsetAt(int line, int column) const {
    if (line < 1 || line > text_.lineCount() || column < 0)
        return -1;
    return text_.findColumn(line - 1, column);
}

TagHighlighter::Result TagHighlighter::at(const TextModel& text, const MarkupTags& tags, int caret) {
    Result result;
    if (caret < 0 || caret > text.length())
        return result;
    // '\0' stands for the missing neighbour at either end of the text.
    const char here = caret < text.length() ? text.charAt(caret) : '\0';
    const char before = caret > 0 ? text.charAt(caret - 1) : '\0';
    // Between "><" the tag to the right is meant.
    const int column = text.column(caret) + (here == '<' && before == '>' ? 2 : 1);
    const TextColumns columns(text);
    const NodeRef node = tags.findTagAtStartOrEnd(text.lineFromPosition(caret) + 1, column, columns);
    if (!node)
        return result;
    const std::string tagText = node->getText();
    // The size test guards the index; "<!" opens comments and declarations, which get no
    // highlight.
    if (tagText.size() < 2 || tagText[1] == '!')
        return result;
    // Node columns count from 1 and offsetAt takes them from 0. A "<b>" starting at offset 10
    // gives the range 10 to 13.
    const long start = columns.offsetAt(node->getStartLine(), node->getStartColumn() - 1);
    const long length = static_cast<long>(tagText.size());
    if (start < 0 || start + length > text.length())
        return result; // a tree older than the text
    result.found = true;
    result.start1 = static_cast<int>(start);
    result.end1 = static_cast<int>(start + length);
    if (!HtmlTagTree::closingTagText(node).empty() && node->getEndLine() < 0) {
        result.bad = true;
        return result;
    }
    const int endLength = HtmlTagTree::endTagLength(node);
    if (endLength > 0) {
        // An end tag that falls outside the text is left at -1, while the start tag stays found.
        const long end = columns.offsetAt(node->getEndLine(), node->getEndColumn() - 1);
        if (end >= 0 && end + endLength <= text.length()) {
            result.start2 = static_cast<int>(end);
            result.end2 = static_cast<int>(end + endLength);
        }
    }
    return result;
}

} // namespace talvor
