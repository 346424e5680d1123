/*
 * Passes folder changes to a receiver on the UI thread and keeps a list of the watched folders so
 * that all can be dropped at once. Each change is copied into a posted call, which holds the
 * receiver weakly.
 */
#include "project/InotifyFolderWatcher.h"

#include "core/LogCategory.h"
#include "core/LogLine.h"

#include <algorithm>

namespace talvor {

// What posted calls reach: a call still queued when the watcher is gone finds no receiver.
struct InotifyFolderWatcher::Shared {
    Receiver receiver;
};

InotifyFolderWatcher::InotifyFolderWatcher(platform::UiPoster& poster, Receiver receiver)
    : shared_(std::make_shared<Shared>(Shared{std::move(receiver)})) {
    std::weak_ptr<Shared> target = shared_;
    // The callback keeps a reference to poster, which must therefore outlive the watcher.
    watcher_ = std::make_unique<platform::FolderChangeWatcher>(
        [&poster, target](const platform::FolderChange& change) {
            poster.post([target, change] {
                // The locked pointer keeps the receiver alive until its call returns.
                if (auto shared = target.lock(); shared && shared->receiver)
                    shared->receiver(change);
            });
        });
}

void InotifyFolderWatcher::watch(const std::string& folder) {
    std::string error;
    if (!watcher_->watch(folder, &error)) {
        TLOG_WARNING(logcat::ProjectManager, "cannot watch " << error);
        return;
    }
    // A folder watched twice is listed once, and a failed watch is not listed.
    if (std::find(folders_.begin(), folders_.end(), folder) == folders_.end())
        folders_.push_back(folder);
}

void InotifyFolderWatcher::unwatch(const std::string& folder) {
    watcher_->unwatch(folder);
    std::erase(folders_, folder);
}

void InotifyFolderWatcher::unwatchAll() {
    // Goes to watcher_ directly, because this class's own unwatch would erase from the list being
    // walked.
    for (const std::string& folder : folders_)
        watcher_->unwatch(folder);
    folders_.clear();
}

bool InotifyFolderWatcher::isWatching(const std::string& folder) const {
    return watcher_->isWatching(folder);
}

} // namespace talvor
