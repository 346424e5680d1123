#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Whole-file reading and writing, existence tests and folder-tree operations. Tree walks never
// follow symbolic links: a link is handled as the entry it is, not as what it points to.
namespace talvor {

// True when the path names something that exists (a link counts when its target exists).
bool fileExists(const std::string& path);
bool isDirectory(const std::string& path);
// True when the file's size is 0 or its status cannot be read.
bool isFileMissingOrEmpty(const std::string& path);

// Creates the folder and every missing ancestor; true when the folder exists afterwards. On false,
// error (when given) says "FOLDER: why".
bool createDirectoryTree(const std::string& folder, std::string* error = nullptr);
// Why no file could ever be made at the path (not absolute, a name too long, an ancestor that is a
// file); nothing for a path that exists or could.
std::optional<std::string> pathSyntaxProblem(const std::string& path);
// Why the folder can neither be used nor made with createDirectoryTree: the path's problem, a
// file in its place or above it, or a nearest existing folder that refuses new entries (tried for
// real where permissions cannot tell, as for the superuser on /proc); nothing otherwise. Makes
// nothing that stays.
std::optional<std::string> folderProblem(const std::string& path);
// The number of entries other than folders in the folder and all its subfolders; 0 when the folder
// cannot be listed.
std::uint64_t countFilesInTree(const std::string& folder);
// Deletes every file with the extension (".class", in any case) in the folder's tree and every
// subfolder that became empty; the folder itself stays. True when nothing else was left.
// Refuses (false, nothing deleted) an empty path, the root folder and the home folder.
bool deleteFilesWithExtension(const std::string& folder, const std::string& extension);

// Reads every byte of a regular file into `bytes`. A folder, a device, a pipe or a file that cannot
// be read is refused with false ("path: reason" in `error` when given), never read as empty text.
bool readRegularFile(const std::string& path, std::string& bytes, std::string* error = nullptr);

// Reads the whole file and decodes it from the code page into UTF-8 text, every byte included
// (a NUL does not end the text). Returns the number of bytes read, or -1 (text unchanged, error set
// when given) when it is no regular file or cannot be read.
std::int64_t readTextFile(const std::string& path, std::string& text, unsigned codePage,
                          std::string* error = nullptr);
// Encodes the UTF-8 text in the code page and replaces the file with it safely (temporary file,
// then rename). Returns the number of bytes written; on failure the old file stays, the user is
// told which path failed and why, and the result is -1.
std::int64_t writeTextFile(const std::string& path, std::string_view text, unsigned codePage);

} // namespace talvor
