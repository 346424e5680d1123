#include "classpath/ArchiveFileAccess.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <sys/types.h>

namespace talvor {

namespace {

// One open file as the library sees it: positions are counted from `start`.
struct OpenArchiveFile {
    std::FILE* file = nullptr;
    off_t start = 0;
};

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
    if (fseeko(file, opened->start, SEEK_SET) != 0) {
        std::fclose(file);
        delete opened;
        return nullptr;
    }
    self->openedIdentity_ = ArchiveIdentity::ofOpenFile(file);
    self->openStream_ = opened;
    return opened;
}

uLong ArchiveFileAccess::read(voidpf, voidpf stream, void* buffer, uLong size) {
    // The library reads every field of the zip headers a byte at a time, some 120 calls per entry;
    // a locked fread per byte was a tenth of inflating a JDK's classes. One thread at a time uses an
    // open archive (its reader is leased), so the stream's own lock is not needed.
    std::FILE* file = asFile(stream)->file;
    if (size == 1) {
        const int byte = getc_unlocked(file);
        if (byte == EOF)
            return 0;
        *static_cast<unsigned char*>(buffer) = static_cast<unsigned char>(byte);
        return 1;
    }
    return static_cast<uLong>(fread_unlocked(buffer, 1, size, file));
}

uLong ArchiveFileAccess::write(voidpf, voidpf, const void*, uLong) {
    return 0; // archives are only ever read
}

ZPOS64_T ArchiveFileAccess::tell(voidpf, voidpf stream) {
    const off_t position = ftello(asFile(stream)->file);
    if (position < asFile(stream)->start)
        return static_cast<ZPOS64_T>(-1);
    return static_cast<ZPOS64_T>(position - asFile(stream)->start);
}

long ArchiveFileAccess::seek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    OpenArchiveFile* opened = asFile(stream);
    // Offsets come from the archive's own records: refuse what no file can hold.
    if (offset > static_cast<ZPOS64_T>(std::numeric_limits<off_t>::max() - opened->start))
        return -1;
    off_t target = static_cast<off_t>(offset);
    int whence = SEEK_SET;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
        target += opened->start;
        break;
    case ZLIB_FILEFUNC_SEEK_CUR:
        whence = SEEK_CUR;
        break;
    case ZLIB_FILEFUNC_SEEK_END:
        whence = SEEK_END;
        break;
    default:
        return -1;
    }
    return fseeko(opened->file, target, whence) == 0 ? 0 : -1;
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
    return ferror_unlocked(asFile(stream)->file);
}

} // namespace talvor
