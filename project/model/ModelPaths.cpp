/*
 * Converts paths between the form the model stores and the absolute form used at run time, and
 * applies the text rules for class paths, item paths and project names. Drive-letter paths pass
 * through reading and writing untouched. projectNameProblem holds the whole naming rule;
 * isValidProjectName only asks whether it had something to report.
 */
#include "project/model/ModelPaths.h"

#include "classpath/RuntimeImage.h"
#include "core/PathUtils.h"
#include "core/ResourceStrings.h"
#include "core/TextConversions.h"
#include "resources/StringTable.h"

#include <filesystem>

namespace talvor {

namespace {

// Works on the text alone, without looking at the disk, and leaves relative paths as they are.
// lexically_normal keeps a trailing slash, so "/a/b/../" becomes "/a/" and the loop makes it "/a";
// the root "/" stays.
std::string normalised(const std::string& path) {
    if (path.empty() || path.front() != '/')
        return path;
    std::string result = std::filesystem::path(path).lexically_normal().string();
    while (result.size() > 1 && result.back() == '/')
        result.pop_back();
    return result;
}

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The cast to unsigned keeps the index in range for bytes from 0x80 up. Byte 0x1B gives "1B".
std::string hexByte(char c) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const auto byte = static_cast<unsigned char>(c);
    return {kDigits[byte >> 4], kDigits[byte & 0xF]};
}

} // namespace

bool isDriveLetterPath(std::string_view path) {
    return path.size() >= 2 && isAsciiLetter(path[0]) && path[1] == ':';
}

bool isUsableClassPathEntry(std::string_view entry) {
    constexpr std::string_view kModule = ".jmod";
    constexpr std::string_view kImage = "/lib/modules";
    // The ending is tested first, so isImageFile is asked only about entries that end in
    // "/lib/modules"; one that is no image stays usable.
    return !isDriveLetterPath(entry) && !entry.ends_with(kModule) &&
           !(entry.ends_with(kImage) && RuntimeImage::isImageFile(std::string(entry)));
}

std::string readModelPath(std::string_view stored, std::string_view folder) {
    if (isDriveLetterPath(stored))
        return std::string(stored);
    return normalised(toAbsolutePath(stored, folder));
}

std::string writeModelPath(std::string_view path, std::string_view folder) {
    if (path.empty() || isDriveLetterPath(path))
        return std::string(path);
    return toRelativePath(path, folder);
}

std::string resolveClasspathEntry(std::string_view entry, std::string_view ownerFolder) {
    if (entry.empty())
        return std::string();
    return readModelPath(entry, ownerFolder);
}

std::string joinClassPath(const std::vector<std::string>& entries) {
    std::string joined;
    for (const std::string& entry : entries) {
        // Java reads an empty class-path element as the current folder, so an empty entry must not
        // leave a stray ':' behind.
        if (entry.empty())
            continue;
        if (!joined.empty())
            joined += ':';
        joined += entry;
    }
    return joined;
}

std::string replaceEvery(std::string text, std::string_view from, std::string_view to) {
    if (from.empty())
        return text;
    std::size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        // Steps over the inserted text, so a replacement that contains the searched text, such as
        // "a" by "aa", does not loop forever.
        at += to.size();
    }
    return text;
}

std::string trimmed(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return std::string(text.substr(begin, end - begin));
}

namespace {

// One whole UTF-8 character above the C1 controls, encoded the shortest way.
bool isPrintableNonAscii(std::string_view character) {
    // Lead bytes below 0xC2 are ASCII, continuation bytes or the start of an overlong form.
    if (character.size() < 2 || static_cast<unsigned char>(character.front()) < 0xC2)
        return false;
    // Encoding the decoded text again must give the same bytes; a broken or overlong sequence
    // fails this comparison.
    const std::u16string decoded = utf8ToCString(character.data(), character.size());
    if (decoded.empty() || cstringToUtf8(decoded) != character)
        return false;
    return decoded.front() >= 0xA0 && decoded.front() != 0xFFFD;
}

} // namespace

bool isValidProjectName(std::string_view name) {
    return projectNameProblem(name).empty();
}

std::string projectNameProblem(std::string_view name) {
    if (name.empty() || name.front() == '.' || name.front() == ' ')
        return loadResourceString(resources::IDS_PROJECT_NAME_START);
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (isAsciiLetter(c) || (c >= '0' && c <= '9') || c == ' ' || c == '.' || c == '_' || c == '-')
            continue;
        // The whole character: its UTF-8 lead byte and the continuation bytes after it.
        std::size_t end = i + 1;
        while (end < name.size() && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
            ++end;
        const std::string_view shown = name.substr(i, end - i);
        // Letters beyond ASCII ("Cöpy", "Säcond") are kept as they are in file names and titles;
        // a broken sequence or a control character is not.
        if (isPrintableNonAscii(shown)) {
            // The loop's own increment then lands on the next character: in "Cöpy" the "ö" starts
            // at 1, end is 3, i becomes 2 and then 3.
            i = end - 1;
            continue;
        }
        // A visible ASCII character such as '/' is quoted as it is; anything else is shown by its
        // first byte in hex, so a tab reads "\x09".
        const bool printable = static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F;
        return formatResourceString(resources::IDS_PROJECT_NAME_CHARACTER,
                                    {printable ? std::string(shown) : "\\x" + hexByte(c)});
    }
    // The limit counts bytes, not characters, so "ö" uses up two of them.
    if (name.size() > kMaxProjectNameLength)
        return formatResourceString(resources::IDS_PROJECT_NAME_TOO_LONG,
                                    {std::to_string(kMaxProjectNameLength), std::to_string(name.size())});
    return {};
}

std::string relativeItemPath(std::string_view relativePath) {
    std::string relative(relativePath);
    // The slash goes in before the check for "..", so a bare ".." turns into "/.." and is refused.
    // Only whole components match: "a..b" is accepted.
    if (relative.empty() || relative.front() != '/')
        relative.insert(relative.begin(), '/');
    while (relative.size() > 1 && relative.back() == '/')
        relative.pop_back();
    if (relative == "/" || relative.find("/../") != std::string::npos || relative.ends_with("/.."))
        return {};
    return relative;
}

} // namespace talvor
