/*
 * Checks that decode() picks the encoding from the mark at the start of the bytes and returns the
 * text as UTF-8, and that encode() rebuilds the same bytes, mark included, from that text and
 * kind. Bytes without a UTF-16 or UTF-32 mark pass through unchanged as Kind::Bytes. Malformed
 * input is reported through wellFormed or the return value of encode().
 */
#include "core/TextEncoding.h"

#include <gtest/gtest.h>

namespace talvor {
namespace {

using Kind = TextEncoding::Kind;

// The UTF-32LE mark FF FE 00 00 begins with the UTF-16LE mark FF FE, so the longer one has to be
// tried first. Otherwise the UTF-32LE row would be read as UTF-16 starting with a NUL.
TEST(TextEncodingTest, DecodesByTheMarkAndEncodesBackByteForByte) {
    const struct {
        const char* name;
        std::string bytes;
        Kind kind;
        std::string text;
    } cases[] = {
        {"no mark", "plain \xE9 bytes", Kind::Bytes, "plain \xE9 bytes"},
        {"UTF-8 mark stays bytes",
         "\xEF\xBB\xBF"
         "a",
         Kind::Bytes,
         "\xEF\xBB\xBF"
         "a"},
        {"UTF-16LE",
         std::string("\xFF\xFE"
                     "A\0\xE9\0",
                     6),
         Kind::Utf16LE, "A\xC3\xA9"},
        {"UTF-16BE pair", std::string("\xFE\xFF\xD8\x3D\xDE\x00", 6), Kind::Utf16BE, "\xF0\x9F\x98\x80"},
        {"UTF-16LE NUL kept",
         std::string("\xFF\xFE"
                     "a\0\0\0",
                     6),
         Kind::Utf16LE, std::string("a\0", 2)},
        {"UTF-32LE",
         std::string("\xFF\xFE\0\0"
                     "\x00\xF6\x01\x00",
                     8),
         Kind::Utf32LE, "\xF0\x9F\x98\x80"},
        {"UTF-32BE", std::string("\0\0\xFE\xFF\0\0\0z", 8), Kind::Utf32BE, "z"},
        {"only a mark", "\xFE\xFF", Kind::Utf16BE, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TextEncoding::Decoded decoded = TextEncoding::decode(c.bytes);
        EXPECT_TRUE(decoded.wellFormed);
        EXPECT_EQ(decoded.kind, c.kind);
        EXPECT_EQ(decoded.text, c.text);
        std::string back;
        ASSERT_TRUE(TextEncoding::encode(decoded.text, decoded.kind, back));
        // Includes the row with only a mark: its text is empty, yet the two mark bytes must come
        // back.
        EXPECT_EQ(back, c.bytes);
    }
}

TEST(TextEncodingTest, MalformedUnitsAndTextAreRefused) {
    const std::string malformed[] = {
        std::string("\xFF\xFE"
                    "a",
                    3), // half a unit
        std::string("\xFF\xFE\x00\xD8"
                    "a\0",
                    6),                                 // a high surrogate without its low one
        std::string("\xFE\xFF\xDC\x00", 4),             // a lone low surrogate
        std::string("\xFF\xFE\0\0\x00\x00\x11\x00", 8), // beyond U+10FFFF
    };
    for (const std::string& bytes : malformed) {
        const TextEncoding::Decoded decoded = TextEncoding::decode(bytes);
        EXPECT_FALSE(decoded.wellFormed) << TextEncoding::name(decoded.kind);
        // The mark is still in front, so a caller can keep the input exactly as it was.
        EXPECT_EQ(decoded.text, bytes) << "the bytes as read";
    }
    // Text that is no UTF-8 cannot become UTF-16: the output stays untouched.
    std::string out = "untouched";
    // In turn: a byte that starts no sequence, an overlong form, an encoded surrogate and a
    // sequence cut short.
    for (const char* text : {"\xFF", "\xC0\xAF", "\xED\xA0\x80", "\xE2\x82"})
        EXPECT_FALSE(TextEncoding::encode(text, Kind::Utf16LE, out)) << text;
    // All four calls shared this string, so one check at the end covers them.
    EXPECT_EQ(out, "untouched");
}

} // namespace
} // namespace talvor
