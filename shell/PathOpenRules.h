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
    // Why a path did not open, as the user sees it: a folder, a missing file, or the reason it gave.
    static std::string notOpenedText(const std::string& path, const std::string& reason);

private:
    static bool hasExtension(std::string_view path, std::string_view extension);
};

} // namespace talvor
