#pragma once

#include "editing/TextModel.h"
#include "editors/assist/CodeCompletionSuggestion.h"

#include <string>

namespace talvor {

// What choosing a member-list entry does to the text: the typed part of the word is replaced by
// the entry (nothing when it already equals it); closed with "." the entry goes in up to its first
// "." after the typed part (or with a "." added) and the next member list is asked for, except for
// a method call whose caret goes inside its parentheses (it takes arguments): that goes in as it is,
// the "." dropped; an entry ending in ">" closed with ">" consumes that character; any other typed
// character (a "(", "[" or blank) puts the entry's name alone before it, so that the character is
// typed once after the name; a ")" at the caret afterwards opens a call tip.
class CompletionInsertion {
public:
    // The longest typed word compared with the entry before it is taken as already complete.
    static constexpr int kMaxTypedCompare = 100;

    struct Edit {
        bool changes = false; // false: the typed word already is the entry
        int start = 0;        // the word start: the typed part [start, start + removed) goes
        int removed = 0;
        std::string inserted;
        int caret = 0;             // where the caret goes afterwards
        bool consumed = false;     // the closing character is not to be typed as well
        bool requestsList = false; // a member list for `listPosition` (the position before the caret)
        int listPosition = -1;
        bool requestsCallTip = false; // the character at the new caret is ")"
    };

    // `caret` and `wordStart` as the list was closed; `closing` the character that closed it (0 for
    // none, as with Enter or a double click).
    static Edit choose(const TextModel& text, int caret, int wordStart, const CodeCompletionSuggestion& entry,
                       char closing);
    // The entry's name: its insert text without the "()" of a method.
    static std::string nameOf(const CodeCompletionSuggestion& entry);
    // Applies the edit as one undo step.
    static void apply(TextModel& text, const Edit& edit);
};

} // namespace talvor
