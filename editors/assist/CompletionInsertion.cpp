#include "editors/assist/CompletionInsertion.h"

#include <algorithm>

namespace talvor {

CompletionInsertion::Edit CompletionInsertion::choose(const TextModel& text, int caret, int wordStart,
                                                      const CodeCompletionSuggestion& entry, char closing) {
    Edit edit;
    caret = std::clamp(caret, 0, text.length());
    wordStart = std::clamp(wordStart, 0, caret);
    const bool greater = !entry.insertText.empty() && entry.insertText.back() == '>' && closing == '>';
    // Any other character typed while the list is open goes in after the entry's name, once, as
    // typed: "(" after a method's name opens its arguments itself.
    const bool typedAfterName =
        closing != 0 && closing != '\t' && closing != '\n' && closing != '.' && !greater;
    const std::string& insert = typedAfterName ? nameOf(entry) : entry.insertText;
    const int typed = caret - wordStart;
    if (typed > 0 && typed == static_cast<int>(insert.size()) && typed <= kMaxTypedCompare &&
        text.textRange(wordStart, caret) == insert) {
        edit.caret = caret;
        edit.requestsCallTip = !typedAfterName && text.charAt(caret) == ')';
        return edit;
    }
    edit.changes = true;
    edit.start = wordStart;
    edit.removed = typed;
    edit.consumed = greater;
    if (typedAfterName) {
        edit.inserted = insert;
        // What the typed character does next is the character's own (a "(" opens a call tip).
        edit.caret = wordStart + static_cast<int>(insert.size());
        return edit;
    }
    if (closing == '.' && entry.caretOffset < 0 && !entry.callableWithoutArguments) {
        // A method that needs arguments: its call goes in with the caret inside, the "." is dropped
        // and the call tip shows what to type. One whose only parameter is variable-arity is called
        // with none, as one without parameters is.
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

std::string CompletionInsertion::nameOf(const CodeCompletionSuggestion& entry) {
    const std::string& insert = entry.insertText;
    // Only methods go in with "()".
    if (insert.size() > 2 && insert.ends_with("()"))
        return insert.substr(0, insert.size() - 2);
    return insert;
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
