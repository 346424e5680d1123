#pragma once

#include "platform/ManualResetEvent.h"

#include <atomic>
#include <cstdint>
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
    // True once the copy has ended within the time-out.
    bool wait(std::uint32_t timeoutMs);
    // Asks the worker to stop after the entry it is copying.
    void cancel();

    // Valid once wait() said the copy ended: whether everything was copied, and what was not.
    bool succeeded() const;
    std::vector<std::string> failures() const;

private:
    void run();
    void fail(std::string message);

    std::string source_;
    std::string target_;
    Completion completion_;
    Prepare prepare_;
    std::thread worker_;
    std::atomic<bool> cancelled_{false};
    platform::ManualResetEvent done_;
    mutable std::mutex failuresMutex_;
    std::vector<std::string> failures_;
};

} // namespace talvor
