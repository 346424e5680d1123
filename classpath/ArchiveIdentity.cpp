#include "classpath/ArchiveIdentity.h"

#include <sys/stat.h>

namespace talvor {

namespace {

ArchiveIdentity identityOf(const struct stat& info) {
    ArchiveIdentity identity;
    identity.device = static_cast<std::uint64_t>(info.st_dev);
    identity.inode = static_cast<std::uint64_t>(info.st_ino);
    identity.size = static_cast<std::uint64_t>(info.st_size);
    identity.modifiedNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return identity;
}

} // namespace

std::optional<ArchiveIdentity> ArchiveIdentity::ofOpenFile(std::FILE* file) {
    struct stat info {};
    if (file == nullptr || ::fstat(::fileno(file), &info) != 0)
        return std::nullopt;
    return identityOf(info);
}

std::optional<ArchiveIdentity> ArchiveIdentity::ofPath(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return identityOf(info);
}

} // namespace talvor
