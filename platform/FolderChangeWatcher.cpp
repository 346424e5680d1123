/*
 * Turns raw inotify events into FolderChange reports on a thread of its own. run waits in poll for
 * events or for a byte on the stop pipe, and dispatch splits what was read into single events and
 * passes the results to deliver. mutex_ guards folders_, the table from watch descriptor to path
 * that callers and the thread share, while pendingMove_ is used by the thread alone. The lock is
 * not held during a callback, so a callback may call watch or unwatch.
 */
#include "platform/FolderChangeWatcher.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace talvor::platform {

namespace {

// IN_CLOSE_WRITE gives one report when a writer closes the file, not one for each write.
// IN_ONLYDIR makes adding a watch fail for a path that is not a folder.
constexpr std::uint32_t kWatchedEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ONLYDIR | IN_EXCL_UNLINK;
// How long the first half of a rename waits for its second before it counts as a removal. The
// kernel queues both halves together, so this only matters when the second never comes.
constexpr int kMovePairWaitMs = 20;

std::string joined(const std::string& folder, const char* name) {
    if (folder.ends_with('/'))
        return folder + name;
    return folder + "/" + name;
}

// Paths are compared as plain strings, so "/a/b/" and "/a/b" must become the same key; a lone "/"
// is kept.
std::string withoutTrailingSlash(std::string folder) {
    while (folder.size() > 1 && folder.ends_with('/'))
        folder.pop_back();
    return folder;
}

} // namespace

FolderChangeWatcher::FolderChangeWatcher(Callback callback) : callback_(std::move(callback)) {
    inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify_ < 0)
        return;
    if (::pipe2(stopPipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        ::close(inotify_);
        // The descriptor doubles as the "started" flag: -1 makes started() false and every later
        // watch fail.
        inotify_ = -1;
        return;
    }
    thread_ = std::thread([this] { run(); });
}

FolderChangeWatcher::~FolderChangeWatcher() {
    if (thread_.joinable()) {
        const char stop = 1;
        // The byte wakes the thread out of poll. The descriptors are closed only after the join,
        // because run uses them until it returns.
        [[maybe_unused]] const ssize_t written = ::write(stopPipe_[1], &stop, 1);
        thread_.join();
    }
    for (int fd : {inotify_, stopPipe_[0], stopPipe_[1]}) {
        if (fd >= 0)
            ::close(fd);
    }
}

bool FolderChangeWatcher::watch(const std::string& folder, std::string* error) {
    if (inotify_ < 0) {
        if (error != nullptr)
            *error = "folder watching is not available";
        return false;
    }
    const std::string path = withoutTrailingSlash(folder);
    // For a folder already watched, the kernel returns the same descriptor, so a second call
    // overwrites its entry and adds none.
    const int watch = ::inotify_add_watch(inotify_, path.c_str(), kWatchedEvents);
    if (watch < 0) {
        if (error != nullptr)
            *error = path + ": " + std::strerror(errno);
        return false;
    }
    std::lock_guard lock(mutex_);
    folders_[watch] = path;
    return true;
}

void FolderChangeWatcher::unwatch(const std::string& folder) {
    const std::string path = withoutTrailingSlash(folder);
    std::lock_guard lock(mutex_);
    for (auto it = folders_.begin(); it != folders_.end(); ++it) {
        if (it->second == path) {
            ::inotify_rm_watch(inotify_, it->first);
            // Events still queued for this descriptor find no entry in folderOf and are dropped by
            // dispatch.
            folders_.erase(it);
            return;
        }
    }
}

bool FolderChangeWatcher::isWatching(const std::string& folder) const {
    const std::string path = withoutTrailingSlash(folder);
    std::lock_guard lock(mutex_);
    for (const auto& [watch, watched] : folders_) {
        if (watched == path)
            return true;
    }
    return false;
}

void FolderChangeWatcher::deliver(const FolderChange& change) {
    // The thread must outlive a failing receiver: one lost report is better than none after it.
    try {
        callback_(change);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "folder watcher: a change report failed: %s\n", failure.what());
    } catch (...) {
        std::fprintf(stderr, "folder watcher: a change report failed\n");
    }
}

std::string FolderChangeWatcher::folderOf(int watch) const {
    std::lock_guard lock(mutex_);
    auto it = folders_.find(watch);
    return it == folders_.end() ? std::string() : it->second;
}

void FolderChangeWatcher::followMovedFolders(const std::string& oldPath, const std::string& newPath) {
    std::lock_guard lock(mutex_);
    for (auto& [watch, folder] : folders_) {
        // The character after the prefix must be a slash or the end: when "/p/a" becomes "/p/b",
        // "/p/a/x" turns into "/p/b/x" but "/p/ab" stays.
        if (folder.starts_with(oldPath) && (folder.size() == oldPath.size() || folder[oldPath.size()] == '/'))
            folder = newPath + folder.substr(oldPath.size());
    }
}

void FolderChangeWatcher::run() {
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        pollfd fds[2] = {{inotify_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        // Without a pending move there is nothing to time out, so poll waits until an event or the
        // stop byte arrives.
        const int timeout = pendingMove_.present ? kMovePairWaitMs : -1;
        const int ready = ::poll(fds, 2, timeout);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Stopping is checked before reading, so events still queued at that moment are not
        // reported.
        if (fds[1].revents != 0)
            return;
        if (ready == 0) {
            // The second half of a move never came: the entry left the watched folders.
            pendingMove_.present = false;
            deliver({FolderChange::Kind::Removed, pendingMove_.path, {}});
            continue;
        }
        const ssize_t length = ::read(inotify_, buffer, sizeof buffer);
        if (length <= 0)
            continue;
        dispatch(buffer, static_cast<std::size_t>(length));
    }
}

void FolderChangeWatcher::dispatch(const char* buffer, std::size_t length) {
    for (std::size_t offset = 0; offset + sizeof(inotify_event) <= length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
        // Each event is a header followed by len bytes of name. The offset moves on here, before
        // any continue below can skip the rest of the loop.
        offset += sizeof(inotify_event) + event->len;

        // Any event other than the matching second half settles the pending move as a removal
        // first, which keeps the reports in order.
        if (pendingMove_.present && !((event->mask & IN_MOVED_TO) && event->cookie == pendingMove_.cookie)) {
            pendingMove_.present = false;
            deliver({FolderChange::Kind::Removed, pendingMove_.path, {}});
        }
        // An overflow event belongs to no watch and has no name, so it must be handled before the
        // lookups below.
        if (event->mask & IN_Q_OVERFLOW) {
            deliver({FolderChange::Kind::Overflow, {}, {}});
            continue;
        }
        // The kernel has dropped this watch, after unwatch or because the folder itself is gone.
        if (event->mask & IN_IGNORED) {
            std::lock_guard lock(mutex_);
            folders_.erase(event->wd);
            continue;
        }
        // An event without a name concerns the watched folder itself, not an entry in it.
        if (event->len == 0)
            continue;
        const std::string folder = folderOf(event->wd);
        if (folder.empty())
            continue;
        const std::string path = joined(folder, event->name);
        if (event->mask & IN_MOVED_FROM) {
            pendingMove_ = {event->cookie, path, true};
        } else if (event->mask & IN_MOVED_TO) {
            if (pendingMove_.present && event->cookie == pendingMove_.cookie) {
                pendingMove_.present = false;
                // The table is updated before the report, so a callback that asks isWatching
                // already sees the new paths.
                followMovedFolders(pendingMove_.path, path);
                deliver({FolderChange::Kind::Renamed, pendingMove_.path, path});
            } else {
                // A second half without its first came from a folder that is not watched, so here
                // the entry is new.
                deliver({FolderChange::Kind::Added, path, {}});
            }
        } else if (event->mask & IN_CREATE) {
            deliver({FolderChange::Kind::Added, path, {}});
        } else if (event->mask & IN_DELETE) {
            deliver({FolderChange::Kind::Removed, path, {}});
        } else if (event->mask & IN_CLOSE_WRITE) {
            deliver({FolderChange::Kind::Modified, path, {}});
        }
    }
}

} // namespace talvor::platform
