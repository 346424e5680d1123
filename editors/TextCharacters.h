#pragma once

#include <cstddef>
#include <string_view>

// Whether a file's text is text: its first 4096 bytes hold only tab, LF, CR, printable ASCII and
// whole multi-byte UTF-8 characters. A file that is not is shown, but the user is told.
namespace talvor {

class TextCharacters {
public:
    static constexpr std::size_t kBytesChecked = 4096;
    static bool onlyText(std::string_view text);
};

} // namespace talvor
