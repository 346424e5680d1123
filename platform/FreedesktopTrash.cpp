/*
 * Moves a file, folder or link into a trash folder on its own file system, together with an info
 * file that records where it came from. trash checks the path, picks the home trash or a per-user
 * one at the top of the file system, prepares its folders, then writes the info file before it
 * moves the entry. The helpers report through errno, so reason has to run before another system
 * call can change it. trash is const yet stores the last name and folder without a lock, so
 * threads need an object each.
 */
#include "platform/FreedesktopTrash.h"

#include "platform/SafeFileWrite.h"
#include "platform/UserFolders.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace talvor::platform {

namespace {

// Names in "info" carry ".trashinfo"; the longest name a folder entry can have leaves room for it.
constexpr std::size_t kMaxEntryName = 255 - 10;
// Bounds the search for a free name, so a crowded trash ends in an error and not in an endless
// loop.
constexpr int kMaxNameTries = 10000;

std::string reason(const std::string& path) {
    return path + ": " + std::strerror(errno);
}

// Returns false in every case, so a caller can set the text and leave in one statement; a null
// error just drops the text.
bool fail(std::string* error, const std::string& text) {
    if (error != nullptr)
        *error = text;
    return false;
}

// A private folder of ours: made 0700 when missing; a link or a file in its place is refused.
bool ensurePrivateFolder(const std::string& folder, std::string* error) {
    // EEXIST is no failure here: the checks below decide whether what already stands there will
    // do.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return fail(error, reason(folder));
    struct stat info {};
    // lstat looks at the entry itself, so a link to a folder fails S_ISDIR and is not followed.
    if (::lstat(folder.c_str(), &info) != 0)
        return fail(error, reason(folder));
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return fail(error, folder + ": not a trash folder of this user");
    return true;
}

// The mount point of the path's file system: the highest ancestor on the same device.
std::string topDirectory(const std::string& folder, dev_t device) {
    // Climbs while the parent is on the same device. With /mnt/usb/docs, /mnt/usb matches and /mnt
    // does not, so /mnt/usb is the result. The folder must be absolute: without a '/' the computed
    // parent would be the same string again and the loop would not end.
    std::string top = folder;
    while (top != "/") {
        std::string parent = top.substr(0, top.rfind('/'));
        if (parent.empty())
            parent = "/";
        struct stat info {};
        if (::stat(parent.c_str(), &info) != 0 || info.st_dev != device)
            break;
        top = parent;
    }
    return top;
}

// Works byte by byte, so a multi-byte character becomes several escapes. "a b%" gives "a%20b%25";
// a line feed becomes "%0A" and cannot start a new line in the info file.
std::string percentEncoded(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || std::strchr("/-_.~!$&'()*+,;=:@", byte) != nullptr;
        // strchr also finds the terminating zero of its list, so a zero byte would pass as plain
        // without the second test.
        if (plain && byte != 0) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 15];
        }
    }
    return encoded;
}

// write may take just part of the text, so the loop goes on from what was taken; an interrupted
// call is repeated.
bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// The status of the path's nearest existing folder (the path itself when it exists); false for a
// relative path none of whose folders exists.
bool statNearestExisting(const std::string& path, struct stat& info) {
    for (std::filesystem::path folder = path; !folder.empty(); folder = folder.parent_path()) {
        if (::stat(folder.c_str(), &info) == 0)
            return true;
        // The root is its own parent, so the climb has to stop here.
        if (folder == folder.parent_path())
            return false;
    }
    return false;
}

} // namespace

std::string FreedesktopTrash::homeTrash() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // A relative value is ignored as if the variable were unset.
    if (dataHome != nullptr && dataHome[0] == '/')
        return std::string(dataHome) + "/Trash";
    return (platform::UserFolders::home() / ".local/share/Trash").string();
}

std::string FreedesktopTrash::infoText(const std::string& originalPath, long long secondsSinceEpoch) {
    const std::time_t time = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm local{};
    ::localtime_r(&time, &local);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    return "[Trash Info]\nPath=" + percentEncoded(originalPath) + "\nDeletionDate=" + date + "\n";
}

bool FreedesktopTrash::trash(const std::string& path, std::string* error) const {
    if (path.empty() || path.front() != '/')
        return fail(error, path + ": not an absolute path");
    std::string entry = path;
    // With a trailing slash lstat would follow a link to its target. "/a/b/" becomes "/a/b",
    // parent "/a/" and name "b"; "/" keeps its one character, leaves an empty name and is refused
    // below.
    while (entry.size() > 1 && entry.back() == '/')
        entry.pop_back();
    const std::string parent = entry.substr(0, entry.rfind('/') + 1);
    const std::string name = entry.substr(parent.size());
    if (name.empty() || name == "." || name == "..")
        return fail(error, path + ": not an entry that can be trashed");
    struct stat info {};
    if (::lstat(entry.c_str(), &info) != 0)
        return fail(error, reason(entry));
    // The folder holding the entry decides the file system (a link is moved, not its target).
    struct stat holder {};
    if (::stat(parent.c_str(), &holder) != 0)
        return fail(error, reason(parent));

    std::string trashFolder = homeTrash();
    std::string infoPath = entry;
    // The home trash takes what lies on its own file system (its nearest existing folder tells).
    struct stat homeInfo {};
    // A rename cannot cross file systems, so the device of the holding folder is compared with
    // that of the home trash, or of its nearest existing ancestor while the trash is not there
    // yet.
    if (!statNearestExisting(trashFolder, homeInfo) || homeInfo.st_dev != holder.st_dev) {
        // Resolves links in the parent alone, so that the climb to the top directory follows real
        // folders; the name is added unresolved, since a link is trashed as itself.
        char* real = ::realpath(parent.c_str(), nullptr);
        if (real == nullptr)
            return fail(error, reason(parent));
        std::string realParent = real;
        std::free(real);
        const std::string top = topDirectory(realParent, holder.st_dev);
        trashFolder = (top == "/" ? std::string() : top) + "/.Trash-" + std::to_string(::getuid());
        // Below a top directory the info file names the path relative to it.
        const std::string full = realParent + (realParent == "/" ? "" : "/") + name;
        // For /mnt/usb/a/b.txt with the top /mnt/usb this gives "a/b.txt"; under "/" just the
        // leading slash goes.
        infoPath = top == "/" ? full.substr(1) : full.substr(top.size() + 1);
    } else {
        // ensurePrivateFolder makes a single level, so the folders above the trash have to exist
        // first.
        platform::UserFolders::create(std::filesystem::path(trashFolder).parent_path());
    }
    if (!ensurePrivateFolder(trashFolder, error) || !ensurePrivateFolder(trashFolder + "/files", error) ||
        !ensurePrivateFolder(trashFolder + "/info", error))
        return false;

    // A name of 250 bytes is cut to 237, which leaves room for ".10000" and ".trashinfo": 237 + 6
    // + 10 = 253, within 255.
    const std::string base = name.size() > kMaxEntryName ? name.substr(0, kMaxEntryName - 8) : name;
    const std::string text = infoText(infoPath, static_cast<long long>(std::time(nullptr)));
    for (int attempt = 1; attempt <= kMaxNameTries; ++attempt) {
        const std::string trashName = attempt == 1 ? base : base + "." + std::to_string(attempt);
        const std::string infoFile = trashFolder + "/info/" + trashName + ".trashinfo";
        // O_EXCL makes creation the reservation: of two trashings after one name, one gets the
        // file and the other sees EEXIST and tries the next, such as "b.txt.2".
        const int fd = ::open(infoFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return fail(error, reason(infoFile));
        }
        const bool written = writeAll(fd, text);
        const bool closed = ::close(fd) == 0;
        if (!written || !closed) {
            // The reason is taken before unlink, which may change errno.
            const std::string why = reason(infoFile);
            ::unlink(infoFile.c_str());
            return fail(error, why);
        }
        const std::string target = trashFolder + "/files/" + trashName;
        std::string moveError;
        if (moveWithoutReplacing(entry, target, &moveError)) {
            lastName_ = trashName;
            lastFolder_ = trashFolder;
            return true;
        }
        // Kept before unlink for the same reason: the choice between another name and giving up
        // rests on it. The info file goes in either case, as it would describe an entry that never
        // arrived.
        const int moveErrno = errno;
        ::unlink(infoFile.c_str());
        if (moveErrno == EEXIST)
            continue; // a stray entry in files without its info
        return fail(error,
                    moveErrno == EXDEV ? entry + ": the trash lies on another file system" : moveError);
    }
    return fail(error, entry + ": no free name in the trash");
}

} // namespace talvor::platform
