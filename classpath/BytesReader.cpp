#include "classpath/BytesReader.h"

#include "classpath/ModifiedUtf8.h"
#include "core/Throwable.h"

#include <algorithm>

namespace {

constexpr std::size_t kReadChunk = 64 * 1024;

[[noreturn]] void throwTruncated() {
    throw new ClassFileParseException(String(BytesReader::kTruncated));
}

} // namespace

// Straight from the stream's buffer: a sentry per byte cost more than the rest of the reader.
std::uint8_t BytesReader::readU1(std::istream& in) {
    std::streambuf* buffer = in.rdbuf();
    if (!in.good() || buffer == nullptr)
        throwTruncated();
    const std::istream::int_type byte = buffer->sbumpc();
    if (byte == std::istream::traits_type::eof()) {
        in.setstate(std::ios::eofbit | std::ios::failbit);
        throwTruncated();
    }
    return static_cast<std::uint8_t>(byte);
}

std::uint16_t BytesReader::readU2(std::istream& in) {
    const std::uint16_t high = readU1(in);
    return static_cast<std::uint16_t>((high << 8) | readU1(in));
}

std::uint32_t BytesReader::readU4(std::istream& in) {
    const std::uint32_t high = readU2(in);
    return (high << 16) | readU2(in);
}

std::uint64_t BytesReader::readU8(std::istream& in) {
    const std::uint64_t high = readU4(in);
    return (high << 32) | readU4(in);
}

void BytesReader::readBytes(std::istream& in, std::string& buffer, std::uint32_t count) {
    buffer.clear();
    appendBytes(in, buffer, count);
}

void BytesReader::appendBytes(std::istream& in, std::string& buffer, std::uint32_t count) {
    const std::size_t end = buffer.size() + count;
    while (buffer.size() < end) {
        const std::size_t chunk = std::min<std::size_t>(kReadChunk, end - buffer.size());
        const std::size_t start = buffer.size();
        buffer.resize(start + chunk);
        // Straight from the stream's buffer, as readU1: most texts are a few bytes long.
        std::streambuf* source = in.rdbuf();
        if (!in.good() || source == nullptr)
            throwTruncated();
        if (static_cast<std::size_t>(
                source->sgetn(buffer.data() + start, static_cast<std::streamsize>(chunk))) != chunk) {
            in.setstate(std::ios::eofbit | std::ios::failbit);
            throwTruncated();
        }
    }
}

String BytesReader::readUtf8(std::istream& in) {
    std::string bytes;
    readBytes(in, bytes, readU2(in));
    return String(decodeModifiedUtf8(bytes));
}
