#pragma once

#include <string>
#include <string_view>

// A file's encoding as its byte order mark tells it. A file with a UTF-16 or UTF-32 mark is edited as
// UTF-8 text and written back in its own encoding, mark first; any other file is its bytes (UTF-8 or
// not), read and written unchanged.
namespace talvor {

class TextEncoding {
public:
    enum class Kind { Bytes, Utf16LE, Utf16BE, Utf32LE, Utf32BE };

    struct Decoded {
        std::string text; // UTF-8; the bytes themselves when kind is Bytes or the text is malformed
        Kind kind = Kind::Bytes;
        // False when the units after the mark are no well-formed text of their encoding (an odd
        // length, a lone surrogate, a code point out of range): the text then holds the bytes as read.
        bool wellFormed = true;
    };

    // The encoding by the mark, and the text decoded.
    static Decoded decode(std::string_view bytes);
    // The UTF-8 text in the encoding, mark first (Bytes: unchanged). False when the text is no
    // well-formed UTF-8, which the encoding could not hold; `bytes` is then untouched.
    static bool encode(std::string_view utf8, Kind kind, std::string& bytes);
    // "UTF-16LE" and the like, as iconv names them; "bytes" for Bytes.
    static const char* name(Kind kind);
};

} // namespace talvor
