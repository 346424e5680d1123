#include "editors/assist/CompletionInsertion.h"

#include <algorithm>

namespace talvor {

CompletionInsertion::Edit CompletionInsertion::choose(const TextModel& text, int caret, int wordStart,
                                                      const CodeCompletionSuggestion& entry, char closing) {
    Edit edit;
    caret = std::clamp(caret, 0, text.length());
    wordStart = std::clamp(wordStart, 0, caret);
    const std::string& insert = entry.insertText;
    const int typed = caret - wordStart;
    if (typed > 0 && typed == static_cast<int>(insert.size()) && typed <= kMaxTypedCompare &&
        text.textRange(wordStart, caret) == insert) {
        edit.caret = caret;
        edit.requestsCallTip = text.charAt(caret) == ')';
        return edit;
    }
    edit.changes = true;
    edit.start = wordStart;
    edit.removed = typed;
    const bool greater = !insert.empty() && insert.back() == '>' && closing == '>';
    edit.consumed = greater;
    if (closing == '.' && entry.caretOffset < 0) {
        // A method that takes arguments: its call goes in with the caret inside, the "." is dropped
        // and the call tip shows what to type.
        edit.consumed = true;
        edit.inserted = insert;
        edit.caret = wordStart + static_cast<int>(insert.size()) + entry.caretOffset;
        edit.requestsCallTip = true;
        return edit;
    }
    if (closing == '.') {
        edit.consumed = true;
        const std::size_t dot = insert.find('.', static_cast<std::size_t>(typed));
        edit.inserted = dot == std::string::npos ? insert + "." : insert.substr(0, dot + 1);
        edit.caret = wordStart + static_cast<int>(edit.inserted.size());
        edit.requestsList = true;
        edit.listPosition = edit.caret - 1;
    } else {
        edit.inserted = insert;
        edit.caret = wordStart + static_cast<int>(insert.size()) + (greater ? 0 : entry.caretOffset);
    }
    // The character after the caret once the edit is made: what follows the removed word, or the
    // ")" of a call inserted with the caret inside.
    const int after = caret;
    edit.requestsCallTip =
        (text.charAt(after) == ')' && edit.caret == wordStart + static_cast<int>(edit.inserted.size())) ||
        (entry.caretOffset < 0 && !greater &&
         edit.caret < wordStart + static_cast<int>(edit.inserted.size()));
    return edit;
}

void CompletionInsertion::apply(TextModel& text, const Edit& edit) {
    if (!edit.changes)
        return;
    text.beginUndoGroup();
    if (edit.removed > 0)
        text.deleteRange(edit.start, edit.removed);
    text.insertText(edit.start, edit.inserted);
    text.endUndoGroup();
}

} // namespace talvor
