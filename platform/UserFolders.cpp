/*
 * Works out where the program keeps its files, trying the environment first and a default after
 * it, and creates folders on request. Config, state and runtime accept their XDG variable only
 * when it is absolute; documents come from user-dirs.dirs, which is itself looked up through the
 * config base folder. The path functions create nothing, so a caller has to run create() or
 * createPrivate() before writing there.
 */
#include "platform/UserFolders.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace talvor::platform {

namespace fs = std::filesystem;

namespace {

constexpr char kProgramFolder[] = "talvor";
constexpr char kDataFolder[] = "TALVOR Pro";

// A variable set to nothing counts as unset, so callers fall through to their default.
std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    return std::string(value);
}

// An XDG base folder: the variable when it holds an absolute path (relative ones are to be
// ignored), else the default below home.
fs::path baseFolder(const char* variable, const fs::path& defaultBelowHome) {
    if (std::optional<std::string> value = environment(variable)) {
        fs::path folder(*value);
        if (folder.is_absolute())
            return folder;
    }
    return UserFolders::home() / defaultBelowHome;
}

// The value of one line of user-dirs.dirs: a quoted shell word, "$HOME" allowed only at its start.
std::optional<fs::path> userDirValue(const std::string& text, const fs::path& home) {
    std::string value;
    if (!text.empty() && text.front() == '"') {
        bool closed = false;
        for (std::size_t i = 1; i < text.size(); ++i) {
            // A backslash makes the next character literal, so an escaped quote does not end the
            // value: "a\"b" yields a"b.
            if (text[i] == '\\' && i + 1 < text.size()) {
                value += text[++i];
            } else if (text[i] == '"') {
                closed = true;
                break;
            } else {
                value += text[i];
            }
        }
        if (!closed)
            return std::nullopt;
    } else {
        value = text.substr(0, text.find_first_of(" \t"));
    }
    for (const std::string prefix : {"$HOME", "${HOME}"}) {
        // The prefix must be the whole value or be followed by a slash; otherwise $HOMEX/Docs
        // would be taken for a folder below home.
        if (value.compare(0, prefix.size(), prefix) == 0 &&
            (value.size() == prefix.size() || value[prefix.size()] == '/')) {
            std::string rest = value.substr(prefix.size());
            // The slashes must go because joining a path with an absolute one discards the left
            // side: home / "/Docs" would be just /Docs. With home /home/u, "$HOME/Docs" leaves
            // "Docs" and gives /home/u/Docs.
            while (!rest.empty() && rest.front() == '/')
                rest.erase(0, 1);
            return rest.empty() ? home : home / rest;
        }
    }
    fs::path folder(value);
    if (!folder.is_absolute())
        return std::nullopt;
    return folder;
}

// XDG_DOCUMENTS_DIR from the user's user-dirs.dirs; the last assignment wins, as in a shell.
std::optional<fs::path> documentsFromUserDirs() {
    const fs::path home = UserFolders::home();
    std::ifstream file(baseFolder("XDG_CONFIG_HOME", ".config") / "user-dirs.dirs");
    std::optional<fs::path> found;
    const std::string key = "XDG_DOCUMENTS_DIR=";
    std::string line;
    while (std::getline(file, line)) {
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0)
            continue;
        // A later line that cannot be parsed leaves an earlier good value in place. A file that
        // cannot be opened ends the loop at once, and documents() then uses its default.
        if (std::optional<fs::path> value = userDirValue(line.substr(start + key.size()), home))
            found = value;
    }
    return found;
}

} // namespace

fs::path UserFolders::home() {
    if (std::optional<std::string> value = environment("HOME"))
        return *value;
    // Holds the strings that entry points to, so it must live until pw_dir has been copied into
    // the returned path.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result != nullptr &&
        result->pw_dir != nullptr)
        return result->pw_dir;
    return fs::path("/");
}

fs::path UserFolders::config() {
    return baseFolder("XDG_CONFIG_HOME", ".config") / kProgramFolder;
}

fs::path UserFolders::state() {
    return baseFolder("XDG_STATE_HOME", fs::path(".local") / "state") / kProgramFolder;
}

fs::path UserFolders::runtime() {
    if (std::optional<std::string> value = environment("XDG_RUNTIME_DIR")) {
        fs::path folder(*value);
        if (folder.is_absolute())
            return folder / kProgramFolder;
    }
    // /tmp is shared by all accounts; the user id keeps their folders apart.
    return fs::path("/tmp") / (std::string(kProgramFolder) + "-" + std::to_string(getuid()));
}

fs::path UserFolders::documents() {
    if (std::optional<fs::path> folder = documentsFromUserDirs())
        return *folder / kDataFolder;
    return home() / kDataFolder;
}

bool UserFolders::create(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    // Asks for the end state, since create_directories() also returns false when the folder was
    // already there.
    return fs::is_directory(folder, error);
}

bool UserFolders::createPrivate(const fs::path& folder) {
    if (folder.has_parent_path() && !create(folder.parent_path()))
        return false;
    // Made with its final mode in one step, so the folder is at no moment open to others.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    // It may have been there before us (in a shared folder, perhaps planted): only a real folder of ours will
    // do.
    struct stat status {};
    // lstat() does not follow a symbolic link, so a link to a folder fails the S_ISDIR test.
    if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::getuid())
        return false;
    // Any group or other bit triggers the change: 0755 & 0077 is 0055, while 0700 gives 0.
    if ((status.st_mode & 0077) != 0 && ::chmod(folder.c_str(), 0700) != 0)
        return false;
    return true;
}

} // namespace talvor::platform
