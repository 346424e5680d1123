#pragma once

#include "platform/ManualResetEvent.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace talvor {

// Copies a folder tree in the background, on one worker thread of below-normal priority. Files are
// copied over existing ones; symbolic links are copied as links, never followed. A target inside
// the source is refused. The owner learns the outcome by waiting or through the completion callback,
// and the destructor cancels and joins the worker.
//
// A mirror makes the target hold what the source holds with as few writes as it can: a target file
// whose bytes equal its source's stays as it is, another is written beside it and renamed into its
// place (whoever reads the old one keeps it whole), one the target lacks is written under its own
// name, and the target's files of the mirrored extension
// that the source lacks go, with the folders they leave empty.
class FolderCopyJob {
public:
    // Runs on the worker thread when the copy has ended.
    using Completion = std::function<void(bool succeeded)>;
    // Runs on the worker thread before the copy (clearing the target there spares the caller's thread).
    using Prepare = std::function<void()>;

    FolderCopyJob() = default;
    ~FolderCopyJob();
    FolderCopyJob(const FolderCopyJob&) = delete;
    FolderCopyJob& operator=(const FolderCopyJob&) = delete;

    // False when this job was already started.
    bool start(std::string sourceFolder, std::string targetFolder, Completion completion = {},
               Prepare prepare = {});
    // A mirror of the source into the target; `extension` (".class") names the files that go from
    // the target when the source has none of their path. False when this job was already started.
    bool startMirror(std::string sourceFolder, std::string targetFolder, std::string extension,
                     Completion completion = {});
    // True once the copy has ended within the time-out.
    bool wait(std::uint32_t timeoutMs);
    // Asks the worker to stop after the entry it is copying.
    void cancel();

    // Valid once wait() said the copy ended: whether everything was copied, and what was not.
    bool succeeded() const;
    std::vector<std::string> failures() const;

    // Valid once the copy ended: the files written and those left as they were.
    std::size_t filesWritten() const { return written_; }
    std::size_t filesKept() const { return kept_; }

private:
    void run();
    void fail(std::string message);
    void copyTree(const std::filesystem::path& source, const std::filesystem::path& target);
    // `fresh`: the target's folder was made by this copy, so no file of the name is there.
    void copyFile(const std::filesystem::path& from, const std::filesystem::path& to, bool fresh);
    void pruneTarget(const std::filesystem::path& source, const std::filesystem::path& target);

    std::string source_;
    std::string target_;
    Completion completion_;
    Prepare prepare_;
    bool mirror_ = false;
    std::string mirroredExtension_;
    std::atomic<std::size_t> written_{0};
    std::atomic<std::size_t> kept_{0};
    std::thread worker_;
    std::atomic<bool> cancelled_{false};
    platform::ManualResetEvent done_;
    mutable std::mutex failuresMutex_;
    std::vector<std::string> failures_;
};

} // namespace talvor
