/*
 * Serves reads from a fixed storage block that underflow() refills from the source, while base_
 * records how far the block has moved along the stream. setbuf() must come before the first read,
 * since without storage reads end at once and seeks fail.
 */
#include "editors/ChunkStreamBuf.h"

#include <cstring>
#include <stdexcept>

namespace talvor {

std::streambuf* ChunkStreamBuf::setbuf(char* storage, std::streamsize size) {
    // Nine bytes is the least that works: a refill may keep eight and still needs room for one new
    // byte.
    if (storage == nullptr || size <= static_cast<std::streamsize>(kLookBack))
        throw std::invalid_argument("ChunkStreamBuf: storage too small");
    buffer_ = storage;
    size_ = static_cast<std::size_t>(size);
    filled_ = 0;
    base_ = 0;
    setg(buffer_, buffer_, buffer_);
    return this;
}

ChunkStreamBuf::int_type ChunkStreamBuf::underflow() {
    if (buffer_ == nullptr)
        return traits_type::eof();
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    const std::size_t read = static_cast<std::size_t>(gptr() - buffer_);
    // With 4096 bytes all read, 8 are kept, base_ grows by 4088 and the source is offered 4088
    // bytes of room.
    const std::size_t keep = read > kLookBack ? kLookBack : read;
    const std::size_t from = read - keep;
    if (from > 0) {
        // The look-back bytes (and any unread ones) move to the storage's start.
        std::memmove(buffer_, buffer_ + from, filled_ - from);
        filled_ -= from;
        base_ += static_cast<std::streamoff>(from);
    }
    std::ptrdiff_t count = 0;
    if (source_ && filled_ < size_)
        count = source_(buffer_ + filled_, size_ - filled_);
    if (count < 0)
        count = 0;
    filled_ += static_cast<std::size_t>(count);
    setg(buffer_, buffer_ + keep, buffer_ + filled_);
    return count > 0 ? traits_type::to_int_type(*gptr()) : traits_type::eof();
}

ChunkStreamBuf::pos_type ChunkStreamBuf::seekoff(off_type offset, std::ios_base::seekdir direction,
                                                 std::ios_base::openmode which) {
    // istream::seekg asks for input only; a bare pubseekoff defaults to input and output and is
    // refused here.
    if (buffer_ == nullptr || (which & std::ios_base::out) != 0)
        return pos_type(off_type(-1));
    const std::streamoff current = base_ + (gptr() - buffer_);
    std::streamoff target = offset;
    if (direction == std::ios_base::cur)
        target = current + offset;
    else if (direction != std::ios_base::beg)
        return pos_type(off_type(-1)); // the end is not known before the source is read through
    const std::streamoff inBuffer = target - base_;
    // A target just past the last held byte is accepted; the next read there refills.
    if (inBuffer < 0 || inBuffer > static_cast<std::streamoff>(filled_))
        return pos_type(off_type(-1));
    setg(buffer_, buffer_ + inBuffer, buffer_ + filled_);
    return pos_type(target);
}

ChunkStreamBuf::pos_type ChunkStreamBuf::seekpos(pos_type position, std::ios_base::openmode which) {
    return seekoff(off_type(position), std::ios_base::beg, which);
}

} // namespace talvor
