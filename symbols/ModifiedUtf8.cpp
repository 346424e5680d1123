#include "symbols/ModifiedUtf8.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace talvor {

namespace {

constexpr char16_t replacementCharacter = 0xFFFD;

bool isContinuation(std::string_view bytes, std::size_t at) {
    return at < bytes.size() && (static_cast<unsigned char>(bytes[at]) & 0xC0U) == 0x80U;
}

std::uint32_t low6(std::string_view bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]) & 0x3FU;
}

} // namespace

std::u16string decodeModifiedUtf8(std::string_view bytes) {
    std::u16string out;
    decodeModifiedUtf8(bytes, out);
    return out;
}

void decodeModifiedUtf8(std::string_view bytes, std::u16string& out) {
    // No sequence gives more units than it has bytes, so the text fits; it is cut to size at the end.
    out.resize(bytes.size());
    char16_t* to = out.data();
    const auto* from = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    std::size_t i = 0;
    while (i < size) {
        // A run of ASCII, which is nearly every text of a class file, found eight bytes at a time.
        std::size_t end = i;
        for (std::uint64_t word = 0; end + 8 <= size; end += 8) {
            std::memcpy(&word, from + end, 8);
            if ((word & 0x8080808080808080ULL) != 0)
                break;
        }
        while (end < size && from[end] < 0x80U)
            ++end;
        for (; i < end; ++i)
            *to++ = static_cast<char16_t>(from[i]);
        if (i == size)
            break;
        const std::uint32_t lead = from[i];
        if ((lead & 0xE0U) == 0xC0U && isContinuation(bytes, i + 1)) {
            // Overlong forms are legal here: C0 80 is how the format writes U+0000.
            *to++ = static_cast<char16_t>(((lead & 0x1FU) << 6) | low6(bytes, i + 1));
            i += 2;
        } else if ((lead & 0xF0U) == 0xE0U && isContinuation(bytes, i + 1) && isContinuation(bytes, i + 2)) {
            // Surrogate halves come out as the code units they encode, so a pair becomes a pair.
            *to++ = static_cast<char16_t>(((lead & 0x0FU) << 12) | (low6(bytes, i + 1) << 6) |
                                          low6(bytes, i + 2));
            i += 3;
        } else if ((lead & 0xF8U) == 0xF0U && isContinuation(bytes, i + 1) && isContinuation(bytes, i + 2) &&
                   isContinuation(bytes, i + 3)) {
            const std::uint32_t codePoint = ((lead & 0x07U) << 18) | (low6(bytes, i + 1) << 12) |
                                            (low6(bytes, i + 2) << 6) | low6(bytes, i + 3);
            if (codePoint >= 0x10000U && codePoint <= 0x10FFFFU) {
                const std::uint32_t offset = codePoint - 0x10000U;
                *to++ = static_cast<char16_t>(0xD800U + (offset >> 10));
                *to++ = static_cast<char16_t>(0xDC00U + (offset & 0x3FFU));
            } else {
                *to++ = replacementCharacter;
            }
            i += 4;
        } else {
            *to++ = replacementCharacter;
            i += 1;
        }
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
}

void encodeModifiedUtf8(std::u16string_view text, std::string& out) {
    out.resize(text.size() * 3);
    auto* to = reinterpret_cast<unsigned char*>(out.data());
    for (const char16_t unit : text) {
        if (unit != 0 && unit < 0x80U) {
            *to++ = static_cast<unsigned char>(unit);
        } else if (unit < 0x800U) {
            *to++ = static_cast<unsigned char>(0xC0U | (unit >> 6));
            *to++ = static_cast<unsigned char>(0x80U | (unit & 0x3FU));
        } else {
            *to++ = static_cast<unsigned char>(0xE0U | (unit >> 12));
            *to++ = static_cast<unsigned char>(0x80U | ((unit >> 6) & 0x3FU));
            *to++ = static_cast<unsigned char>(0x80U | (unit & 0x3FU));
        }
    }
    out.resize(static_cast<std::size_t>(to - reinterpret_cast<unsigned char*>(out.data())));
}

bool isPlainModifiedUtf8(std::string_view bytes) {
    const auto* from = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    std::size_t i = 0;
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    for (std::uint64_t word = 0; i + 8 <= size; i += 8) {
        std::memcpy(&word, from + i, 8);
        // A high bit anywhere, or a zero byte (which borrows into its own high bit).
        if (((word | ((word - kOnes) & ~word)) & kHighs) != 0)
            return false;
    }
    for (; i < size; ++i) {
        if (from[i] == 0 || from[i] >= 0x80U)
            return false;
    }
    return true;
}

} // namespace talvor
