#pragma once

// The words of a text as Whole Word sees them (letters, digits, "_" and every byte of a UTF-8
// sequence), for the tests of Replace All over real sources.

#include <algorithm>
#include <cctype>
#include <map>
#include <string>

namespace talvor {

namespace testsupport {

inline bool isWholeWordCharacter(char c) {
    return static_cast<unsigned char>(c) >= 0x80 || std::isalnum(static_cast<unsigned char>(c)) != 0 ||
           c == '_';
}

// Each word of the text with its count.
inline std::map<std::string, int> wordsOf(const std::string& text) {
    std::map<std::string, int> words;
    for (std::size_t p = 0; p < text.size();) {
        if (!isWholeWordCharacter(text[p])) {
            ++p;
            continue;
        }
        const std::size_t start = p;
        while (p < text.size() && isWholeWordCharacter(text[p]))
            ++p;
        ++words[text.substr(start, p - start)];
    }
    return words;
}

inline std::string loweredAscii(std::string word) {
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return word;
}

} // namespace testsupport

} // namespace talvor
