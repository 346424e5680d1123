#pragma once

#include "classpath/ArchiveIdentity.h"

#include <minizip/ioapi.h>

#include <optional>

namespace talvor {

// File access handed to the zip library in place of its default one. Besides plain jar and zip files
// it opens a jmod, which is a zip behind a four-byte "JM\1\0" header: the header is hidden, so the
// library sees the zip and its offsets as they were written. Files are opened read-only and
// close-on-exec.
class ArchiveFileAccess {
public:
    ArchiveFileAccess();
    ArchiveFileAccess(const ArchiveFileAccess&) = delete;
    ArchiveFileAccess& operator=(const ArchiveFileAccess&) = delete;

    // The table for unzOpen2_64; valid as long as this object lives.
    zlib_filefunc64_def* functions() { return &functions_; }

    // Whether the file opened last began with the jmod header.
    bool openedJmod() const { return openedJmod_; }
    // The version of the file opened last, as it was when it was opened.
    const std::optional<ArchiveIdentity>& openedIdentity() const { return openedIdentity_; }
    // The version of the file open now, as it is now (a file written anew in place differs from
    // what it was when opened); nothing when no file is open.
    std::optional<ArchiveIdentity> currentIdentity() const;

    static constexpr unsigned jmodHeaderSize = 4;

private:
    static voidpf open(voidpf opaque, const void* fileName, int mode);
    static uLong read(voidpf opaque, voidpf stream, void* buffer, uLong size);
    static uLong write(voidpf opaque, voidpf stream, const void* buffer, uLong size);
    static ZPOS64_T tell(voidpf opaque, voidpf stream);
    static long seek(voidpf opaque, voidpf stream, ZPOS64_T offset, int origin);
    static int close(voidpf opaque, voidpf stream);
    static int error(voidpf opaque, voidpf stream);

    zlib_filefunc64_def functions_{};
    bool openedJmod_ = false;
    std::optional<ArchiveIdentity> openedIdentity_;
    void* openStream_ = nullptr; // the library holds one file of ours at a time
};

} // namespace talvor
