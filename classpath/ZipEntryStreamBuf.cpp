#include "classpath/ZipEntryStreamBuf.h"

#include <minizip/unzip.h>

ZipEntryStreamBuf::ZipEntryStreamBuf(void* zipHandle, std::size_t bufferSize)
    : zipHandle_(zipHandle), buffer_(bufferSize == 0 ? 1 : bufferSize) {
    setg(buffer_.data(), buffer_.data(), buffer_.data());
}

ZipEntryStreamBuf::int_type ZipEntryStreamBuf::underflow() {
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    if (readError_ != 0)
        return traits_type::eof();
    const int delivered =
        unzReadCurrentFile(zipHandle_, buffer_.data(), static_cast<unsigned>(buffer_.size()));
    if (delivered <= 0) {
        readError_ = delivered < 0 ? delivered : 0;
        return traits_type::eof();
    }
    totalDelivered_ += static_cast<std::size_t>(delivered);
    setg(buffer_.data(), buffer_.data(), buffer_.data() + delivered);
    return traits_type::to_int_type(*gptr());
}
