#pragma once

#include <optional>
#include <utility>

namespace talvor {

class SourceFileInfo;
class TextModel;

// The method around the caret, as Look in "Current Method" of the search bounds itself to it.
class EnclosingMethod {
public:
    // The text positions of the source extent of the innermost method around `caret`; none outside
    // every method (a caret in a class body between methods, or in a class nested in no method).
    // Takes the symbol database's write lock.
    static std::optional<std::pair<int, int>> rangeAt(SourceFileInfo& model, const TextModel& text,
                                                      int caret);
};

} // namespace talvor
