#pragma once

#include "platform/FolderChangeWatcher.h"
#include "platform/UiPoster.h"
#include "project/workspace/FolderWatcher.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The folder watcher of the project folders on Linux: the kernel's reports are posted to the UI
// thread and handed to the folder-change handler there, in the order they happened. The kernel
// watches one folder at a time, so a watched folder's whole subtree is watched, and folders that
// appear, move or vanish below it are followed before the handler hears of them. A folder asked for
// that does not exist yet (an output folder before the first build) is awaited: its nearest
// existing parent alone is watched for it, and it is watched from when it appears. The parent of
// every folder asked for is watched for that folder alone, so that one removed (or moved away) and
// made again outside the program is followed again: the handler hears its removal and its
// appearance under its own path.
namespace talvor {

class InotifyFolderWatcher : public FolderWatcher {
public:
    using Receiver = std::function<void(const platform::FolderChange&)>;

    // `receiver` runs on the UI thread that `poster` stands for.
    InotifyFolderWatcher(platform::UiPoster& poster, Receiver receiver);

    // The folder and every folder below it (directory links are not followed).
    void watch(const std::string& folder) override;
    void unwatch(const std::string& folder) override;
    void unwatchAll() override;
    bool isWatching(const std::string& folder) const;

private:
    struct Shared;
    void watchTree(const std::string& folder);
    // Forgets the folders at and below the path; with release the kernel stops watching them too.
    void forgetTree(const std::string& folder, bool release);
    // The same for a folder the kernel's watches followed to its new place.
    void forgetMovedTree(const std::string& oldPath, const std::string& newPath);
    // UI thread, before the receiver: keeps the watches in step with the change, and answers what
    // the receiver is to hear of it: nothing for a change in a folder watched only for a root below
    // it, a root's removal when it was moved away.
    std::optional<platform::FolderChange> follow(const platform::FolderChange& change);
    // Watches the root's parent for the root alone, unless the parent is watched anyway.
    void lookOutFor(const std::string& root);
    bool isRoot(const std::string& path) const;
    // Watches the nearest existing parent of the missing root, for the root to appear.
    void await(const std::string& root);
    // The root, or a folder on the way to it, appeared.
    void settleAwaited(const std::string& appeared);
    // Stops watching lookout folders that no awaited root needs any more.
    void dropUnneededLookouts();

    std::shared_ptr<Shared> shared_;
    std::unique_ptr<platform::FolderChangeWatcher> watcher_;
    std::vector<std::string> roots_;
    std::set<std::string> watched_;
    std::set<std::string> awaited_;  // roots that do not exist yet
    std::set<std::string> lookouts_; // parents watched for them alone
};

} // namespace talvor
