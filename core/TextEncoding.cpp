/*
 * Converts between files that start with a UTF-16 or UTF-32 byte order mark and the UTF-8 text
 * used for editing. Decoding picks the encoding by comparing marks, reads the rest unit by unit,
 * joins surrogate pairs and appends each code point as UTF-8. Encoding goes the other way: it
 * checks the UTF-8 strictly and writes units behind the mark. Both directions build into a local
 * string and hand it over only when the whole input converted, so a caller never gets half a text.
 * Nothing is kept between calls.
 */
#include "core/TextEncoding.h"

#include "core/TextConversions.h"

#include <cstdint>

namespace talvor {

namespace {

bool startsWith(std::string_view bytes, std::string_view mark) {
    return bytes.substr(0, mark.size()) == mark;
}

// The lengths are given because the UTF-32 marks contain NUL bytes. Built from the bare literal,
// kUtf32BE would be empty, and startsWith would then find it in front of every input.
const std::string_view kUtf32LE("\xFF\xFE\x00\x00", 4);
const std::string_view kUtf32BE("\x00\x00\xFE\xFF", 4);
const std::string_view kUtf16LE("\xFF\xFE", 2);
const std::string_view kUtf16BE("\xFE\xFF", 2);

std::string_view markOf(TextEncoding::Kind kind) {
    switch (kind) {
    case TextEncoding::Kind::Utf16LE:
        return kUtf16LE;
    case TextEncoding::Kind::Utf16BE:
        return kUtf16BE;
    case TextEncoding::Kind::Utf32LE:
        return kUtf32LE;
    case TextEncoding::Kind::Utf32BE:
        return kUtf32BE;
    case TextEncoding::Kind::Bytes:
        break;
    }
    return {};
}

std::size_t unitSize(TextEncoding::Kind kind) {
    return kind == TextEncoding::Kind::Utf32LE || kind == TextEncoding::Kind::Utf32BE ? 4 : 2;
}

bool littleEndian(TextEncoding::Kind kind) {
    return kind == TextEncoding::Kind::Utf16LE || kind == TextEncoding::Kind::Utf32LE;
}

// Collects the most significant byte first, so little-endian units are read from their last byte
// backwards: 3D D8 gives 0xD83D. The caller must make sure that `size` bytes exist from `at`.
std::uint32_t readUnit(std::string_view bytes, std::size_t at, std::size_t size, bool little) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[at + (little ? size - 1 - i : i)]);
        value = (value << 8) | byte;
    }
    return value;
}

void writeUnit(std::string& out, std::uint32_t value, std::size_t size, bool little) {
    for (std::size_t i = 0; i < size; ++i) {
        const std::size_t shift = 8 * (little ? i : size - 1 - i);
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

bool isSurrogate(std::uint32_t code) {
    return code >= 0xD800 && code <= 0xDFFF;
}

// The next code point of well-formed UTF-8 (no overlong forms, no surrogates); false otherwise.
bool nextCodePoint(std::string_view text, std::size_t& at, std::uint32_t& code) {
    // Needs `at` inside the text. `at` advances only on success, while `code` may already hold a
    // partial value when the answer is false.
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    std::uint32_t minimum = 0;
    if (lead < 0x80) {
        code = lead;
        ++at;
        return true;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
        // The smallest value that needs this length. It exposes overlong forms: C0 80 yields 0,
        // which is below 0x80 and is refused after the loop.
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
        minimum = 0x10000;
    } else {
        return false;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (at + length > text.size())
        return false;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return false;
        code = (code << 6) | (next & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || isSurrogate(code))
        return false;
    at += length;
    return true;
}

} // namespace

TextEncoding::Decoded TextEncoding::decode(std::string_view bytes) {
    Decoded result;
    // The four-byte UTF-32LE mark begins with the UTF-16LE one: it is looked at first.
    for (const Kind kind : {Kind::Utf32LE, Kind::Utf32BE, Kind::Utf16LE, Kind::Utf16BE}) {
        if (startsWith(bytes, markOf(kind))) {
            result.kind = kind;
            break;
        }
    }
    if (result.kind == Kind::Bytes) {
        result.text.assign(bytes);
        return result;
    }
    const std::size_t size = unitSize(result.kind);
    const bool little = littleEndian(result.kind);
    const std::string_view units = bytes.substr(markOf(result.kind).size());
    // With an incomplete last unit the loop below does not run at all, so readUnit always finds
    // whole units.
    result.wellFormed = units.size() % size == 0;
    std::string text;
    text.reserve(units.size());
    for (std::size_t at = 0; result.wellFormed && at < units.size(); at += size) {
        std::uint32_t code = readUnit(units, at, size, little);
        if (size == 2 && code >= 0xD800 && code <= 0xDBFF) {
            // A high surrogate at the very end gets 0 as its partner, which fails the range check
            // just like a wrong unit.
            const std::uint32_t low = at + 2 < units.size() ? readUnit(units, at + 2, 2, little) : 0;
            if (low < 0xDC00 || low > 0xDFFF) {
                result.wellFormed = false;
                break;
            }
            // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra
            // step over the low unit comes on top of the loop's own.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            at += 2;
        } else if (isSurrogate(code) || code > 0x10FFFF) {
            result.wellFormed = false;
            break;
        }
        appendUtf8(text, code);
    }
    // On failure the whole input is kept, mark included, and the part already converted is
    // dropped.
    if (result.wellFormed)
        result.text = std::move(text);
    else
        result.text.assign(bytes);
    return result;
}

bool TextEncoding::encode(std::string_view utf8, Kind kind, std::string& bytes) {
    if (kind == Kind::Bytes) {
        bytes.assign(utf8);
        return true;
    }
    const std::size_t size = unitSize(kind);
    const bool little = littleEndian(kind);
    std::string out(markOf(kind));
    // Enough for the largest result: a UTF-8 byte never yields more than one unit, since even a
    // four-byte sequence becomes at most two.
    out.reserve(out.size() + utf8.size() * size);
    for (std::size_t at = 0; at < utf8.size();) {
        std::uint32_t code = 0;
        if (!nextCodePoint(utf8, at, code))
            return false;
        if (size == 2 && code >= 0x10000) {
            // The reverse of the joining in decode: 0x1F600 leaves 0xF600, whose upper bits 0x3D
            // give D83D and whose lower ten bits 0x200 give DE00.
            code -= 0x10000;
            writeUnit(out, 0xD800 + (code >> 10), 2, little);
            writeUnit(out, 0xDC00 + (code & 0x3FF), 2, little);
        } else {
            writeUnit(out, code, size, little);
        }
    }
    bytes = std::move(out);
    return true;
}

const char* TextEncoding::name(Kind kind) {
    switch (kind) {
    case Kind::Utf16LE:
        return "UTF-16LE";
    case Kind::Utf16BE:
        return "UTF-16BE";
    case Kind::Utf32LE:
        return "UTF-32LE";
    case Kind::Utf32BE:
        return "UTF-32BE";
    case Kind::Bytes:
        break;
    }
    return "bytes";
}

} // namespace talvor
