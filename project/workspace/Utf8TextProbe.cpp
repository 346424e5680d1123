#include "project/workspace/Utf8TextProbe.h"

#include <cstring>

namespace talvor {

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// Whether eight bytes are all printable ASCII (32 to 127): then none needs a closer look.
bool plainAscii(const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    // A byte below 32 borrows into its high bit when 32 is taken from it.
    return ((word | (word - kOnes * 0x20)) & kHighBits) == 0;
}

} // namespace

bool Utf8TextProbe::feed(std::string_view block) {
    for (std::size_t i = 0; i < block.size(); ++i) {
        if (binary_)
            return false;
        // Most text is plain ASCII: eight bytes at a time while no sequence is open.
        while (pending_ == 0 && i + 8 <= block.size() && plainAscii(block.data() + i))
            i += 8;
        if (i >= block.size())
            break;
        const auto byte = static_cast<unsigned char>(block[i]);
        if (pending_ > 0) {
            if (byte < lower_ || byte > upper_) {
                binary_ = true;
                return false;
            }
            lower_ = 0x80;
            upper_ = 0xBF;
            --pending_;
            continue;
        }
        if (byte < 0x80) {
            if (byte < 32 && byte != '\t' && byte != '\n' && byte != '\r')
                binary_ = true;
            continue;
        }
        // The first continuation byte's range rules out overlong forms, surrogates and code points
        // past U+10FFFF.
        lower_ = 0x80;
        upper_ = 0xBF;
        if (byte >= 0xC2 && byte <= 0xDF) {
            pending_ = 1;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            pending_ = 2;
            if (byte == 0xE0)
                lower_ = 0xA0;
            else if (byte == 0xED)
                upper_ = 0x9F;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            pending_ = 3;
            if (byte == 0xF0)
                lower_ = 0x90;
            else if (byte == 0xF4)
                upper_ = 0x8F;
        } else {
            binary_ = true;
        }
    }
    return !binary_;
}

} // namespace talvor
