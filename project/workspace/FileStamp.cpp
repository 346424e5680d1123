/*
 * Condenses one stat call into a stamp by which two states of a file can be told apart.
 */
#include "project/workspace/FileStamp.h"

#include <sys/stat.h>

namespace talvor {

std::optional<FileStamp> readFileStamp(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    FileStamp stamp;
    // Seconds are widened before scaling; 2 s and 5 ns give 2000000005.
    stamp.modifiedNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
    stamp.size = static_cast<std::uint64_t>(info.st_size);
    stamp.device = static_cast<std::uint64_t>(info.st_dev);
    stamp.inode = static_cast<std::uint64_t>(info.st_ino);
    return stamp;
}

} // namespace talvor
