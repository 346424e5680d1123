#pragma once

#include <string>
#include <string_view>

namespace talvor {

// Names compared ignoring case, for every script: each character is replaced by its Unicode simple
// case folding (Ü and ü alike, Σ σ ς alike, Ж and ж alike, ẞ and ß alike), as the editor's Find
// compares ignoring case, so that a name found one way is found the other. Text is UTF-8; bytes that
// are no valid UTF-8 stay as they are.
class CaseFolding {
public:
    static std::string fold(std::string_view utf8);
    static char32_t fold(char32_t character);
    static bool equal(std::string_view a, std::string_view b);
    static bool startsWith(std::string_view text, std::string_view prefix);
    // Whether `part` occurs in `text`.
    static bool contains(std::string_view text, std::string_view part);
};

} // namespace talvor
