#include "classpath/ArchiveFileAccess.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace talvor {

namespace {

// Small header reads go through this much of the file kept in memory.
constexpr std::size_t kReadBufferSize = 8192;

// One open file as the library sees it: positions are counted from `start`. Reads keep their own
// place and buffer and read with pread: the library seeks before nearly every header it reads, and a
// stdio seek asks the kernel for the place again each time, two system calls per entry of an archive.
struct OpenArchiveFile {
    std::FILE* file = nullptr;
    off_t start = 0;
    off_t position = 0; // in the file, header included
    off_t bufferStart = 0;
    std::size_t bufferLength = 0;
    std::unique_ptr<unsigned char[]> buffer = std::make_unique<unsigned char[]>(kReadBufferSize);
    bool failed = false;
};

// Reads at `place` without moving any file offset; -1 on an error.
ssize_t readAt(int descriptor, void* into, std::size_t size, off_t place) {
    ssize_t got = 0;
    do
        got = pread(descriptor, into, size, place);
    while (got < 0 && errno == EINTR);
    return got;
}

OpenArchiveFile* asFile(voidpf stream) {
    return static_cast<OpenArchiveFile*>(stream);
}

} // namespace

ArchiveFileAccess::ArchiveFileAccess() {
    functions_.zopen64_file = &ArchiveFileAccess::open;
    functions_.zread_file = &ArchiveFileAccess::read;
    functions_.zwrite_file = &ArchiveFileAccess::write;
    functions_.ztell64_file = &ArchiveFileAccess::tell;
    functions_.zseek64_file = &ArchiveFileAccess::seek;
    functions_.zclose_file = &ArchiveFileAccess::close;
    functions_.zerror_file = &ArchiveFileAccess::error;
    functions_.opaque = this;
}

voidpf ArchiveFileAccess::open(voidpf opaque, const void* fileName, int mode) {
    auto* self = static_cast<ArchiveFileAccess*>(opaque);
    self->openedJmod_ = false;
    self->openedIdentity_.reset();
    if (fileName == nullptr || (mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ)
        return nullptr;
    std::FILE* file = std::fopen(static_cast<const char*>(fileName), "rbe");
    if (file == nullptr)
        return nullptr;
    auto* opened = new OpenArchiveFile{file, 0};
    char header[jmodHeaderSize] = {};
    if (std::fread(header, 1, sizeof header, file) == sizeof header &&
        std::memcmp(header, "JM\1\0", 4) == 0) {
        opened->start = jmodHeaderSize;
        self->openedJmod_ = true;
    }
    opened->position = opened->start;
    self->openedIdentity_ = ArchiveIdentity::ofOpenFile(file);
    self->openStream_ = opened;
    return opened;
}

uLong ArchiveFileAccess::read(voidpf, voidpf stream, void* buffer, uLong size) {
    // The library reads every field of the zip headers a byte at a time, some 120 calls per entry:
    // those come from the buffer. One thread at a time uses an open archive (its reader is leased).
    OpenArchiveFile* opened = asFile(stream);
    auto* into = static_cast<unsigned char*>(buffer);
    const int descriptor = fileno_unlocked(opened->file);
    uLong done = 0;
    while (done < size) {
        const off_t buffered = opened->position - opened->bufferStart;
        if (buffered >= 0 && static_cast<std::size_t>(buffered) < opened->bufferLength) {
            const std::size_t count =
                std::min<std::size_t>(opened->bufferLength - static_cast<std::size_t>(buffered), size - done);
            std::memcpy(into + done, opened->buffer.get() + buffered, count);
            done += count;
            opened->position += static_cast<off_t>(count);
            continue;
        }
        const std::size_t wanted = size - done;
        if (wanted >= kReadBufferSize) { // a large read (inflating an entry) needs no copy
            const ssize_t got = readAt(descriptor, into + done, wanted, opened->position);
            if (got <= 0) {
                opened->failed = got < 0;
                break;
            }
            done += static_cast<uLong>(got);
            opened->position += got;
            continue;
        }
        const ssize_t got = readAt(descriptor, opened->buffer.get(), kReadBufferSize, opened->position);
        if (got <= 0) {
            opened->failed = got < 0;
            break;
        }
        opened->bufferStart = opened->position;
        opened->bufferLength = static_cast<std::size_t>(got);
    }
    return done;
}

uLong ArchiveFileAccess::write(voidpf, voidpf, const void*, uLong) {
    return 0; // archives are only ever read
}

ZPOS64_T ArchiveFileAccess::tell(voidpf, voidpf stream) {
    const OpenArchiveFile* opened = asFile(stream);
    if (opened->position < opened->start)
        return static_cast<ZPOS64_T>(-1);
    return static_cast<ZPOS64_T>(opened->position - opened->start);
}

long ArchiveFileAccess::seek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    OpenArchiveFile* opened = asFile(stream);
    // Offsets come from the archive's own records: refuse what no file can hold.
    constexpr off_t kLargest = std::numeric_limits<off_t>::max();
    off_t base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
        base = opened->start;
        break;
    case ZLIB_FILEFUNC_SEEK_CUR:
        base = opened->position;
        break;
    case ZLIB_FILEFUNC_SEEK_END: {
        struct stat status {};
        if (fstat(fileno_unlocked(opened->file), &status) != 0)
            return -1;
        base = status.st_size;
        break;
    }
    default:
        return -1;
    }
    if (offset > static_cast<ZPOS64_T>(kLargest - base))
        return -1;
    opened->position = base + static_cast<off_t>(offset);
    return 0;
}

int ArchiveFileAccess::close(voidpf opaque, voidpf stream) {
    auto* self = static_cast<ArchiveFileAccess*>(opaque);
    if (self->openStream_ == stream)
        self->openStream_ = nullptr;
    OpenArchiveFile* opened = asFile(stream);
    const int result = std::fclose(opened->file);
    delete opened;
    return result;
}

std::optional<ArchiveIdentity> ArchiveFileAccess::currentIdentity() const {
    if (openStream_ == nullptr)
        return std::nullopt;
    return ArchiveIdentity::ofOpenFile(asFile(openStream_)->file);
}

int ArchiveFileAccess::error(voidpf, voidpf stream) {
    const OpenArchiveFile* opened = asFile(stream);
    return opened->failed || ferror_unlocked(opened->file) != 0 ? 1 : 0;
}

} // namespace talvor
