#pragma once

#include <string>
#include <string_view>

namespace talvor {

// Class files store texts in the JVM's modified UTF-8: U+0000 as the two bytes C0 80 and characters
// outside the basic plane as two three-byte surrogates. Decoding straight to UTF-16 keeps both.
// Never throws: a byte that starts no valid sequence becomes U+FFFD and the decoder goes on with the
// next byte. Ordinary four-byte UTF-8 (which no compiler writes, but other tools might) is accepted too.
std::u16string decodeModifiedUtf8(std::string_view bytes);
// The same into `out` (replacing its text), which keeps its capacity for the next text.
void decodeModifiedUtf8(std::string_view bytes, std::u16string& out);

// The one encoding of `text` as a compiler writes it (each unit alone: U+0001 to U+007F in one byte,
// U+0000 and up to U+07FF in two, the rest in three), into `out`. Equal texts give equal bytes and
// different texts different bytes, so the bytes can stand for the text.
void encodeModifiedUtf8(std::u16string_view text, std::string& out);
// Whether `bytes` are already that encoding of what they decode to, told cheaply: true for bytes
// 01 to 7F only, which is nearly every text of a class file; false leaves the answer to a round trip.
bool isPlainModifiedUtf8(std::string_view bytes);

} // namespace talvor
