#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// Watches folders (each one alone, not its subfolders) for entries added, removed, renamed and
// written, with the kernel's inotify. A thread of its own reads the events and hands them to the
// callback, in the order they happened; the callback decides which thread acts on them.
namespace talvor::platform {

struct FolderChange {
    // The numbering of the project model's folder events.
    enum class Kind { Renamed = 0, Removed = 1, Added = 2, Modified = 3, Overflow = 4 };
    Kind kind = Kind::Added;
    // The entry's full path; for a rename the old one.
    std::string path;
    // The new full path of a rename.
    std::string newPath;
    // Overflow: events were lost, so every watched folder must be listed again.
};

class FolderChangeWatcher {
public:
    using Callback = std::function<void(const FolderChange&)>;

    // Starts the reading thread. `callback` runs on that thread.
    explicit FolderChangeWatcher(Callback callback);
    // Stops and joins the thread; no callback runs after it returns.
    ~FolderChangeWatcher();
    FolderChangeWatcher(const FolderChangeWatcher&) = delete;
    FolderChangeWatcher& operator=(const FolderChangeWatcher&) = delete;

    // False when the watcher could not start (no inotify) or the folder cannot be watched; error says why.
    bool watch(const std::string& folder, std::string* error = nullptr);
    void unwatch(const std::string& folder);
    bool isWatching(const std::string& folder) const;
    bool started() const { return inotify_ >= 0; }

private:
    void run();
    void dispatch(const char* buffer, std::size_t length);
    void deliver(const FolderChange& change);
    std::string folderOf(int watch) const;
    // The kernel's watches move with their folders: what they report after a move of the folder at
    // oldPath (or of one above it) lies below newPath.
    void followMovedFolders(const std::string& oldPath, const std::string& newPath);

    Callback callback_;
    int inotify_ = -1;
    int stopPipe_[2] = {-1, -1};
    mutable std::mutex mutex_;
    std::map<int, std::string> folders_;
    // A rename's first half, waiting for its second (same cookie) in the next events.
    struct PendingMove {
        unsigned cookie = 0;
        std::string path;
        bool present = false;
    } pendingMove_;
    std::thread thread_;
};

} // namespace talvor::platform
