/*
 * Carries out drops, pastes and imports on disk. Copied files are first built under a hidden
 * temporary name in the target folder and then renamed over the destination, so the old content
 * stays until the new is whole. Moves try a rename first and copy only across file systems.
 * Folders dropped for copying go instead to a FolderCopyJob held in jobs_, whose report is posted
 * to the UI thread and ends in finishJob. The shared cell self_ tells such a report whether this
 * object still exists.
 */
#include "panes/FileTransfer.h"

#include "core/FolderCopyJob.h"
#include "core/PathUtils.h"
#include "core/ResourceStrings.h"
#include "panes/ProjectTreeRules.h"
#include "platform/UiPoster.h"
#include "project/model/AdmBase.h"
#include "project/model/UserPrompter.h"
#include "resources/StringTable.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

namespace talvor {

namespace fs = std::filesystem;

namespace {

// Trailing slashes go first, so "/p/src/" gives "src" and not an empty name.
std::string lastComponent(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The status is that of the link itself, so a dangling link counts as an entry that a copy or move
// would replace.
bool entryExists(const std::string& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// A link to a folder is no directory here, which makes the callers copy the link and not the tree
// behind it.
bool isDirectory(const std::string& path) {
    std::error_code error;
    return fs::is_directory(fs::symlink_status(path, error));
}

// Why the folder cannot receive files (it went, or is a file), naming it; empty when it can.
std::string unusableFolder(const std::string& folder) {
    // Unlike isDirectory this follows links, so a link to a folder is accepted as a target.
    std::error_code error;
    if (fs::is_directory(folder, error))
        return {};
    return folder + ": " + std::strerror(entryExists(folder) ? ENOTDIR : ENOENT);
}

// A name in the folder that nothing holds yet, hidden, for the steps of a replacement.
std::string temporaryNameIn(const std::string& folder, const std::string& name) {
    // A small engine: a thread's static storage is zeroed in every thread's creation (5 KB for
    // the Mersenne twister); the loop below settles any collision.
    static thread_local std::minstd_rand random{std::random_device{}()};
    for (;;) {
        // The name lies in the same folder as the final one, so the later rename stays within one
        // file system. For "a.txt" in "/p" it looks like "/p/.a.txt.talvor-" and a number below
        // 1000000000.
        const std::string candidate =
            folder + "/." + name + ".talvor-" + std::to_string(random() % 1000000000u);
        if (!entryExists(candidate))
            return candidate;
    }
}

void removeTree(const std::string& path) {
    std::error_code error;
    fs::remove_all(path, error);
}

// Copies a file or a folder tree (links as links) to a path that does not exist yet.
bool copyEntry(const std::string& source, const std::string& destination, std::string& error) {
    std::error_code code;
    if (isDirectory(source))
        fs::copy(source, destination, fs::copy_options::recursive | fs::copy_options::copy_symlinks, code);
    else if (fs::is_symlink(fs::symlink_status(source, code)))
        fs::copy_symlink(source, destination, code);
    else
        fs::copy_file(source, destination, code);
    if (code) {
        error = code.message();
        // A half-made copy is deleted. This is why the destination must not exist beforehand:
        // whatever stands at that path is lost on failure.
        removeTree(destination);
        return false;
    }
    return true;
}

// Puts `staged` (in the destination's folder) in place of `destination`. A file or link replaces
// atomically by rename(2); a folder, which rename cannot replace unless it is empty, swaps with the
// old one moved aside, and the old one is put back when the swap fails.
bool replaceWith(const std::string& staged, const std::string& destination, std::string& error) {
    if (::rename(staged.c_str(), destination.c_str()) == 0)
        return true;
    // Saved at once, since later calls may overwrite errno.
    const int code = errno;
    // These codes mean that a folder stands on one side or both: a folder over a non-empty folder,
    // a file over a folder, or a folder over a file. Anything else, such as EXDEV, goes back to
    // the caller as text with the destination untouched.
    if (code != ENOTEMPTY && code != EEXIST && code != EISDIR && code != ENOTDIR) {
        error = std::strerror(code);
        return false;
    }
    // The old entry is renamed within its own folder, "." for a bare name, so moving it aside and
    // back copies no data.
    const std::string aside = temporaryNameIn(
        getDirectoryPart(destination).empty() ? "." : withoutTrailingSlash(getDirectoryPart(destination)),
        lastComponent(destination));
    if (::rename(destination.c_str(), aside.c_str()) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (::rename(staged.c_str(), destination.c_str()) != 0) {
        // The reason is taken before the rename that puts the old entry back, which could change
        // errno.
        error = std::strerror(errno);
        ::rename(aside.c_str(), destination.c_str());
        return false;
    }
    // The old entry is deleted only once the new one holds its name.
    removeTree(aside);
    return true;
}

} // namespace

// self_ holds a pointer to this object in a shared cell. Posted reports keep only a weak reference
// to the cell and look through it before calling back.
FileTransfer::FileTransfer(UserPrompter& prompter, platform::UiPoster* ui)
    : prompter_(prompter), ui_(ui), self_(std::make_shared<FileTransfer*>(this)) {}

// The cell is nulled before the jobs are joined, so a report posted by a worker that finishes
// during the join finds no object to call.
FileTransfer::~FileTransfer() {
    *self_ = nullptr;
    // The jobs' destructors cancel and join their workers.
    jobs_.clear();
}

std::optional<std::vector<std::string>>
FileTransfer::collectSelectedPaths(const std::vector<AdmBase*>& items) {
    if (items.empty())
        return std::nullopt;
    std::vector<std::string> paths;
    for (const AdmBase* item : items) {
        // One item that may not be transferred voids the whole selection; no partial list is
        // returned.
        if (!canTransferItem(item))
            return std::nullopt;
        paths.push_back(item->getPath());
    }
    return paths;
}

// Works through the paths in order and leaves those already copied in place when it stops. True
// means that files are copied and folder copies have started; how a folder copy ended is known
// only in finishJob.
bool FileTransfer::copyDroppedItems(const std::vector<std::string>& paths, const std::string& targetFolder) {
    const std::string target = withoutTrailingSlash(targetFolder);
    if (!paths.empty() && !reportUnusableTarget(withoutTrailingSlash(paths.front()), target))
        return false;
    for (const std::string& dropped : paths) {
        const std::string source = withoutTrailingSlash(dropped);
        const std::string destination = target + "/" + lastComponent(source);
        // Tested before the equality below because this case gets a message: "/p/a" dropped on
        // "/p/a/b" is refused aloud, while "/p/a" dropped on "/p" stops silently.
        if (isPathWithin(target, source)) {
            prompter_.inform(loadResourceString(resources::IDS_COPY_INTO_SUBFOLDER), PromptIcon::Error);
            return false;
        }
        // A copy onto itself would truncate what it reads.
        if (destination == source)
            return false;
        const bool replacing = entryExists(destination);
        if (replacing && prompter_.ask(loadResourceString(resources::IDS_CONFIRM_OVERWRITE),
                                       PromptButtons::YesNo, PromptIcon::Question) != PromptAnswer::Yes)
            return false;
        if (isDirectory(source)) {
            if (!copyFolderInBackground(source, destination))
                return false;
            continue;
        }
        std::string error;
        // Copying beside the destination keeps an existing file intact if the copy fails midway.
        const std::string staged = temporaryNameIn(target, lastComponent(source));
        if (!copyEntry(source, staged, error) || !replaceWith(staged, destination, error)) {
            removeTree(staged);
            prompter_.inform(formatResourceString(resources::IDS_TRANSFER_FAILED, {source, error}),
                             PromptIcon::Error);
            return false;
        }
    }
    return true;
}

// Tries the cheapest way first: a rename, then a copy followed by deleting the source when the two
// lie on different file systems. Items moved before a stop stay moved.
bool FileTransfer::moveDroppedItems(const std::vector<std::string>& paths, const std::string& targetFolder) {
    const std::string target = withoutTrailingSlash(targetFolder);
    if (!paths.empty() && !reportUnusableTarget(withoutTrailingSlash(paths.front()), target))
        return false;
    for (const std::string& dropped : paths) {
        const std::string source = withoutTrailingSlash(dropped);
        const std::string destination = target + "/" + lastComponent(source);
        if (destination == source || isPathWithin(target, source))
            return false;
        const bool replacing = entryExists(destination);
        if (replacing && prompter_.ask(loadResourceString(resources::IDS_CONFIRM_OVERWRITE),
                                       PromptButtons::YesNo, PromptIcon::Question) != PromptAnswer::Yes)
            return false;
        std::string error;
        bool moved = false;
        if (!replacing) {
            // Never replaces what appeared meanwhile.
            moved =
                ::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) == 0;
            // EXDEV leaves error empty, and an empty error with moved still false is the signal
            // for the copy below.
            if (!moved && errno != EXDEV) {
                error = std::strerror(errno);
            }
        } else {
            // The source itself serves as the staged entry, so no data is copied within one file
            // system.
            moved = replaceWith(source, destination, error);
            // replaceWith hands back only text, so the cross-device case is recognised by
            // comparing with the same strerror text, then cleared to reach the copy below.
            if (!moved && error == std::strerror(EXDEV))
                error.clear();
        }
        if (!moved && error.empty()) {
            // Another file system: a copy beside the destination replaces it, then the source goes.
            const std::string staged = temporaryNameIn(target, lastComponent(source));
            // The source is removed only after both steps succeed; until then it is the only
            // complete copy.
            moved = copyEntry(source, staged, error) && replaceWith(staged, destination, error);
            if (moved)
                removeTree(source);
            else
                removeTree(staged);
        }
        if (!moved) {
            prompter_.inform(replacing
                                 ? loadResourceString(resources::IDS_CANNOT_OVERWRITE)
                                 : formatResourceString(resources::IDS_TRANSFER_FAILED, {source, error}),
                             PromptIcon::Error);
            return false;
        }
    }
    return true;
}

// The callers pass the first dropped path, so a bad target gives one message for the whole drop,
// before any question is asked.
bool FileTransfer::reportUnusableTarget(const std::string& source, const std::string& target) {
    const std::string why = unusableFolder(target);
    if (why.empty())
        return true;
    // The folder is what is missing, not the file that was to go there.
    prompter_.inform(formatResourceString(resources::IDS_TRANSFER_FAILED, {source, why}), PromptIcon::Error);
    return false;
}

// Unlike the drop methods, this goes on after a refusal or a failure and shows no error itself;
// the caller gets the list. A declined file is not listed as a failure.
std::vector<std::string> FileTransfer::importFiles(const std::vector<std::string>& files,
                                                   const std::string& targetFolder) {
    const std::string target = withoutTrailingSlash(targetFolder);
    std::vector<std::string> failures;
    for (const std::string& file : files) {
        const std::string destination = target + "/" + lastComponent(file);
        if (destination == file)
            continue; // already there
        if (entryExists(destination)) {
            const std::string question =
                loadResourceStringWithName(resources::IDS_CONFIRMATION_OVERWRITE_S, destination);
            if (prompter_.ask(question, PromptButtons::YesNo, PromptIcon::Question) != PromptAnswer::Yes)
                continue;
        }
        std::string error;
        const std::string staged = temporaryNameIn(target, lastComponent(file));
        // A folder is refused before anything is copied, which leaves error empty and yields the
        // text "not a file".
        if (isDirectory(file) || !copyEntry(file, staged, error) ||
            !replaceWith(staged, destination, error)) {
            removeTree(staged);
            failures.push_back(file + ": " + (error.empty() ? std::string("not a file") : error));
        }
    }
    return failures;
}

bool FileTransfer::copyFolderInBackground(const std::string& source, const std::string& destination) {
    // Jobs that ended are let go (their reports, if any, are already on their way).
    jobs_.remove_if([](const auto& held) { return held->wait(0); });
    auto job = std::make_unique<FolderCopyJob>();
    FolderCopyJob* raw = job.get();
    // The list owns the job before it starts, and a job that fails to start is still the last
    // element, so pop_back removes just that one.
    jobs_.push_back(std::move(job));
    std::weak_ptr<FileTransfer*> owner = self_;
    platform::UiPoster* ui = ui_;
    const bool started = raw->start(source, destination, [owner, ui, raw, source](bool succeeded) {
        if (ui == nullptr)
            return;
        // Failures are copied out before posting, because the job may already be let go when the
        // report runs. After that, raw serves only as an identity to compare.
        std::vector<std::string> failures = succeeded ? std::vector<std::string>() : raw->failures();
        ui->post([owner, raw, source, succeeded, failures] {
            // An expired cell or a null pointer in it means the FileTransfer is gone, and the
            // report is dropped.
            if (auto held = owner.lock(); held != nullptr && *held != nullptr)
                (*held)->finishJob(raw, source, succeeded, failures);
        });
    });
    if (!started) {
        jobs_.pop_back();
        prompter_.inform(formatResourceString(resources::IDS_TRANSFER_FAILED, {source, "no worker"}),
                         PromptIcon::Error);
    }
    return started;
}

void FileTransfer::finishJob(FolderCopyJob* job, const std::string& source, bool succeeded,
                             const std::vector<std::string>& failures) {
    // Finds nothing if a later folder copy already let this job go; the report still goes out,
    // since it relies on its own copies.
    jobs_.remove_if([job](const auto& held) { return held.get() == job; });
    if (succeeded)
        return;
    if (onFailures_) {
        onFailures_(source, failures);
        return;
    }
    std::string details;
    for (const std::string& failure : failures)
        details += (details.empty() ? "" : "\n") + failure;
    prompter_.inform(formatResourceString(resources::IDS_TRANSFER_FAILED, {source, details}),
                     PromptIcon::Error);
}

} // namespace talvor
