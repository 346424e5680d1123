/*
 * Handles paths as plain text cut at '/', and asks the file system only where the answer depends
 * on what exists. The functions that take a base first end folders with '/', so that cutting at
 * the last '/' keeps the whole folder, and take that '/' off the result again. Containment is
 * decided on the text by one function; a second resolves links in both paths and then calls it. No
 * state is kept between calls.
 */
#include "core/PathUtils.h"

#include "core/FileUtils.h"
#include "platform/UserFolders.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace talvor {

namespace {

std::string_view lastComponent(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Takes off one '/' at most, and leaves "/" alone because without it the root would become an
// empty path.
std::string withoutTrailingSlash(std::string text) {
    if (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

// A base or path that is a folder, or that does not exist yet, is taken as a folder.
std::string asFolderWhenNotAFile(std::string_view path) {
    std::string text(path);
    // An existing file keeps its text, so getDirectoryPart later yields the folder it is in:
    // "/w/p.txt" gives "/w/", while a missing "/w/new" becomes "/w/new/". Empty text stays empty,
    // since adding '/' would turn it into the root.
    if (!text.empty() && text.back() != '/' && (isDirectory(text) || !fileExists(text)))
        text += '/';
    return text;
}

// UTF-16 puts supplementary characters (surrogates D800-DFFF) before U+E000-U+FFFF; in UTF-8 their
// lead bytes F0-F4 sort after EE and EF. This rank puts them between ED and EE.
int utf16Rank(unsigned char byte) {
    // The factor 8 leaves free ranks between neighbouring bytes: ED is 1896 and EE is 1904, so F0
    // to F4 fit between them as 1897 to 1901.
    if (byte >= 0xF0)
        return 0xED * 8 + 1 + (byte - 0xF0);
    return byte * 8;
}

bool lessByUtf16Units(const std::string& a, const std::string& b) {
    // Only the first differing byte decides. The end of b is tested first so that equal strings
    // give false, which std::stable_sort requires of its comparison; a proper prefix sorts before
    // the longer string.
    auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (ib == b.end())
        return false;
    if (ia == a.end())
        return true;
    return utf16Rank(static_cast<unsigned char>(*ia)) < utf16Rank(static_cast<unsigned char>(*ib));
}

} // namespace

std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    // The cast to unsigned char matters: std::tolower is undefined for the negative values that
    // bytes from 0x80 up have where char is signed.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

std::string getModulePath() {
    char buffer[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from the returned length; a
    // failure returns -1 and ends as an empty string.
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
}

std::string getModuleFolder() {
    const std::string folder = withoutTrailingSlash(getDirectoryPart(getModulePath()));
    return folder.empty() ? "." : folder;
}

std::string getUserDataFolder() {
    return platform::UserFolders::documents().string();
}

std::string getDirectoryPart(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string getFileExtension(std::string_view path) {
    std::string_view name = lastComponent(path);
    const auto dot = name.rfind('.');
    // ".." needs its own test because its last dot is at index 1, not 0. A name ending in a dot,
    // such as "a.", has the extension ".".
    if (dot == std::string_view::npos || dot == 0 || name == "..")
        return {};
    return std::string(name.substr(dot));
}

std::string getFileBaseName(std::string_view path) {
    std::string_view name = lastComponent(path);
    // Only the last extension is cut: "a.tar.gz" gives "a.tar", and ".classpath" stays whole.
    return std::string(name.substr(0, name.size() - getFileExtension(name).size()));
}

std::string fromWindowsPath(std::string_view path) {
    std::string converted(path);
    std::replace(converted.begin(), converted.end(), '\\', '/');
    return converted;
}

std::string fileUrlOfPath(std::string_view absolutePath) {
    std::string url = "file://";
    // Read as unsigned so that c >> 4 stays within 0 to 15 and indexes kHex correctly; the byte C3
    // becomes "%C3" and a blank "%20".
    for (unsigned char c : absolutePath) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            url += static_cast<char>(c);
        } else {
            static const char kHex[] = "0123456789ABCDEF";
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 0xF];
        }
    }
    return url;
}

bool isPathWithin(std::string_view path, std::string_view folder) {
    // Trailing slashes are dropped on both sides so that "/a/" and "/a" compare equal; the root
    // keeps its only one.
    while (folder.size() > 1 && folder.back() == '/')
        folder.remove_suffix(1);
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    if (folder.empty() || path.substr(0, folder.size()) != folder)
        return false;
    // The prefix alone is not enough: "/a/lib" starts with "/a/li", but the character at index 5
    // is 'b', not '/'. The equal-size test comes first and keeps that index in range. After the
    // trimming, only the root still ends in '/', and every absolute path lies below it.
    return path.size() == folder.size() || folder.back() == '/' || path[folder.size()] == '/';
}

namespace {

// The path with links resolved as far as it exists; what does not exist yet is kept as written.
std::string resolvedPath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path resolved =
        std::filesystem::weakly_canonical(std::filesystem::path(path), error);
    // When the links cannot be resolved, for example in a link loop, "." and ".." are still
    // folded, but by text alone.
    return error ? std::filesystem::path(path).lexically_normal().string() : resolved.string();
}

} // namespace

bool isResolvedPathWithin(const std::string& path, const std::string& folder) {
    if (path.empty() || folder.empty())
        return false;
    return isPathWithin(resolvedPath(path), resolvedPath(folder));
}

std::string reasonWithoutPath(const std::string& error, const std::string& path) {
    const std::string prefix = path + ": ";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    return error.rfind(prefix, 0) == 0 ? error.substr(prefix.size()) : error;
}

std::string stripPathPrefix(std::string_view path, std::string_view base) {
    // The part of base after its last '/' does not count: with base "/w/p.txt", "/w/src/A.java"
    // gives "src/A.java". A base without '/' strips nothing.
    const std::string baseFolder = getDirectoryPart(base);
    if (!baseFolder.empty() && path.substr(0, baseFolder.size()) == baseFolder)
        return std::string(path.substr(baseFolder.size()));
    return std::string(path);
}

std::string toRelativePath(std::string_view path, std::string_view base) {
    const std::string fullPath = asFolderWhenNotAFile(path);
    std::string relative = stripPathPrefix(fullPath, asFolderWhenNotAFile(base));
    // A changed text is the sign that path was below base. For path and base both "/w", each
    // becomes "/w/", the rest is empty, "./" is put before it and the last step leaves ".".
    if (relative != fullPath)
        relative = "./" + relative;
    return withoutTrailingSlash(relative);
}

std::string toAbsolutePath(std::string_view relativePath, std::string_view base) {
    if (!relativePath.empty() && relativePath.front() == '/')
        return withoutTrailingSlash(std::string(relativePath));
    if (relativePath.size() >= 2 && relativePath[1] == ':')
        return std::string(relativePath);
    // Converted only after the absolute test, so "\src" is not taken for an absolute path. With
    // base "/w", ".\src" becomes "./src", then "src", and the result is "/w/src". A ".." is kept
    // as written: "../x" gives "/w/../x".
    std::string rest = fromWindowsPath(relativePath);
    if (rest == ".")
        rest.clear();
    else if (rest.starts_with("./"))
        rest.erase(0, 2);
    else if (rest.starts_with('/'))
        rest.erase(0, 1); // written on Windows as "\src": below the base
    return withoutTrailingSlash(asFolderWhenNotAFile(base) + rest);
}

// A quote character inside the text is copied as it is, without escaping.
std::string quoteWith(std::string_view text, char quote) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += quote;
    quoted += text;
    quoted += quote;
    return quoted;
}

std::string getNearestExistingFolder(std::string_view path) {
    std::string current = withoutTrailingSlash(std::string(path));
    for (;;) {
        if (current.empty() || fileExists(current))
            return current;
        std::string parent = withoutTrailingSlash(getDirectoryPart(current));
        // The root is its own parent, so this ends the loop there; a relative path shrinks to the
        // empty string instead.
        if (parent == current)
            return current;
        current = std::move(parent);
    }
}

String pathFileName(const String& path) {
    const std::u16string& text = path.value();
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == u'/')
        --end;
    // For "a/b/", end is 3 and the slash is found at 1, so one character from index 2 is taken:
    // "b". Text made only of slashes leaves end at 0 and gives an empty name.
    const auto slash = text.rfind(u'/', end == 0 ? 0 : end - 1);
    if (slash == std::u16string::npos || end == 0)
        return String(text.substr(0, end));
    return String(text.substr(slash + 1, end - slash - 1));
}

String pathDirectory(const String& path) {
    const std::u16string& text = path.value();
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == u'/')
        --end;
    auto slash = end == 0 ? std::u16string::npos : text.rfind(u'/', end - 1);
    if (slash == std::u16string::npos)
        return String(".");
    // Skips a run of slashes, so "a//b" gives "a" and not "a/". Reaching index 0 means the parent
    // is the root.
    while (slash > 0 && text[slash - 1] == u'/')
        --slash;
    return String(slash == 0 ? std::u16string(u"/") : text.substr(0, slash));
}

std::string getSimpleName(std::string_view dottedName) {
    const auto dot = dottedName.rfind('.');
    return std::string(dot == std::string_view::npos ? dottedName : dottedName.substr(dot + 1));
}

void sortStringArray(std::vector<std::string>& strings) {
    std::stable_sort(strings.begin(), strings.end(), lessByUtf16Units);
}

bool isAssociatedFileType(std::string_view extension,
                          const std::function<bool(std::string_view)>& hasExtension) {
    std::string name = lowerAscii(extension);
    name.erase(std::remove(name.begin(), name.end(), '.'), name.end());
    // An empty std::function would throw when called, so it counts as knowing no extension.
    return hasExtension && hasExtension(name);
}

bool isEditorSourceExtension(std::string_view extension) {
    // The dot is part of the comparison: "java" without it is not accepted.
    const std::string lower = lowerAscii(extension);
    return lower == ".java" || lower == ".jsp" || lower == ".html" || lower == ".htm";
}

bool isSameExtension(std::string_view first, std::string_view second) {
    return first.size() == second.size() && lowerAscii(first) == lowerAscii(second);
}

} // namespace talvor
