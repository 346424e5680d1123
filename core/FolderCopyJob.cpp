/*
 * Copies a folder tree on a worker thread, either plainly or as a mirror that first removes
 * outdated files and leaves identical ones untouched. start() or startMirror() stores the settings
 * and then launches run(), which resolves both paths, prunes if mirroring, copies, sets done_ and
 * calls the completion on the worker thread. Problems with single entries are collected in
 * failures_ under a mutex while the copy goes on. Cancelling only sets a flag that the walks test
 * between entries, so a file already being copied is finished first.
 */
#include "core/FolderCopyJob.h"

#include "core/CurrentFailureText.h"
#include "core/LogLine.h"
#include "core/PathUtils.h"
#include "core/WorkerRegistration.h"
#include "platform/ThreadPriority.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talvor {

namespace fs = std::filesystem;

FolderCopyJob::~FolderCopyJob() {
    // Cancelled before the join, so the wait is for the current entry and not for the rest of the
    // tree. The job must not be destroyed from its own completion callback, as the worker would
    // then join itself.
    cancel();
    if (worker_.joinable())
        worker_.join();
}

bool FolderCopyJob::start(std::string sourceFolder, std::string targetFolder, Completion completion,
                          Prepare prepare) {
    // The thread stays joinable after run() has ended, and only the destructor joins it, so one
    // object runs one job. This also keeps the fields below from changing under a running worker.
    if (worker_.joinable())
        return false;
    source_ = std::move(sourceFolder);
    target_ = std::move(targetFolder);
    completion_ = std::move(completion);
    prepare_ = std::move(prepare);
    worker_ = std::thread([this] { run(); });
    return true;
}

bool FolderCopyJob::startMirror(std::string sourceFolder, std::string targetFolder, std::string extension,
                                Completion completion) {
    if (worker_.joinable())
        return false;
    // Set before start(), as the worker reads both fields without a lock. The extension limits
    // only what is pruned; files of every extension are copied.
    mirror_ = true;
    mirroredExtension_ = std::move(extension);
    return start(std::move(sourceFolder), std::move(targetFolder), std::move(completion));
}

bool FolderCopyJob::wait(std::uint32_t timeoutMs) {
    return done_.wait(timeoutMs);
}

void FolderCopyJob::cancel() {
    cancelled_ = true;
}

bool FolderCopyJob::succeeded() const {
    std::lock_guard lock(failuresMutex_);
    // False while the job is still running, even if nothing has failed so far.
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
    // The registration gets a callback that does the same as cancel().
    const WorkerRegistration registered("folder copy", [this] { cancelled_ = true; });
    try {
        platform::lowerCurrentThreadPriority();
        // Runs on the worker before the paths are resolved, so it may still change what is found
        // there. If it throws, nothing is copied and the job ends with a "stopped" failure.
        if (prepare_)
            prepare_();
        std::error_code error;
        // Both paths are resolved through links first, so a link cannot hide that the target lies
        // in the source, where the copy would find its own output.
        const fs::path source = fs::weakly_canonical(source_, error);
        const fs::path target = error ? fs::path() : fs::weakly_canonical(target_, error);
        if (error || !fs::is_directory(fs::symlink_status(source, error))) {
            fail(source_ + ": not a folder");
        } else if (isPathWithin(target.string(), source.string())) {
            fail(target_ + ": lies inside " + source_);
        } else {
            if (mirror_ && fs::is_directory(fs::symlink_status(target, error)))
                pruneTarget(source, target);
            copyTree(source, target);
            // Recorded as a failure, so that a copy cut short does not count as a success.
            if (cancelled_)
                fail("cancelled");
        }
    } catch (...) {
        fail("stopped: " + takeCurrentFailureText());
    }
    // Taken before done_ is set. wait() can therefore return while the completion is still
    // running.
    const bool ok = failures().empty();
    done_.set();
    if (completion_) {
        // An exception that left the thread function would end the program.
        try {
            completion_(ok);
        } catch (...) {
            const std::string failure = takeCurrentFailureText(); // always: it frees a Throwable
            TLOG_ERROR(logcat::ProjectManager, "folder copy: the completion callback threw: " << failure);
        }
    }
}

void FolderCopyJob::copyTree(const fs::path& source, const fs::path& target) {
    std::error_code error;
    // One explicit stack of folders to copy, so deep trees need no recursion.
    std::vector<std::pair<fs::path, fs::path>> pending{{source, target}};
    while (!pending.empty() && !cancelled_) {
        // Moved out before pop_back() destroys the pair.
        auto [from, to] = std::move(pending.back());
        pending.pop_back();
        // A folder made here holds no file yet: its files are written without looking for old ones.
        const bool fresh = fs::create_directories(to, error);
        // Tested apart from the result above, which is also false for a folder that already
        // existed. If a file is in the way, this folder is skipped with its subtree and the others
        // go on.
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
            // The status of the entry itself: a link to a folder is copied as a link and not
            // entered, so a link cycle cannot trap the walk.
            const fs::file_status status = it->symlink_status(error);
            std::error_code copyError;
            if (fs::is_symlink(status)) {
                // The old entry has to go first, as copy_symlink does not replace an existing
                // name. The link's text is copied unchanged, so a relative link is read from its
                // new place.
                fs::remove(copy, copyError);
                fs::copy_symlink(entry, copy, copyError);
            } else if (fs::is_directory(status)) {
                pending.emplace_back(entry, copy);
            } else if (fs::is_regular_file(status)) {
                copyFile(entry, copy, fresh);
            } else {
                // Pipes, sockets and devices end up here and are reported, not opened.
                copyError = std::make_error_code(std::errc::not_supported);
            }
            if (copyError)
                fail(entry.string() + ": " + copyError.message());
        }
        // A failed increment ends the loop like the end of the folder does; only the error tells
        // that entries were missed.
        if (error)
            fail(from.string() + ": " + error.message());
    }
}

namespace {

// Whether the two regular files hold the same bytes (false when either cannot be read).
bool sameBytes(const fs::path& a, const fs::path& b, std::uintmax_t size) {
    const int first = ::open(a.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (first < 0)
        return false;
    const int second = ::open(b.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (second < 0) {
        ::close(first);
        return false;
    }
    std::vector<char> left(65536);
    std::vector<char> right(65536);
    bool same = true;
    std::uintmax_t read = 0;
    // For 100000 bytes the rounds may read 65536 and 34464. Two empty files skip the loop and are
    // equal.
    while (same && read < size) {
        const ssize_t n = ::read(first, left.data(), left.size());
        if (n <= 0) {
            same = false;
            break;
        }
        std::size_t got = 0;
        // read() may deliver less than asked, so the second file is read until it matches the
        // first one's block. A file that ends early or fails counts as different, which costs only
        // a rewrite.
        while (got < static_cast<std::size_t>(n)) {
            const ssize_t m = ::read(second, right.data() + got, static_cast<std::size_t>(n) - got);
            if (m <= 0)
                break;
            got += static_cast<std::size_t>(m);
        }
        same = got == static_cast<std::size_t>(n) && std::memcmp(left.data(), right.data(), got) == 0;
        read += static_cast<std::uintmax_t>(n);
    }
    ::close(first);
    ::close(second);
    // The size was taken before the files were opened, so a source that has grown since is not
    // taken as equal.
    return same && read == size;
}

std::error_code lastError() {
    return {errno, std::system_category()};
}

// Copies a regular file to a name nothing has yet, created exclusively (EEXIST when the name is
// taken), with the source's permission bits; a file left half written is removed.
std::error_code copyToNewFile(const fs::path& from, const fs::path& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (in < 0)
        return lastError();
    struct stat status {};
    if (::fstat(in, &status) != 0) {
        const std::error_code error = lastError();
        ::close(in);
        return error;
    }
    // O_EXCL makes this fail when the name is taken, and that path returns before the unlink
    // below, so an existing file is not removed. Until the copy is complete, only the owner may
    // open the file.
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        const std::error_code error = lastError();
        ::close(in);
        return error;
    }
    std::error_code error;
    bool inKernel = true; // copy_file_range, which shares extents where the file system can
    for (;;) {
        // Without offsets both calls move the files' own positions, so after a switch to sendfile
        // the copy goes on where it stopped. Each call copies 1 GiB at most, and 0 marks the end
        // of the source.
        const ssize_t n = inKernel ? ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0)
                                   : ::sendfile(out, in, nullptr, 1 << 30);
        if (n > 0)
            continue;
        if (n == 0)
            break;
        if (errno == EINTR)
            continue;
        if (inKernel && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
            inKernel = false;
            continue;
        }
        error = lastError();
        break;
    }
    // Set on the open descriptor and not through open(), whose mode the umask would cut down.
    if (!error && ::fchmod(out, status.st_mode & 07777) != 0)
        error = lastError();
    // Some file systems report a failed write only at close, so its result counts as well.
    if (::close(out) != 0 && !error)
        error = lastError();
    ::close(in);
    if (error)
        ::unlink(to.c_str());
    return error;
}

} // namespace

void FolderCopyJob::copyFile(const fs::path& from, const fs::path& to, bool fresh) {
    std::error_code error;
    if (!mirror_) {
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
        if (error)
            fail(from.string() + ": " + error.message());
        else
            ++written_;
        return;
    }
    // In a folder made by this job no old file is expected, so the lookup is saved.
    const fs::file_status present =
        fresh ? fs::file_status(fs::file_type::not_found) : fs::symlink_status(to, error);
    if (fs::is_regular_file(present)) {
        const std::uintmax_t size = fs::file_size(from, error);
        std::error_code sizeError;
        // The sizes are compared first, so files of different length are not read. An equal file
        // is left alone and keeps its modification time.
        if (!error && fs::file_size(to, sizeError) == size && !sizeError && sameBytes(from, to, size)) {
            ++kept_;
            return;
        }
    }
    // No old file for a reader to keep (the first build's backup): written under its own name, with
    // no partial file to rename. A name taken meanwhile is replaced as any old file is.
    if (present.type() == fs::file_type::not_found) {
        error = copyToNewFile(from, to);
        if (!error) {
            ++written_;
            return;
        }
        // Only a taken name goes on to the replacement below; any other error would most likely
        // repeat there.
        if (error != std::errc::file_exists) {
            fail(from.string() + ": " + error.message());
            return;
        }
        error.clear();
    }
    // Written beside it and renamed into place: a program that has the old file open reads it whole.
    fs::path partial = to;
    // In the same folder as the target, so the rename stays within one file system and replaces
    // the old name in one step.
    partial += ".partial";
    fs::copy_file(from, partial, fs::copy_options::overwrite_existing, error);
    if (!error)
        fs::rename(partial, to, error);
    if (error) {
        std::error_code ignored;
        // Reached when either the copy or the rename failed, so that no partial file stays behind.
        fs::remove(partial, ignored);
        fail(from.string() + ": " + error.message());
        return;
    }
    ++written_;
}

void FolderCopyJob::pruneTarget(const fs::path& source, const fs::path& target) {
    std::error_code error;
    // Folders deepest last, so that emptied ones are removed bottom up afterwards.
    std::vector<fs::path> folders;
    std::vector<fs::path> pending{target};
    while (!pending.empty() && !cancelled_) {
        const fs::path folder = std::move(pending.back());
        pending.pop_back();
        // A folder is listed before its subfolders: t, t/a, t/a/b. The reverse walk at the end
        // meets t/a/b first, so t/a can be empty by its turn.
        folders.push_back(folder);
        fs::directory_iterator it(folder, error);
        if (error)
            continue;
        for (; it != fs::directory_iterator() && !cancelled_; it.increment(error)) {
            const fs::path& entry = it->path();
            const fs::file_status status = it->symlink_status(error);
            if (fs::is_directory(status)) {
                pending.push_back(entry);
                continue;
            }
            // Files with other extensions stay, even without an original, and so keep their folder
            // from being removed.
            if (!isSameExtension(getFileExtension(entry.filename().string()), mirroredExtension_))
                continue;
            std::error_code missing;
            // For target /t and source /s, the entry /t/a/X.class is looked up as /s/a/X.class.
            const fs::path original = source / entry.lexically_relative(target);
            // The link itself is looked up, so a source link whose target is gone still counts as
            // an original.
            if (!fs::exists(fs::symlink_status(original, missing))) {
                std::error_code removeError;
                fs::remove(entry, removeError);
            }
        }
    }
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
        // The target itself stays even when empty, as copyTree fills it next.
        if (*it == target)
            continue;
        std::error_code ignored;
        const fs::path original = source / it->lexically_relative(target);
        if (!fs::exists(fs::symlink_status(original, ignored)) && fs::is_empty(*it, ignored))
            fs::remove(*it, ignored);
    }
}

} // namespace talvor
