#pragma once

#include <string>

// The desktop's trash in the shared freedesktop.org layout: files on the home
// folder's file system go to $XDG_DATA_HOME/Trash (default ~/.local/share/Trash), others to
// $topdir/.Trash-$uid on their own file system. Each entry is a file or folder in "files" and a
// ".trashinfo" of the same name in "info" with its original path and the deletion time; the info
// file is reserved (created exclusively) before the entry is moved, so two trashings never take one
// name. The environment is read at each call.
namespace talvor::platform {

class FreedesktopTrash {
public:
    // Moves the entry (a link as the link itself) into the trash of its file system. False with the
    // reason in error when it stays where it is.
    bool trash(const std::string& path, std::string* error = nullptr) const;

    // $XDG_DATA_HOME/Trash, or ~/.local/share/Trash.
    static std::string homeTrash();
    // The name the entry has in the trash folder's "files" (set by the last successful trash).
    const std::string& lastTrashName() const { return lastName_; }
    // The trash folder used by the last successful trash.
    const std::string& lastTrashFolder() const { return lastFolder_; }

    // The ".trashinfo" text for an original path (percent-encoded as a URL path) and a local time.
    static std::string infoText(const std::string& originalPath, long long secondsSinceEpoch);

private:
    mutable std::string lastName_;
    mutable std::string lastFolder_;
};

} // namespace talvor::platform
