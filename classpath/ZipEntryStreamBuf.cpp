/*
 * Feeds a stream from the open zip entry by two routes. Small reads are served from the buffer,
 * which underflow refills; large ones first drain the buffer and then inflate into the caller's
 * memory. Both routes go through inflateInto, which keeps the byte total and the first error.
 */
#include "classpath/ZipEntryStreamBuf.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace talvor {

ZipEntryStreamBuf::ZipEntryStreamBuf(void* zipHandle, std::size_t bufferSize)
    : zipHandle_(zipHandle), bufferSize_(bufferSize == 0 ? 1 : bufferSize) {
    buffer_ = std::make_unique_for_overwrite<char[]>(bufferSize_);
    setg(buffer_.get(), buffer_.get(), buffer_.get());
}

std::size_t ZipEntryStreamBuf::inflateInto(char* out, std::size_t count) {
    // A failure sticks: after it the library is not called again.
    if (readError_ != 0 || count == 0)
        return 0;
    // The library takes an unsigned length, so a larger request is delivered in part and the
    // caller loops.
    const auto asked = static_cast<unsigned>(std::min<std::size_t>(count, UINT_MAX));
    const int delivered = unzReadCurrentFile(zipHandle_, out, asked);
    if (delivered <= 0) {
        readError_ = delivered < 0 ? delivered : 0;
        return 0;
    }
    totalDelivered_ += static_cast<std::size_t>(delivered);
    return static_cast<std::size_t>(delivered);
}

ZipEntryStreamBuf::int_type ZipEntryStreamBuf::underflow() {
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    const std::size_t delivered = inflateInto(buffer_.get(), bufferSize_);
    if (delivered == 0)
        return traits_type::eof();
    setg(buffer_.get(), buffer_.get(), buffer_.get() + delivered);
    return traits_type::to_int_type(*gptr());
}

std::streamsize ZipEntryStreamBuf::xsgetn(char_type* out, std::streamsize count) {
    std::streamsize done = 0;
    const std::streamsize buffered = std::min<std::streamsize>(count, egptr() - gptr());
    if (buffered > 0) {
        std::memcpy(out, gptr(), static_cast<std::size_t>(buffered));
        gbump(static_cast<int>(buffered));
        done = buffered;
    }
    // Small reads still go through the buffer; a large one skips the copy.
    if (count - done < static_cast<std::streamsize>(bufferSize_))
        return done + std::streambuf::xsgetn(out + done, count - done);
    // The buffer is drained by now, so order is kept. With 100 of 16384 bytes buffered, a read of
    // 20000 copies 100 and inflates 19900 directly.
    while (done < count) {
        const std::size_t delivered = inflateInto(out + done, static_cast<std::size_t>(count - done));
        if (delivered == 0)
            break;
        done += static_cast<std::streamsize>(delivered);
    }
    return done;
}

} // namespace talvor
