#include "platform/SafeFileWrite.h"

#include "platform/SystemError.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <vector>

namespace talvor::platform {

namespace {

// What stands in the way, in the user's words where the system's would puzzle: a refusal of the file
// itself, of its folder, or of the data written.
enum class Where { File, Folder, Data };

bool fail(std::string* error, const std::string& path, int code, Where where = Where::Data) {
    if (error == nullptr)
        return false;
    std::string why;
    switch (code) {
    case EACCES:
    case EPERM:
        why = where == Where::File     ? "the file is read-only"
              : where == Where::Folder ? "its folder is read-only: no file can be made there"
                                       : getSystemErrorText(code);
        break;
    case EROFS:
        why = "the file system is read-only";
        break;
    case ENOSPC:
    case EDQUOT:
        why = "the disk is full";
        break;
    case EFBIG:
        why = "the file is too large for the disk or for this program's file size limit";
        break;
    default:
        why = getSystemErrorText(code);
    }
    *error = path + ": " + why;
    return false;
}

mode_t modeForNewFile() {
    // Read the umask from procfs: setting it to read it would race with other threads creating files.
    mode_t mask = 022;
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, status) != nullptr) {
            unsigned value = 0;
            if (std::sscanf(line, "Umask: %o", &value) == 1) {
                mask = static_cast<mode_t>(value);
                break;
            }
        }
        std::fclose(status);
    }
    return 0666 & ~mask;
}

// Whether the user may give a file this group: the superuser any, others one of their own groups.
bool mayUseGroup(gid_t group) {
    if (::geteuid() == 0 || ::getegid() == group)
        return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int listed = ::getgroups(count, groups.data());
    for (int i = 0; i < listed; ++i)
        if (groups[static_cast<std::size_t>(i)] == group)
            return true;
    return false;
}

// The file a write of `path` replaces: a link is written through to the file it names.
bool resolveTarget(const std::string& path, std::string& target, std::string* error) {
    target = path;
    struct stat linkInfo {};
    if (::lstat(path.c_str(), &linkInfo) == 0 && S_ISLNK(linkInfo.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) == nullptr)
            return fail(error, path, errno);
        target = resolved;
    }
    return true;
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// mayReplaceFile for the resolved target and its status.
bool mayReplace(const std::string& target, const struct stat& existing, std::string* error) {
    const bool superuser = ::geteuid() == 0;
    if (::access(target.c_str(), W_OK) != 0)
        return fail(error, target, errno, Where::File);
    if (superuser && (existing.st_mode & 0222) == 0)
        return fail(error, target, EACCES, Where::File);
    // The new file is made and renamed in the folder.
    if (::access(folderOf(target).c_str(), W_OK | X_OK) != 0)
        return fail(error, target, errno, Where::Folder);
    if ((!superuser && existing.st_uid != ::geteuid()) || !mayUseGroup(existing.st_gid)) {
        if (error != nullptr)
            *error = target + ": its owner and group could not be kept";
        return false;
    }
    return true;
}

} // namespace

std::string writeRefusalText(const std::string& path, int code) {
    std::string text;
    fail(&text, path, code);
    return text;
}

bool mayReplaceFile(const std::string& path, std::string* error) {
    std::string target;
    if (!resolveTarget(path, target, error))
        return false;
    struct stat existing {};
    if (::stat(target.c_str(), &existing) != 0 || S_ISDIR(existing.st_mode))
        return true; // nothing to replace: the write itself says what is wrong
    return mayReplace(target, existing, error);
}

namespace {

// Local file systems that write a file's data before a rename that replaces another file (ext2/3/4
// share one magic; btrfs), and tmpfs, which keeps nothing over a crash anyway. Elsewhere (XFS, NFS,
// FUSE...) a crash or a late write error could leave an empty file or a failure told as success.
bool renameWritesDataFirst(int fd) {
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53UL:
    case 0x9123683EUL:
    case 0x01021994UL:
        return true;
    default:
        return false;
    }
}

} // namespace

bool writeFileSafely(const std::string& path, std::string_view bytes, std::string* error, DiskWait wait) {
    if (path.empty())
        return fail(error, path, ENOENT);

    std::string target;
    if (!resolveTarget(path, target, error))
        return false;

    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return fail(error, target, EISDIR);
    if (exists && !mayReplace(target, existing, error))
        return false;
    const mode_t mode = exists ? (existing.st_mode & 07777) : modeForNewFile();

    std::string temporary = target + ".tmp-XXXXXX";
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return fail(error, target, errno, Where::Folder);

    auto abandon = [&](int code) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return fail(error, target, code);
    };
    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return abandon(errno);
        }
        written += static_cast<std::size_t>(n);
    }
    if (exists) {
        struct stat made {};
        if (::fstat(fd, &made) != 0)
            return abandon(errno);
        if ((made.st_uid != existing.st_uid || made.st_gid != existing.st_gid) &&
            ::fchown(fd, existing.st_uid, existing.st_gid) != 0) {
            ::close(fd);
            ::unlink(temporary.c_str());
            if (error != nullptr)
                *error = target + ": its owner and group could not be kept";
            return false;
        }
    }
    // After the owner: a change of owner clears the set-id bits the mode may carry.
    const bool flushNow = wait == DiskWait::BeforeRename || !renameWritesDataFirst(fd);
    if (::fchmod(fd, mode) != 0 || (flushNow && ::fsync(fd) != 0))
        return abandon(errno);
    if (::close(fd) != 0) {
        int code = errno;
        ::unlink(temporary.c_str());
        return fail(error, target, code);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        int code = errno;
        ::unlink(temporary.c_str());
        return fail(error, target, code);
    }
    return true;
}

bool flushToDisk(const std::string& path, std::string* error) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr)
        return fail(error, path, errno);
    const std::string target = resolved;
    for (const std::string& entry : {target, folderOf(target)}) {
        const int fd = ::open(entry.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return fail(error, entry, errno);
        const bool flushed = ::fsync(fd) == 0;
        const int code = errno;
        ::close(fd);
        if (!flushed)
            return fail(error, entry, code);
    }
    return true;
}

bool moveWithoutReplacing(const std::string& from, const std::string& to, std::string* error) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (error != nullptr)
        *error = to + ": " + std::strerror(errno);
    return false;
}

} // namespace talvor::platform
