#pragma once

#include "core/String.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace talvor {

// Big-endian reading of the numbers and texts of a class file held in memory: a cursor over bytes
// that it does not own. Class-file input is untrusted: every read that would pass the end throws a
// new ClassFileParseException (by pointer) and leaves the cursor where it was, so no buffer is ever
// sized from a length the bytes present have not backed.
class BytesReader {
public:
    explicit BytesReader(std::string_view bytes) noexcept
        : at_(bytes.data()), end_(bytes.data() + bytes.size()) {}

    std::uint8_t readU1() {
        require(1);
        return static_cast<std::uint8_t>(*at_++);
    }
    std::uint16_t readU2() {
        require(2);
        const auto value = static_cast<std::uint16_t>((byteAt(0) << 8) | byteAt(1));
        at_ += 2;
        return value;
    }
    std::uint32_t readU4() {
        require(4);
        const std::uint32_t value = (static_cast<std::uint32_t>(byteAt(0)) << 24) |
                                    (static_cast<std::uint32_t>(byteAt(1)) << 16) |
                                    (static_cast<std::uint32_t>(byteAt(2)) << 8) | byteAt(3);
        at_ += 4;
        return value;
    }
    // High four bytes first.
    std::uint64_t readU8() {
        require(8);
        const std::uint64_t high = readU4();
        return (high << 32) | readU4();
    }
    // The next `count` bytes, where they are.
    std::string_view readBytes(std::uint32_t count) {
        require(count);
        const std::string_view bytes(at_, count);
        at_ += count;
        return bytes;
    }
    // What is left, without reading it.
    std::string_view peekRest() const noexcept { return std::string_view(at_, remaining()); }
    // A reader over the next `count` bytes (an attribute's body); this one goes on after them.
    BytesReader part(std::uint32_t count) { return BytesReader(readBytes(count)); }
    // A u2 length and that many bytes of modified UTF-8; never null.
    String readUtf8();

    std::size_t remaining() const noexcept { return static_cast<std::size_t>(end_ - at_); }
    bool atEnd() const noexcept { return at_ == end_; }

    // The message of every end-of-data failure.
    static constexpr const char* kTruncated = "Truncated class file";

private:
    void require(std::size_t count) const {
        if (remaining() < count)
            throwTruncated();
    }
    std::uint32_t byteAt(std::size_t offset) const { return static_cast<unsigned char>(at_[offset]); }
    [[noreturn]] static void throwTruncated();

    const char* at_;
    const char* end_;
};

} // namespace talvor
