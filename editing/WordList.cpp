/*
 * Fills a keyword set from one string split at white space or from a ready-made vector; either
 * call replaces the words held before.
 */
#include "editing/WordList.h"

namespace talvor {

void WordList::set(std::string_view words) {
    words_.clear();
    std::size_t i = 0;
    while (i < words.size()) {
        // Compared unsigned, UTF-8 bytes from 0x80 up count as word characters.
        while (i < words.size() && static_cast<unsigned char>(words[i]) <= ' ')
            ++i;
        const std::size_t start = i;
        while (i < words.size() && static_cast<unsigned char>(words[i]) > ' ')
            ++i;
        if (i > start)
            words_.emplace(words.substr(start, i - start));
    }
}

void WordList::setWords(const std::vector<std::string>& words) {
    words_.clear();
    words_.insert(words.begin(), words.end());
}

} // namespace talvor
