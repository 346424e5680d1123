#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace talvor {

// What identifies the state of a file on disk: a document records it when it reads the file.
struct FileStamp {
    std::int64_t modifiedNs = 0; // modification time in nanoseconds since 1970
    std::uint64_t size = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileStamp&) const = default;
};

// The file's state now (links followed); nothing when it cannot be read.
std::optional<FileStamp> readFileStamp(const std::string& path);

} // namespace talvor
