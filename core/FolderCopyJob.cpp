#include "core/FolderCopyJob.h"

#include "core/CurrentFailureText.h"
#include "core/LogLine.h"
#include "core/PathUtils.h"
#include "core/WorkerRegistration.h"
#include "platform/ThreadPriority.h"

#include <filesystem>

namespace talvor {

namespace fs = std::filesystem;

FolderCopyJob::~FolderCopyJob() {
    cancel();
    if (worker_.joinable())
        worker_.join();
}

bool FolderCopyJob::start(std::string sourceFolder, std::string targetFolder, Completion completion,
                          Prepare prepare) {
    if (worker_.joinable())
        return false;
    source_ = std::move(sourceFolder);
    target_ = std::move(targetFolder);
    completion_ = std::move(completion);
    prepare_ = std::move(prepare);
    worker_ = std::thread([this] { run(); });
    return true;
}

bool FolderCopyJob::wait(std::uint32_t timeoutMs) {
    return done_.wait(timeoutMs);
}

void FolderCopyJob::cancel() {
    cancelled_ = true;
}

bool FolderCopyJob::succeeded() const {
    std::lock_guard lock(failuresMutex_);
    return done_.isSet() && failures_.empty();
}

std::vector<std::string> FolderCopyJob::failures() const {
    std::lock_guard lock(failuresMutex_);
    return failures_;
}

void FolderCopyJob::fail(std::string message) {
    TLOG_WARNING(logcat::ProjectManager, "folder copy: " << message);
    std::lock_guard lock(failuresMutex_);
    failures_.push_back(std::move(message));
}

void FolderCopyJob::run() {
    const WorkerRegistration registered("folder copy", [this] { cancelled_ = true; });
    try {
        platform::lowerCurrentThreadPriority();
        if (prepare_)
            prepare_();
        std::error_code error;
        const fs::path source = fs::weakly_canonical(source_, error);
        const fs::path target = error ? fs::path() : fs::weakly_canonical(target_, error);
        if (error || !fs::is_directory(fs::symlink_status(source, error))) {
            fail(source_ + ": not a folder");
        } else if (isPathWithin(target.string(), source.string())) {
            fail(target_ + ": lies inside " + source_);
        } else {
            // One explicit stack of folders to copy, so deep trees need no recursion.
            std::vector<std::pair<fs::path, fs::path>> pending{{source, target}};
            while (!pending.empty() && !cancelled_) {
                auto [from, to] = std::move(pending.back());
                pending.pop_back();
                fs::create_directories(to, error);
                if (!fs::is_directory(to, error)) {
                    fail(to.string() + ": cannot create the folder");
                    continue;
                }
                fs::directory_iterator it(from, error);
                if (error) {
                    fail(from.string() + ": " + error.message());
                    continue;
                }
                for (; it != fs::directory_iterator() && !cancelled_; it.increment(error)) {
                    const fs::path& entry = it->path();
                    const fs::path copy = to / entry.filename();
                    const fs::file_status status = it->symlink_status(error);
                    std::error_code copyError;
                    if (fs::is_symlink(status)) {
                        fs::remove(copy, copyError);
                        fs::copy_symlink(entry, copy, copyError);
                    } else if (fs::is_directory(status)) {
                        pending.emplace_back(entry, copy);
                    } else if (fs::is_regular_file(status)) {
                        fs::copy_file(entry, copy, fs::copy_options::overwrite_existing, copyError);
                    } else {
                        copyError = std::make_error_code(std::errc::not_supported);
                    }
                    if (copyError)
                        fail(entry.string() + ": " + copyError.message());
                }
                if (error)
                    fail(from.string() + ": " + error.message());
            }
            if (cancelled_)
                fail("cancelled");
        }
    } catch (...) {
        fail("stopped: " + takeCurrentFailureText());
    }
    const bool ok = failures().empty();
    done_.set();
    if (completion_) {
        try {
            completion_(ok);
        } catch (...) {
            const std::string failure = takeCurrentFailureText(); // always: it frees a Throwable
            TLOG_ERROR(logcat::ProjectManager, "folder copy: the completion callback threw: " << failure);
        }
    }
}

} // namespace talvor
