#pragma once

#include <functional>
#include <string>
#include <string_view>

// How the shell reads a path it is asked to open: which paths are workspaces, which workspace a
// ".cwi" belongs to, and where a recent-file entry's ";" tail begins. One rule everywhere (start-up,
// hand-over, the recent lists, the File menu), extensions compared ignoring case.
namespace talvor {

class PathOpenRules {
public:
    // ".cws", ".cpj" or ".cwi", in any case.
    static bool isWorkspaceFile(std::string_view path);
    static bool isProjectFile(std::string_view path);
    // A compiled class: it opens as the read-only source the program makes of it.
    static bool isClassFile(std::string_view path);
    // The workspace a path opens: a ".cwi" becomes the ".cws" beside it (only the extension
    // changes); other paths stay as they are.
    static std::string workspaceFileFor(std::string_view path);
    // The file a text names: the whole text when it names a file, else the part before its first
    // ";" (recent entries keep a project name after it). `exists` answers for a path.
    static std::string documentPath(std::string_view text,
                                    const std::function<bool(const std::string&)>& exists);
    // Whether the path names a regular file (a link followed), without throwing.
    static bool isRegularFile(const std::string& path);
    // Why a path did not open, as the user sees it: a folder, what else stands there (a pipe, a link
    // loop), a missing file, or the reason it gave.
    static std::string notOpenedText(const std::string& path, const std::string& reason);
    // Why a path names no file to open, in the user's words: a named pipe, a socket, a device, links
    // that lead round in a loop or to nothing, a folder on the way that may not be read, a file
    // where a folder should be. Empty for a file, a folder (told as such) and a path where nothing
    // is at all (told as not found).
    static std::string whyNotAFile(const std::string& path);
    // Why a path whose name holds bytes that are no UTF-8 cannot be opened (documents are named in
    // UTF-8 throughout), naming it with U+FFFD for each such byte; empty for a UTF-8 path.
    static std::string nameNotUtf8Text(const std::string& path);

private:
    static bool hasExtension(std::string_view path, std::string_view extension);
};

} // namespace talvor
