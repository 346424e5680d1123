/*
 * Walks the start of the text character by character and stops at the first byte sequence that is
 * not accepted.
 */
#include "editors/TextCharacters.h"

#include <algorithm>

namespace talvor {

bool TextCharacters::onlyText(std::string_view text) {
    const std::size_t limit = std::min<std::size_t>(text.size(), kBytesChecked);
    bool unexpected = false;
    for (std::size_t i = 0; i < limit && !unexpected;) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\t' || byte == '\n' || byte == '\r' || (byte >= 32 && byte < 128)) {
            ++i;
            continue;
        }
        // A whole multi-byte UTF-8 character passes; anything else is no text.
        int length = byte >= 0xF0 && byte < 0xF5 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 && byte < 0xE0 ? 2 : 0;
        // The chain above gives 3 for these bytes too, as they pass its 0xE0 test, so they are set
        // back to 0 here.
        if (byte >= 0xF5)
            length = 0;
        // Measured against the whole text, not the limit: a three-byte character starting at byte
        // 4095 is still read in full.
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
            unexpected = true;
            break;
        }
        for (int k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80)
                unexpected = true;
        i += static_cast<std::size_t>(length);
    }
    return !unexpected;
}

} // namespace talvor
