#pragma once

#include <optional>
#include <string_view>
#include <utility>

namespace talvor {

class SourceFileInfo;
class TextModel;

// The method around the caret, as Look in "Current Method" of the search bounds itself to it: its
// whole declaration as the user reads it, so that a replacement renames a parameter in the
// signature as well as in the body.
class EnclosingMethod {
public:
    // The text positions of the declaration of the innermost method around `caret`: from its
    // documentation comment (or its first annotation or modifier) to the end of its body (or its
    // ";"). The caret may stand anywhere in it, the signature too. None outside every method (a
    // caret in a class body between members, or in a class nested in no method). Takes the symbol
    // database's write lock.
    static std::optional<std::pair<int, int>> rangeAt(SourceFileInfo& model, const TextModel& text,
                                                      int caret);
    // The declaration of the member whose name starts at `namePosition`, read from the text alone:
    // from the documentation comment before it (or its first token) to its body's "}" or its ";".
    static std::pair<int, int> declarationAround(std::string_view text, int namePosition);
};

} // namespace talvor
