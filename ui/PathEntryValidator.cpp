/*
 * Decides whether a typed path may join a list, talking to the user through the prompter on the
 * way. An absolute path is first looked up on disk, and the result picks between refusing it,
 * reporting it and offering to create a folder. Whatever passes that step, and a relative path,
 * which skips it, is then compared with the items already listed. Only a false return refuses the
 * entry; a message alone does not.
 */
#include "ui/PathEntryValidator.h"

#include "core/PathUtils.h"
#include "core/ResourceStrings.h"
#include "resources/StringTable.h"

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>

namespace talvor {

namespace {

constexpr unsigned kInvalidPath = resources::IDS_ERROR_INVALID_PATH;
constexpr unsigned kCreateFolder = resources::IDS_DIRECTORY_PATH_NOT_EXIST_CREATE;
constexpr unsigned kInvalidFileType = resources::IDS_ERROR_INVALID_FILE_TYPE;
constexpr unsigned kArchiveMissing = resources::IDS_JAR_FILE_NOT_EXIST;
constexpr unsigned kClasspathCollision = resources::IDS_ERROR_CANNOT_ADD_THE_FOLDER;
constexpr unsigned kSourcesCollision = resources::IDS_ERROR_CANNOT_ADD_THE_FOLDER_33523;

enum class PathState { Exists, Missing, Impossible };

// stat follows links, so a link whose target is gone counts as missing.
PathState stateOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0)
        return PathState::Exists;
    // What stands for the invalid name of other systems: no file can ever be made there.
    if (errno == ENAMETOOLONG || errno == ENOTDIR || errno == ELOOP)
        return PathState::Impossible;
    return PathState::Missing;
}

// Gives paths one spelling before they are compared: "/a/b/../c//" becomes "/a/c". The slashes go
// first because lexically_normal keeps a trailing one, and the size check leaves the root "/"
// whole.
std::string withoutTrailingSlashes(std::string_view path) {
    std::string text(path);
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return std::filesystem::path(text).lexically_normal().generic_string();
}

} // namespace

bool PathEntryValidator::collides(std::string_view entry, const std::vector<std::string>& items) {
    std::string candidate = withoutTrailingSlashes(entry);
    for (const std::string& item : items) {
        // The item is tested for lying within the entry, not the reverse: entry "/src" collides
        // with item "/src/main", but entry "/src/main" passes beside item "/src". Swapping the
        // arguments would turn the rule around.
        if (isPathWithin(withoutTrailingSlashes(item), candidate))
            return true;
    }
    return false;
}

bool PathEntryValidator::validate(std::string_view text, PathListMode mode,
                                  const std::vector<std::string>& items) {
    if (text.empty())
        return true;
    std::string path(text);
    if (path.front() == '/') {
        switch (stateOf(path)) {
        case PathState::Impossible:
            prompter_.inform(loadResourceString(kInvalidPath), PromptIcon::Error);
            return false;
        case PathState::Missing:
            // The path is not on disk, so the extension alone tells an archive from a folder. In
            // Sources mode this is skipped and a missing "/lib/a.jar" is offered as a folder.
            if (mode == PathListMode::Classpath && !getFileExtension(withoutTrailingSlashes(path)).empty()) {
                std::string extension = getFileExtension(withoutTrailingSlashes(path));
                // Lower-cased so that ".JAR" passes too; tolower is undefined for negative char
                // values, hence the cast.
                for (char& c : extension)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                if (extension != ".jar") {
                    prompter_.inform(loadResourceString(kInvalidFileType), PromptIcon::Error);
                    return false;
                }
                prompter_.inform(loadResourceString(kArchiveMissing), PromptIcon::Error);
                // Leaves the switch past the folder offer, and the collision check still follows.
                break;
            }
            if (prompter_.ask(loadResourceString(kCreateFolder), PromptButtons::YesNo,
                              PromptIcon::Question) == PromptAnswer::Yes) {
                std::error_code error;
                // A folder that cannot be made is not reported: the entry stays, as typed.
                std::filesystem::create_directories(path, error);
            }
            break;
        case PathState::Exists:
            break;
        }
    }
    if (collides(path, items)) {
        prompter_.inform(
            loadResourceString(mode == PathListMode::Classpath ? kClasspathCollision : kSourcesCollision),
            PromptIcon::Error);
        return false;
    }
    return true;
}

} // namespace talvor
