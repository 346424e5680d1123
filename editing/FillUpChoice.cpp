#include "editing/FillUpChoice.h"

#include <cctype>

namespace talvor {

namespace {

bool beginsWithIgnoringCase(std::string_view text, std::string_view word) {
    if (text.size() < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const auto a = static_cast<unsigned char>(text[i]);
        const auto b = static_cast<unsigned char>(word[i]);
        if (a != b && std::tolower(a) != std::tolower(b))
            return false;
    }
    return true;
}

} // namespace

int FillUpChoice::entryToCommit(const std::vector<std::string>& entries, std::string_view typed,
                                int highlighted) {
    if (typed.empty() || highlighted < 0 || highlighted >= static_cast<int>(entries.size()))
        return -1;
    return beginsWithIgnoringCase(entries[static_cast<std::size_t>(highlighted)], typed) ? highlighted : -1;
}

} // namespace talvor
