#pragma once

#include <memory>
#include <streambuf>

namespace talvor {

// Input buffer over the entry the zip library has open, so that a class file is parsed straight from
// the decompressing stream without holding the entry whole in memory.
class ZipEntryStreamBuf : public std::streambuf {
public:
    static constexpr std::size_t defaultBufferSize = 16384;

    // zipHandle is the library's handle with an entry opened by unzOpenCurrentFile; it must outlive
    // this buffer.
    explicit ZipEntryStreamBuf(void* zipHandle, std::size_t bufferSize = defaultBufferSize);

    // The library's negative result when a read failed (the stream then ends there), 0 otherwise.
    int readError() const { return readError_; }
    // Bytes the library has delivered so far.
    std::size_t totalDelivered() const { return totalDelivered_; }

protected:
    int_type underflow() override;
    // A large read past the buffered bytes inflates straight into the reader's memory.
    std::streamsize xsgetn(char_type* out, std::streamsize count) override;

private:
    // Delivers at most `count` bytes into `out`; 0 at the end or after a failure.
    std::size_t inflateInto(char* out, std::size_t count);

    void* zipHandle_;
    // Not cleared when made: one is made per entry read.
    std::unique_ptr<char[]> buffer_;
    std::size_t bufferSize_;
    int readError_ = 0;
    std::size_t totalDelivered_ = 0;
};

} // namespace talvor
