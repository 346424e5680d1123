/*
 * Appends big-endian integers and raw bytes to one growing string, each call returning the same
 * object so that a structure is written as one chain in file order.
 */
#pragma once

#include <cstdint>
#include <string>

namespace talvor {

// Big-endian bytes of hand-made class-file pieces.
struct ClassBytes {
    std::string data;

    ClassBytes& u1(unsigned value) {
        data.push_back(static_cast<char>(value & 0xFFU));
        return *this;
    }
    // The high byte goes first. u1 masks its argument, so u2(0x1234) appends 12 34 and bits above
    // the sixteenth drop out.
    ClassBytes& u2(unsigned value) { return u1(value >> 8).u1(value); }
    ClassBytes& u4(std::uint32_t value) { return u2(value >> 16).u2(value & 0xFFFFU); }
    ClassBytes& u8(std::uint64_t value) {
        return u4(static_cast<std::uint32_t>(value >> 32)).u4(static_cast<std::uint32_t>(value));
    }
    ClassBytes& raw(const std::string& bytes) {
        data += bytes;
        return *this;
    }
    // A Utf8 pool entry.
    ClassBytes& utf8(const std::string& bytes) {
        return u1(1).u2(static_cast<unsigned>(bytes.size())).raw(bytes);
    }
    // An attribute: name index, length, body.
    ClassBytes& attribute(unsigned nameIndex, const std::string& body) {
        return u2(nameIndex).u4(static_cast<std::uint32_t>(body.size())).raw(body);
    }
};

} // namespace talvor
