#pragma once

#include "core/FolderCopyJob.h"
#include "platform/UiPoster.h"
#include "project/model/AdmBase.h"
#include "project/model/UserPrompter.h"

#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Copies and moves files and folders dropped or pasted onto a folder of the project tree, on disk
// only (the folder watcher brings the changes into the model). Questions and errors go through the
// prompter. Folder copies run in the background; their failures are reported on the UI thread, to
// the failure handler when one is set, else in a message. UI thread only.
namespace talvor {

class FileTransfer {
public:
    // ui: where a background copy reports; nullptr: its failures go unreported.
    FileTransfer(UserPrompter& prompter, platform::UiPoster* ui);
    ~FileTransfer();
    FileTransfer(const FileTransfer&) = delete;
    FileTransfer& operator=(const FileTransfer&) = delete;

    // The paths of the items in order; nothing when there is none or one may not be transferred.
    static std::optional<std::vector<std::string>> collectSelectedPaths(const std::vector<AdmBase*>& items);

    // Copies each path into the folder, in order. Stops (false) on a folder copied into itself or
    // below itself (message), an item dropped onto itself, a declined overwrite or a failure
    // (message). Folders are copied in the background and not waited for.
    bool copyDroppedItems(const std::vector<std::string>& paths, const std::string& targetFolder);
    // Moves each path into the folder, in order. Stops (false) silently on an item already in that
    // folder or a folder moved below itself, and on a declined overwrite or a failure (message). An
    // existing destination is replaced atomically: it stays as it was when the move fails.
    bool moveDroppedItems(const std::vector<std::string>& paths, const std::string& targetFolder);

    // Import Files: copies each file into the target folder, each through a temporary name renamed
    // over the destination, so a failed copy keeps the old file. An existing destination asks
    // "Overwrite NAME?"; No skips that file. The failures, one line each.
    std::vector<std::string> importFiles(const std::vector<std::string>& files,
                                         const std::string& targetFolder);

    // Where a background folder copy's failures go (the source folder, one text per entry not
    // copied) in place of a message; empty: the message.
    using FailureHandler = std::function<void(const std::string& source, const std::vector<std::string>&)>;
    void setBackgroundFailureHandler(FailureHandler handler) { onFailures_ = std::move(handler); }

    // Background folder copies still running or not yet reported.
    std::size_t pendingFolderCopies() const { return jobs_.size(); }

private:
    // False, with the message, when the target folder is gone or no folder.
    bool reportUnusableTarget(const std::string& source, const std::string& target);
    bool copyFolderInBackground(const std::string& source, const std::string& destination);
    void finishJob(FolderCopyJob* job, const std::string& source, bool succeeded,
                   const std::vector<std::string>& failures);

    UserPrompter& prompter_;
    platform::UiPoster* ui_;
    FailureHandler onFailures_;
    std::list<std::unique_ptr<FolderCopyJob>> jobs_;
    // Lets posted reports of jobs outlive this object safely.
    std::shared_ptr<FileTransfer*> self_;
};

} // namespace talvor
