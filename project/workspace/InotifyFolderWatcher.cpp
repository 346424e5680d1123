#include "project/workspace/InotifyFolderWatcher.h"

#include "core/LogCategory.h"
#include "core/LogLine.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace talvor {
namespace {

bool isFolderNotLink(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isAtOrBelow(const std::string& path, const std::string& folder) {
    return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                              path[folder.size()] == '/');
}

std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string parentOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

} // namespace

// What posted calls reach: a call still queued when the watcher is gone finds no receiver. Posted
// calls and the owner's destruction both run on the UI thread, so a live Shared means a live owner.
struct InotifyFolderWatcher::Shared {
    Receiver receiver;
    InotifyFolderWatcher* owner = nullptr;
};

InotifyFolderWatcher::InotifyFolderWatcher(platform::UiPoster& poster, Receiver receiver)
    : shared_(std::make_shared<Shared>(Shared{std::move(receiver), this})) {
    std::weak_ptr<Shared> target = shared_;
    watcher_ = std::make_unique<platform::FolderChangeWatcher>(
        [&poster, target](const platform::FolderChange& change) {
            poster.post([target, change] {
                auto shared = target.lock();
                if (!shared)
                    return;
                const std::optional<platform::FolderChange> heard = shared->owner->follow(change);
                if (heard && shared->receiver)
                    shared->receiver(*heard);
            });
        });
}

void InotifyFolderWatcher::watch(const std::string& folder) {
    const std::string root = withoutTrailingSlash(folder);
    if (std::find(roots_.begin(), roots_.end(), root) == roots_.end())
        roots_.push_back(root);
    if (!isFolderNotLink(root)) {
        await(root);
        return;
    }
    watchTree(root);
    lookOutFor(root);
}

void InotifyFolderWatcher::lookOutFor(const std::string& root) {
    const std::string parent = parentOf(root);
    if (!parent.empty() && !watched_.contains(parent) && !lookouts_.contains(parent) &&
        watcher_->watch(parent))
        lookouts_.insert(parent);
}

bool InotifyFolderWatcher::isRoot(const std::string& path) const {
    return std::find(roots_.begin(), roots_.end(), path) != roots_.end();
}

void InotifyFolderWatcher::await(const std::string& root) {
    std::string parent = parentOf(root);
    while (!parent.empty() && !isFolderNotLink(parent))
        parent = parentOf(parent);
    if (parent.empty())
        return;
    awaited_.insert(root);
    if (!watched_.contains(parent) && !lookouts_.contains(parent) && watcher_->watch(parent))
        lookouts_.insert(parent);
    // Made before the parent was watched: no event will tell.
    if (isFolderNotLink(root))
        settleAwaited(root);
}

void InotifyFolderWatcher::settleAwaited(const std::string& appeared) {
    std::vector<std::string> settled;
    for (const std::string& root : awaited_) {
        if (isAtOrBelow(root, appeared))
            settled.push_back(root);
    }
    for (const std::string& root : settled) {
        awaited_.erase(root);
        if (isFolderNotLink(root)) {
            watchTree(root);
            // Its parent is kept in view, so that the root is awaited again when it goes.
            lookOutFor(root);
        } else {
            await(root); // a folder on the way: watched from further down now
        }
    }
    dropUnneededLookouts();
}

void InotifyFolderWatcher::dropUnneededLookouts() {
    // A lookout stays while a root below it is awaited, or was awaited and may go again.
    const auto below = [](const std::string& root, const std::string& lookout) {
        return isAtOrBelow(root, lookout) && root != lookout;
    };
    for (auto it = lookouts_.begin(); it != lookouts_.end();) {
        const bool needed = std::any_of(awaited_.begin(), awaited_.end(),
                                        [&](const std::string& root) { return below(root, *it); }) ||
                            std::any_of(roots_.begin(), roots_.end(),
                                        [&](const std::string& root) { return parentOf(root) == *it; });
        if (needed) {
            ++it;
            continue;
        }
        if (!watched_.contains(*it))
            watcher_->unwatch(*it);
        it = lookouts_.erase(it);
    }
}

void InotifyFolderWatcher::watchTree(const std::string& folder) {
    std::string error;
    if (!watcher_->watch(folder, &error)) {
        TLOG_WARNING(logcat::ProjectManager, "cannot watch " << error);
        return;
    }
    watched_.insert(folder);
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr)
        return;
    std::vector<std::string> subfolders;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = folder + "/" + name;
        if (entry->d_type == DT_DIR || (entry->d_type == DT_UNKNOWN && isFolderNotLink(path)))
            subfolders.push_back(path);
    }
    ::closedir(listing);
    for (const std::string& path : subfolders)
        watchTree(path);
}

void InotifyFolderWatcher::forgetTree(const std::string& folder, bool release) {
    for (auto it = watched_.lower_bound(folder);
         it != watched_.end() && it->compare(0, folder.size(), folder) == 0;) {
        if (!isAtOrBelow(*it, folder)) {
            ++it;
            continue;
        }
        if (release)
            watcher_->unwatch(*it);
        it = watched_.erase(it);
    }
}

void InotifyFolderWatcher::forgetMovedTree(const std::string& oldPath, const std::string& newPath) {
    for (auto it = watched_.lower_bound(oldPath);
         it != watched_.end() && it->compare(0, oldPath.size(), oldPath) == 0;) {
        if (!isAtOrBelow(*it, oldPath)) {
            ++it;
            continue;
        }
        watcher_->unwatch(newPath + it->substr(oldPath.size()));
        it = watched_.erase(it);
    }
}

std::optional<platform::FolderChange> InotifyFolderWatcher::follow(const platform::FolderChange& change) {
    using Kind = platform::FolderChange::Kind;
    // A change in a folder watched only for a root below it: only that root's comings and goings
    // count.
    const std::string parent = parentOf(change.path);
    if (change.kind != Kind::Overflow && lookouts_.contains(parent) && !watched_.contains(parent)) {
        if (change.kind == Kind::Added && isFolderNotLink(change.path) &&
            std::any_of(awaited_.begin(), awaited_.end(),
                        [&](const std::string& root) { return isAtOrBelow(root, change.path); })) {
            settleAwaited(change.path);
            if (isRoot(change.path))
                return change;
        } else if (change.kind == Kind::Added && isRoot(change.path)) {
            // Made again and already watched when its removal was handled: what it holds now is
            // listed by the handler.
            if (isFolderNotLink(change.path) && !watched_.contains(change.path))
                watchTree(change.path);
            return change;
        } else if ((change.kind == Kind::Removed || change.kind == Kind::Renamed) && isRoot(change.path)) {
            // The root went (a cleaned output folder, or one removed outside the program): awaited
            // once more, and its items go. The watches of a folder moved away went with it.
            if (change.kind == Kind::Renamed)
                forgetMovedTree(change.path, change.newPath);
            else
                forgetTree(change.path, true);
            await(change.path);
            return platform::FolderChange{Kind::Removed, change.path, {}};
        } else if (change.kind == Kind::Renamed && isRoot(change.newPath)) {
            settleAwaited(change.newPath);
            return platform::FolderChange{Kind::Added, change.newPath, {}};
        }
        return std::nullopt;
    }
    switch (change.kind) {
    case Kind::Added:
        if (isFolderNotLink(change.path)) {
            watchTree(change.path);
            if (!awaited_.empty())
                settleAwaited(change.path);
        }
        break;
    case Kind::Renamed:
        // The kernel's watches moved with the folder; only their paths are new.
        forgetTree(change.path, false);
        if (isFolderNotLink(change.newPath))
            watchTree(change.newPath);
        // A root moved away is awaited under its own path again.
        if (isRoot(change.path))
            await(change.path);
        if (!awaited_.empty())
            settleAwaited(change.newPath);
        break;
    case Kind::Removed:
        // Also a folder moved out of the watched trees, whose watches would otherwise report from
        // wherever it went. A root that goes (a cleaned output folder) is awaited again.
        forgetTree(change.path, true);
        if (isRoot(change.path))
            await(change.path);
        break;
    case Kind::Overflow:
        // Folders made while events were lost are watched from now on.
        for (const std::string& root : roots_) {
            if (isFolderNotLink(root)) {
                awaited_.erase(root);
                watchTree(root);
            }
        }
        dropUnneededLookouts();
        break;
    case Kind::Modified:
        break;
    }
    return change;
}

void InotifyFolderWatcher::unwatch(const std::string& folder) {
    const std::string root = withoutTrailingSlash(folder);
    std::erase(roots_, root);
    awaited_.erase(root);
    forgetTree(root, true);
    dropUnneededLookouts();
}

void InotifyFolderWatcher::unwatchAll() {
    for (const std::string& folder : watched_)
        watcher_->unwatch(folder);
    for (const std::string& folder : lookouts_) {
        if (!watched_.contains(folder))
            watcher_->unwatch(folder);
    }
    watched_.clear();
    roots_.clear();
    awaited_.clear();
    lookouts_.clear();
}

bool InotifyFolderWatcher::isWatching(const std::string& folder) const {
    return watcher_->isWatching(folder);
}

} // namespace talvor
