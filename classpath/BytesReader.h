#pragma once

#include "core/String.h"

#include <cstdint>
#include <istream>
#include <string>

// Big-endian reading of the numbers and texts of a class file. Class-file input is untrusted: every
// operation throws a new ClassFileParseException (by pointer) when the stream ends before the value
// does, and no buffer is ever sized from a length the bytes present have not backed.
class BytesReader {
public:
    static std::uint8_t readU1(std::istream& in);
    static std::uint16_t readU2(std::istream& in);
    static std::uint32_t readU4(std::istream& in);
    // High four bytes first.
    static std::uint64_t readU8(std::istream& in);
    // Replaces `buffer` by the next `count` bytes. The buffer grows with the bytes that really
    // arrive, so a hostile length of 4 GB over a short stream fails without allocating 4 GB.
    static void readBytes(std::istream& in, std::string& buffer, std::uint32_t count);
    // Appends the next `count` bytes to `buffer`, growing it as readBytes does.
    static void appendBytes(std::istream& in, std::string& buffer, std::uint32_t count);
    // A u2 length and that many bytes of modified UTF-8; never null.
    static String readUtf8(std::istream& in);

    // The message of every end-of-data failure.
    static constexpr const char* kTruncated = "Truncated class file";

protected:
    BytesReader() = default;
    ~BytesReader() = default;
};
