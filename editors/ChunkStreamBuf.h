#pragma once

#include <cstddef>
#include <functional>
#include <streambuf>

// A read-only stream buffer that pulls its bytes in chunks from a source into storage its owner
// gives, keeping the last 8 bytes before the read position across each refill so that a recogniser
// can step back over a few characters. Positions are counted from the start of the stream; a seek
// reaches only the bytes held.
namespace talvor {

class ChunkStreamBuf : public std::streambuf {
public:
    // Fills at most `room` bytes at `destination`; answers the count (0 or less: the end).
    using Source = std::function<std::ptrdiff_t(char* destination, std::size_t room)>;
    static constexpr std::size_t kLookBack = 8;

    void setSource(Source source) { source_ = std::move(source); }
    // Storage of more than kLookBack bytes (std::invalid_argument otherwise); not owned.
    std::streambuf* setbuf(char* storage, std::streamsize size) override;

protected:
    int_type underflow() override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction,
                     std::ios_base::openmode which) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

private:
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
    std::size_t filled_ = 0;
    // Stream offset of the storage's first byte.
    std::streamoff base_ = 0;
    Source source_;
};

} // namespace talvor
