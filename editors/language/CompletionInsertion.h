#pragma once

#include <string>
#include <string_view>

namespace talvor {

// What choosing a member-list entry does to the text, decided before the view edits: the typed part
// of the word is replaced by the entry; closing the list with "." inserts the entry up to its next
// "." (or the entry and a ".") and asks for the next list after it; closing an entry that ends in ">"
// with ">" gives one ">"; an entry equal to what was typed inserts nothing.
struct CompletionInsertion {
    bool insertsNothing = false;
    int removeStart = 0; // the typed part [removeStart, removeEnd) goes first
    int removeEnd = 0;
    std::string text;           // inserted at removeStart
    int caret = 0;              // where the caret goes after the edit
    bool consumeFillUp = false; // the closing character is not typed after the entry
    bool armMemberList = false; // a list for the position before `caret` is asked for

    // `typed`: the text from the word start to the caret; `caretOffset`: the suggestion's own move
    // of the caret after its text; `closedWith`: the character that closed the list (0 for none).
    static CompletionInsertion decide(std::string_view entry, int caretOffset, int wordStart, int caret,
                                      std::string_view typed, char closedWith);
};

} // namespace talvor
