#pragma once

#include "platform/FolderChangeWatcher.h"
#include "platform/UiPoster.h"
#include "project/FolderWatcher.h"

#include <functional>
#include <memory>

// The folder watcher of the project folders on Linux: the kernel's reports are posted to the UI
// thread and handed to the folder-change handler there, in the order they happened.
namespace talvor {

class InotifyFolderWatcher : public FolderWatcher {
public:
    using Receiver = std::function<void(const platform::FolderChange&)>;

    // `receiver` runs on the UI thread that `poster` stands for.
    InotifyFolderWatcher(platform::UiPoster& poster, Receiver receiver);

    void watch(const std::string& folder) override;
    void unwatch(const std::string& folder) override;
    void unwatchAll() override;
    bool isWatching(const std::string& folder) const;

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    std::unique_ptr<platform::FolderChangeWatcher> watcher_;
    std::vector<std::string> folders_;
};

} // namespace talvor
