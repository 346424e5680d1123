#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace talvor {

// Which version of an archive file a reader has open: a rebuilt jar (written anew in place, or
// replaced by another file of that name) differs in at least one of these. Places in an archive and
// its entry-name index are only good for the version they were taken from.
struct ArchiveIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;

    bool operator==(const ArchiveIdentity&) const = default;

    // The file the stream has open, as it is now; nothing when it cannot be asked.
    static std::optional<ArchiveIdentity> ofOpenFile(std::FILE* file);
    // The file at the path (links followed); nothing when there is none.
    static std::optional<ArchiveIdentity> ofPath(const std::string& path);
};

} // namespace talvor
