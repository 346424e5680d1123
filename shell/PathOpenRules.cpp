/*
 * Sorts paths by their extension, cleans up a path given as text, and words the message for a path
 * that could not be opened. notOpenedText() tries the causes from the most particular to the most
 * general and leans on whyNotAFile(), which asks the file system afresh for what stands at the
 * path.
 */
#include "shell/PathOpenRules.h"

#include "core/FileUtils.h"
#include "core/PathUtils.h"
#include "core/ResourceStrings.h"
#include "core/TextConversions.h"
#include "resources/StringTable.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace talvor {

// The extension is given with its dot and compared without regard to case. The four-iterator form
// of std::equal also compares the lengths, so ".cw" does not match ".cws"; the casts are needed
// because tolower is undefined for negative char values.
bool PathOpenRules::hasExtension(std::string_view path, std::string_view extension) {
    const std::string own = getFileExtension(path);
    return std::equal(own.begin(), own.end(), extension.begin(), extension.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

bool PathOpenRules::isWorkspaceFile(std::string_view path) {
    return hasExtension(path, ".cws") || hasExtension(path, ".cpj") || hasExtension(path, ".cwi");
}

bool PathOpenRules::isProjectFile(std::string_view path) {
    return hasExtension(path, ".cpj");
}

bool PathOpenRules::isClassFile(std::string_view path) {
    return hasExtension(path, ".class");
}

std::string PathOpenRules::workspaceFileFor(std::string_view path) {
    if (!hasExtension(path, ".cwi")) {
        return std::string(path);
    }
    // The extension is four characters long: "a/demo.cwi" has 10, so the first 6 are kept and the
    // result is "a/demo.cws".
    return std::string(path.substr(0, path.size() - 4)) + ".cws";
}

// A semicolon may belong to a real file name, so the whole text is tried first. If "A.java;x" does
// not exist, the result is "A.java", which is not checked. Text without a semicolon comes back
// unchanged, without a call of exists.
std::string PathOpenRules::documentPath(std::string_view text,
                                        const std::function<bool(const std::string&)>& exists) {
    std::string whole(text);
    const std::size_t semicolon = whole.find(';');
    if (semicolon == std::string::npos || exists(whole)) {
        return whole;
    }
    return whole.substr(0, semicolon);
}

// An error while asking, such as a missing path, counts as false and does not throw.
bool PathOpenRules::isRegularFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// whyNotAFile() must come before the existence test, or a dangling link would be reported as
// simply not found.
std::string PathOpenRules::notOpenedText(const std::string& path, const std::string& reason) {
    if (isDirectory(path))
        return formatResourceString(resources::IDS_PATH_IS_FOLDER, {path});
    if (const std::string why = whyNotAFile(path); !why.empty())
        return formatResourceString(resources::IDS_FILE_NOT_OPENED, {path, why});
    if (!fileExists(path) || reason.empty())
        return formatMessageString(loadResourceString(resources::IDS_ERROR_1_NOT_FOUND), {path});
    return formatResourceString(resources::IDS_FILE_NOT_OPENED, {path, reason});
}

// The path goes through the CString conversion and back; if it survives unchanged there is nothing
// to report and the text is empty.
std::string PathOpenRules::nameNotUtf8Text(const std::string& path) {
    const std::string shown = cstringToUtf8(utf8ToCString(path.data(), path.size()));
    if (shown == path)
        return {};
    return formatResourceString(resources::IDS_FILE_NAME_NOT_UTF8, {shown});
}

// An empty result means no special reason was found, as for a regular file, a folder or a plainly
// missing path. stat follows links, so a link to a pipe is reported as a pipe.
std::string PathOpenRules::whyNotAFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (S_ISFIFO(info.st_mode))
            return "it is a named pipe (FIFO), not a file";
        if (S_ISSOCK(info.st_mode))
            return "it is a socket, not a file";
        if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
            return "it is a device, not a file";
        return {};
    }
    // errno still belongs to the failed stat, so no other call may come between.
    switch (errno) {
    case ELOOP:
        return "its symbolic links lead round in a loop";
    case EACCES:
        return "a folder on its way may not be read (permission denied)";
    case ENOTDIR:
        return "a part of its path is a file, not a folder";
    case ENAMETOOLONG:
        return "its name is too long";
    case ENOENT: {
        struct stat link {};
        // lstat looks at the link itself, which tells a link with a missing target from a path
        // where nothing exists.
        if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            char target[PATH_MAX];
            const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
            // readlink adds no terminating null, so the string is built from the returned length;
            // -1 and 0 take the other text.
            return length > 0
                       ? "it is a symbolic link to " + std::string(target, static_cast<std::size_t>(length)) +
                             ", which does not exist"
                       : "it is a symbolic link to nothing";
        }
        return {};
    }
    default:
        return {};
    }
}

} // namespace talvor
