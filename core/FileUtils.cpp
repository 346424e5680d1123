/*
 * Tests paths, makes and clears folder trees, and reads and writes whole files, reporting failures
 * as results with a reason instead of leaving them to the caller's errno. The text functions sit
 * on the byte functions: readTextFile decodes what readRegularFile delivers, and writeTextFile
 * encodes first and then replaces the file in one step. folderProblem builds on pathSyntaxProblem
 * and on a trial in the nearest existing folder, so it can answer before createDirectoryTree is
 * called.
 */
#include "core/FileUtils.h"

#include "core/PathUtils.h"
#include "core/ResourceStrings.h"
#include "core/TextConversions.h"
#include "core/UserReporter.h"
#include "platform/SafeFileWrite.h"
#include "platform/SystemError.h"
#include "platform/UserFolders.h"
#include "resources/StringTable.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talvor {

namespace fs = std::filesystem;

namespace {

// The system default page is treated as UTF-8 too.
bool isUtf8(unsigned codePage) {
    return codePage == kCodePageUtf8 || codePage == kCodePageSystemDefault;
}

// is_directory() follows a link, so the second test is what keeps a tree deletion from entering a
// folder that is only linked.
bool isRealDirectory(const fs::directory_entry& entry) {
    std::error_code error;
    return entry.is_directory(error) && !entry.is_symlink(error);
}

std::string reasonOf(int error) {
    return std::strerror(error);
}

// Whether a new entry can be made in the folder: the superuser passes every permission test, so
// it makes (and removes) a hidden folder there.
std::optional<std::string> entriesRefused(const std::string& folder) {
    // A new entry needs both write and search permission on the folder. The path must not be
    // empty, as back() below needs a character; folderProblem tests that first.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return folder + ": " + reasonOf(errno);
    if (::geteuid() != 0)
        return std::nullopt;
    // mkdtemp fills in the X's in place, so the name is new and the rmdir below takes away just
    // the folder made here.
    std::string probe = folder + (folder.back() == '/' ? "" : "/") + ".talvor-probe-XXXXXX";
    // The system's word alone would puzzle: /proc answers "No such file or directory" although it is
    // there.
    if (::mkdtemp(probe.data()) == nullptr)
        return folder + ": no folder can be made in it (" + reasonOf(errno) + ")";
    ::rmdir(probe.c_str());
    return std::nullopt;
}

// Tells the caller whether the folder may now be removed. With X.class in a and Y.txt in a/b,
// X.class goes, but b answers false because of Y.txt, so b stays and a answers false as well.
bool deleteTree(const fs::path& folder, const std::string& extension) {
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error)
        return true; // nothing listed, nothing left behind by us
    bool everythingRemoved = true;
    for (const fs::directory_entry& entry : it) {
        if (isRealDirectory(entry)) {
            if (deleteTree(entry.path(), extension))
                everythingRemoved = fs::remove(entry.path(), error) && everythingRemoved;
            else
                everythingRemoved = false;
        } else if (isSameExtension(getFileExtension(entry.path().filename().string()), extension)) {
            // remove() stands before the flag, so it still runs after an earlier entry has made
            // the flag false.
            everythingRemoved = fs::remove(entry.path(), error) && everythingRemoved;
        } else {
            everythingRemoved = false;
        }
    }
    return everythingRemoved;
}

// The folders no tree deletion may start from, whatever the settings say.
bool isProtectedFolder(const std::string& folder) {
    if (folder.empty())
        return true;
    std::error_code error;
    // Links and ".." are resolved before the comparison, so "/usr/.." is recognised as the root
    // folder.
    const fs::path resolved = fs::weakly_canonical(folder, error);
    if (error)
        return true;
    const fs::path home = fs::weakly_canonical(platform::UserFolders::home(), error);
    return resolved == resolved.root_path() || (!error && resolved == home);
}

} // namespace

bool fileExists(const std::string& path) {
    std::error_code error;
    return !path.empty() && fs::exists(path, error);
}

bool isDirectory(const std::string& path) {
    std::error_code error;
    return !path.empty() && fs::is_directory(path, error);
}

bool isFileMissingOrEmpty(const std::string& path) {
    std::error_code error;
    const auto size = fs::file_size(path, error);
    return error || size == 0;
}

std::optional<std::string> pathSyntaxProblem(const std::string& path) {
    if (path.empty() || path.front() != '/')
        return std::string("not an absolute path");
    // PATH_MAX counts the closing NUL, so the longest path let through has PATH_MAX - 1 bytes.
    if (path.size() >= PATH_MAX || path.find('\0') != std::string::npos)
        return reasonOf(ENAMETOOLONG);
    std::size_t start = 1;
    while (start < path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        // For "/ab/c" the names checked are the ranges 1 to 3 and 4 to 5. A doubled slash gives an
        // empty name, which passes.
        if (end - start > NAME_MAX)
            return reasonOf(ENAMETOOLONG);
        start = end + 1;
    }
    struct stat info {};
    // Other errors are no problem here: ENOENT, for one, only means that the path is still to be
    // made.
    if (::stat(path.c_str(), &info) != 0 && (errno == ENOTDIR || errno == ELOOP || errno == ENAMETOOLONG))
        return reasonOf(errno);
    return std::nullopt;
}

std::optional<std::string> folderProblem(const std::string& path) {
    if (std::optional<std::string> syntax = pathSyntaxProblem(path))
        return syntax;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode) ? std::nullopt : std::optional<std::string>(reasonOf(ENOTDIR));
    // Nothing is at the path, so its nearest existing ancestor decides: that is where
    // createDirectoryTree would make the first new folder.
    const std::string nearest = getNearestExistingFolder(path);
    if (nearest.empty() || !isDirectory(nearest))
        return reasonOf(ENOTDIR);
    return entriesRefused(nearest);
}

bool createDirectoryTree(const std::string& folder, std::string* error) {
    if (folder.empty()) {
        if (error != nullptr)
            *error = platform::writeRefusalText(folder, ENOENT);
        return false;
    }
    std::error_code made;
    fs::create_directories(folder, made);
    // The state afterwards decides, not the call's result: create_directories also answers false
    // when the folder was there already.
    if (isDirectory(folder))
        return true;
    if (error != nullptr) {
        std::string shown = folder;
        // Trailing slashes are dropped for the message only, and "/" itself keeps its one.
        while (shown.size() > 1 && shown.back() == '/')
            shown.pop_back();
        *error = platform::writeRefusalText(shown, made ? made.value() : ENOTDIR);
    }
    return false;
}

std::uint64_t countFilesInTree(const std::string& folder) {
    std::error_code error;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
    if (error)
        return 0;
    std::uint64_t count = 0;
    // A failed increment turns the iterator into the end, so the walk stops there and the count
    // reached so far is returned.
    for (; it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (error)
            break;
        if (!isRealDirectory(*it))
            ++count;
    }
    return count;
}

bool deleteFilesWithExtension(const std::string& folder, const std::string& extension) {
    // An empty extension is refused as well, before anything is listed.
    if (extension.empty() || isProtectedFolder(folder))
        return false;
    return deleteTree(folder, extension);
}

bool readRegularFile(const std::string& path, std::string& bytes, std::string* error) {
    const auto fail = [&](int code, const char* reason) {
        if (error != nullptr)
            *error =
                path + ": " + (reason != nullptr ? std::string(reason) : platform::getSystemErrorText(code));
        return false;
    };
    // Non-blocking, so that opening a pipe without a writer does not wait; the status is taken from
    // the opened descriptor, so the checked file is the file read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return fail(errno, nullptr);
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        // Saved first, because close() may change errno.
        const int code = errno;
        ::close(fd);
        return fail(code, nullptr);
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return S_ISDIR(status.st_mode) ? fail(EISDIR, nullptr) : fail(0, "not a regular file");
    }
    std::string read;
    // The size is only a hint for the allocation. The loop below reads until read() answers 0, so
    // a file that grows or reports size 0 is still read to its end.
    read.reserve(static_cast<std::size_t>(std::max<off_t>(status.st_size, 0)));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            read.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            // A read interrupted by a signal matches none of these branches and is simply tried
            // again.
            break;
        } else if (errno != EINTR) {
            const int code = errno;
            ::close(fd);
            return fail(code, nullptr);
        }
    }
    ::close(fd);
    // The caller's string is touched only here, so a failed read leaves it as it was.
    bytes = std::move(read);
    return true;
}

std::int64_t readTextFile(const std::string& path, std::string& text, unsigned codePage, std::string* error) {
    std::string bytes;
    if (!readRegularFile(path, bytes, error))
        return -1;
    if (isUtf8(codePage))
        text = cstringToUtf8(utf8ToCString(bytes.data(), bytes.size())); // invalid bytes become U+FFFD
    else
        text = cstringToUtf8(multiByteToCString(bytes.data(), bytes.size(), codePage));
    // The count is of bytes in the file, not in the text: a lone invalid byte in a UTF-8 file
    // counts 1, though its U+FFFD takes 3 bytes in text.
    return static_cast<std::int64_t>(bytes.size());
}

std::int64_t writeTextFile(const std::string& path, std::string_view text, unsigned codePage) {
    std::string encoded = isUtf8(codePage)
                              ? std::string(text)
                              : cstringToMultiByte(utf8ToCString(text.data(), text.size()), codePage);
    std::string error;
    if (!platform::writeFileSafely(path, encoded, &error)) {
        reportToUser(ReportKind::Error, loadResourceString(resources::IDS_CANNOT_OPEN_TEMPLATE_FILE) + error);
        return -1;
    }
    // The encoded size, which can differ from text.size(): "é" is 2 bytes in UTF-8 but 1 in a
    // Latin-1 page.
    return static_cast<std::int64_t>(encoded.size());
}

} // namespace talvor
