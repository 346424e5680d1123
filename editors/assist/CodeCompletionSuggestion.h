#pragma once

#include <string>

namespace talvor {

// One member-list entry: entry i of a context's list text belongs to suggestion i.
struct CodeCompletionSuggestion {
    std::string text;       // stays empty
    std::string insertText; // what choosing the entry inserts (UTF-8): a method's name with "()"
    int caretOffset = 0;    // from the end of the inserted text: -1 inside a call's parentheses
    // A method that may be called with no arguments: none declared, or only a variable-arity one.
    bool callableWithoutArguments = false;
};

} // namespace talvor
