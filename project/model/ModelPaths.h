#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// How the project model stores paths in its files, and the small text rules its commands share.
// Written paths below the file's folder are "./" + rest; others are absolute. Paths written on
// Windows (".\src", "\src") read as relative ones; a drive-letter path cannot be used here and is
// kept as it was written.
namespace talvor {

// "C:\x" or "c:/x".
bool isDriveLetterPath(std::string_view path);
// The stored path made absolute against the folder, with "." and ".." resolved.
std::string readModelPath(std::string_view stored, std::string_view folder);
// The path as a file in the folder stores it.
std::string writeModelPath(std::string_view path, std::string_view folder);
// A class-path entry of a profile or project: absolute (or drive-letter) entries unchanged, others
// resolved against the owner's folder ("../x.jar" is in the folder's parent).
std::string resolveClasspathEntry(std::string_view entry, std::string_view ownerFolder);
// Whether a resolved entry can stand on a "-classpath" of javac or java: a drive-letter entry means
// nothing here (and its ':' would split the list), and a JDK's module file (".jmod") or runtime image
// ("lib/modules") is no class-path entry (the JDK's own classes come from its runtime).
bool isUsableClassPathEntry(std::string_view entry);
// The entries joined by ':', empty ones left out (so no trailing ':').
std::string joinClassPath(const std::vector<std::string>& entries);
// "/a/b" for "a/b", "/a/b" or "/a/b/": the tail that makes an item's path below a folder; empty for
// an empty path or one with a ".." component, which could name an item outside that folder.
std::string relativeItemPath(std::string_view relativePath);
// Every occurrence of `from` replaced by `to`.
std::string replaceEvery(std::string text, std::string_view from, std::string_view to);
// The text without blanks, tabs and line ends at both ends.
std::string trimmed(std::string_view text);
// Names of new, renamed and saved-as projects: letters (accented and other non-ASCII ones too),
// digits, blank, '.', '_' and '-', not starting with '.' or a blank, at most kMaxProjectNameLength
// bytes. The name
// becomes file names (".cpj", ".war" and their temporary siblings), an Ant project's name, a
// server's context path and a page's title, so it stays within what all of them take as it is.
inline constexpr std::size_t kMaxProjectNameLength = 200;
bool isValidProjectName(std::string_view name);
// Why the name is no project name, the rule it breaks named (the first character outside the rule
// quoted); empty for a valid name.
std::string projectNameProblem(std::string_view name);

} // namespace talvor
