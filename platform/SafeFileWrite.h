#pragma once

#include <string>
#include <string_view>

namespace talvor::platform {

// How a write waits for the disk.
enum class DiskWait {
    // The new file's data is on the disk before it takes the old one's place.
    BeforeRename,
    // Not at all: the new file takes the old one's place at once, and the caller has it flushed
    // later (flushToDisk, on another thread), so that a save on the UI thread never waits for a busy
    // disk. A reader still sees the old file or the new one; after a crash within that wait ext4 and
    // btrfs (they write a file's data before a rename that replaces another) keep one of them too. On
    // any other file system the write waits as BeforeRename does.
    Later,
};

// Replaces the file's contents so that a reader sees either the old file or the new one, never a
// part: the bytes go to a temporary file in the same folder, which is flushed (as `wait` says) and
// renamed over the target. A link is written through to the file it names; an existing file keeps
// its permissions, owner and group, and one the user may not replace (mayReplaceFile) is left alone.
// On failure the old file is untouched and error says which path failed and why.
bool writeFileSafely(const std::string& path, std::string_view bytes, std::string* error = nullptr,
                     DiskWait wait = DiskWait::BeforeRename);
// Waits until the file's data and its entry in its folder are on the disk (a link: the file it
// names). On failure error says "PATH: why".
bool flushToDisk(const std::string& path, std::string* error = nullptr);
// Whether writeFileSafely may replace the existing file: the user may write it (a file without any
// write permission counts as read-only also for the superuser, as editors treat it) and its folder,
// and the new file can keep its owner and group. A file that does not exist yet answers true. On
// false, error says "PATH: why".
bool mayReplaceFile(const std::string& path, std::string* error = nullptr);
// "PATH: why" for a write or a folder made at the path that the system refused with the errno value,
// in the user's words where the system's would puzzle (a read-only file system, a full disk).
std::string writeRefusalText(const std::string& path, int code);
// Renames the entry; never replaces an existing one (the reason in error, "to: why", when it fails;
// errno stays as the rename left it).
bool moveWithoutReplacing(const std::string& from, const std::string& to, std::string* error);

} // namespace talvor::platform
