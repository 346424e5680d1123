/*
 * Looks up what surrounds the caret in the tag tree and answers with two flags, changing nothing
 * itself. A view and extension that don't pair up leave both flags false.
 */
#include "editors/TagCompletionAtCaret.h"

#include "core/PathUtils.h"
#include "editors/TagHighlighter.h"

namespace talvor {

TagCompletionAtCaret::Action TagCompletionAtCaret::at(LanguageView view, const std::string& path,
                                                      const TextModel& text, const MarkupTags* tags,
                                                      int caret) {
    Action action;
    if (tags == nullptr || caret < 0 || caret > text.length())
        return action;
    const std::string extension = lowerAscii(getFileExtension(path));
    // The tree counts lines from 1, the text model from 0; the column is passed on unshifted.
    const int line = text.lineFromPosition(caret) + 1;
    const int column = text.column(caret);
    const TagHighlighter::TextColumns columns(text);
    if (view == LanguageView::Html && (extension == ".html" || extension == ".htm")) {
        action.setTagWordChars =
            !tags->findJspBlockAt(line, column, false) && tags->findTagAt(line, column, columns);
    } else if (view == LanguageView::Jsp && extension == ".jsp") {
        // Set before the block lookups, so it holds wherever the caret is in the page.
        action.resetCharacters = true;
        action.setTagWordChars =
            !tags->findJspBlockAt(line, column, true) && !tags->findJspBlockAt(line, column, false);
    }
    return action;
}

} // namespace talvor
