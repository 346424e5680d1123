#pragma once

#include <string>
#include <string_view>

// Class files store texts in the JVM's modified UTF-8: U+0000 as the two bytes C0 80 and characters
// outside the basic plane as two three-byte surrogates. Decoding straight to UTF-16 keeps both.
// Never throws: a byte that starts no valid sequence becomes U+FFFD and the decoder goes on with the
// next byte. Ordinary four-byte UTF-8 (which no compiler writes, but other tools might) is accepted too.
std::u16string decodeModifiedUtf8(std::string_view bytes);
// The same into `out` (replacing its text), which keeps its capacity for the next text.
void decodeModifiedUtf8(std::string_view bytes, std::u16string& out);
