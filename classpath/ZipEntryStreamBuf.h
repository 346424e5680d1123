#pragma once

#include <streambuf>
#include <vector>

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

private:
    void* zipHandle_;
    std::vector<char> buffer_;
    int readError_ = 0;
    std::size_t totalDelivered_ = 0;
};
