#include "shell/PathOpenRules.h"

#include "core/FileUtils.h"
#include "core/PathUtils.h"
#include "core/ResourceStrings.h"
#include "resources/StringTable.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace talvor {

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
    return std::string(path.substr(0, path.size() - 4)) + ".cws";
}

std::string PathOpenRules::documentPath(std::string_view text,
                                        const std::function<bool(const std::string&)>& exists) {
    std::string whole(text);
    const std::size_t semicolon = whole.find(';');
    if (semicolon == std::string::npos || exists(whole)) {
        return whole;
    }
    return whole.substr(0, semicolon);
}

bool PathOpenRules::isRegularFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::string PathOpenRules::notOpenedText(const std::string& path, const std::string& reason) {
    if (isDirectory(path))
        return formatResourceString(resources::IDS_PATH_IS_FOLDER, {path});
    if (!fileExists(path) || reason.empty())
        return formatMessageString(loadResourceString(33493), {path});
    return formatResourceString(resources::IDS_FILE_NOT_OPENED, {path, reason});
}

} // namespace talvor
