#pragma once

#include "core/String.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Paths of this system: '/' separators, names compared case-sensitively, and prefix tests made on
// whole components ("/a/lib" is not inside "/a/li"). Paths read from files written on Windows
// (".\src\A.java", "\src") are converted where the functions below say so.
namespace talvor {

// The running executable's file; empty when the system does not say.
std::string getModulePath();
// The folder of the running executable, without a trailing '/'.
std::string getModuleFolder();
// The folder for the user's new workspaces and projects ("TALVOR Pro" in the documents folder).
std::string getUserDataFolder();

// Everything up to and including the last '/' ("/a/b/" for "/a/b/c.txt"); empty without one.
std::string getDirectoryPart(std::string_view path);
// The last component without its extension ("c" for "/a/b/c.txt").
std::string getFileBaseName(std::string_view path);
// The extension of the last component with its dot (".java"); empty when there is none. A leading
// dot starts a hidden name, not an extension (".classpath" has none).
std::string getFileExtension(std::string_view path);

// The text with the ASCII letters in lower case (other bytes unchanged).
std::string lowerAscii(std::string_view text);

// The path with every '\' turned into '/' (for paths in files written on Windows).
std::string fromWindowsPath(std::string_view path);
// "file://" and the absolute path with every byte outside the unreserved set and '/' escaped.
std::string fileUrlOfPath(std::string_view absolutePath);
// Whether path is folder itself or lies below it, compared on whole components.
bool isPathWithin(std::string_view path, std::string_view folder);
// The check every step that deletes or overwrites goes through: isPathWithin once the links of both
// paths are resolved as far as they exist (and ".." folded), so a link or a ".." cannot lead out.
bool isResolvedPathWithin(const std::string& path, const std::string& folder);

// The path without the folder part of base (base's text up to its last '/'), when it starts with
// it; otherwise the path unchanged.
std::string stripPathPrefix(std::string_view path, std::string_view base);
// A failure's reason without the path it begins with ("PATH: why" gives "why"), for a message that
// names the file itself; any other text unchanged.
std::string reasonWithoutPath(const std::string& error, const std::string& path);
// "./src/A.java" for a path below base, "." for base itself, and any other path unchanged; an
// existing folder or a missing path counts as a folder. No trailing '/' in the result.
std::string toRelativePath(std::string_view path, std::string_view base);
// base joined with a relative path ("./src", ".", "src", and Windows-written ".\src" or "\src");
// an absolute path, or one with a drive letter, comes back unchanged. No trailing '/' in the result.
std::string toAbsolutePath(std::string_view relativePath, std::string_view base);

// The character, the text, the character.
std::string quoteWith(std::string_view text, char quote);

// The path when it exists, else its nearest existing ancestor ("" when none of a relative path does).
std::string getNearestExistingFolder(std::string_view path);

// The last component ("b" for "a/b/"); the whole text without a '/'. A null String throws
// String::kDereferencingNull.
String pathFileName(const String& path);
// Everything before the last component ("a" for "a/b//"); "." without a '/'. A null String throws.
String pathDirectory(const String& path);

// The text after the last '.' ("String" for "java.lang.String"); the whole text without one.
std::string getSimpleName(std::string_view dottedName);

// Sorts ascending by UTF-16 code units (the order of the model's texts), keeping equal strings in order.
void sortStringArray(std::vector<std::string>& strings);

// Whether the extension (".JAVA", any case) is registered to a file type: hasExtension is asked for
// it lower-cased and without dots ("java").
bool isAssociatedFileType(std::string_view extension,
                          const std::function<bool(std::string_view)>& hasExtension);
// ".java", ".jsp", ".html" or ".htm", in any case.
bool isEditorSourceExtension(std::string_view extension);
// Two extensions compared ignoring the case of ASCII letters (".CLASS" is ".class").
bool isSameExtension(std::string_view first, std::string_view second);

} // namespace talvor
