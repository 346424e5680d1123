#pragma once

#include <optional>
#include <string>
#include <vector>

// The file lists of the Linux clipboard and of drags: "text/uri-list" (RFC 2483: one "file://" URI
// a line, CR LF ends each, bytes outside the unreserved set percent-encoded) and the desktop's
// "x-special/gnome-copied-files" ("copy" or "cut", then one URI a line), which tells a cut.
namespace talvor {

struct CopiedFiles {
    bool cut = false;
    std::vector<std::string> paths;
};

class FileUriList {
public:
    // "file://" + the absolute path, every byte but A-Z a-z 0-9 - . _ ~ / as %XX.
    static std::string toUri(const std::string& path);
    // The local path of a "file:" URI (empty or "localhost" host); nothing for another scheme or
    // host, a relative path, a broken escape, or one that decodes to NUL.
    static std::optional<std::string> toPath(const std::string& uri);

    static std::string encode(const std::vector<std::string>& paths);
    // The paths of the list's file URIs; comments ("#") and blank lines are skipped, and so are
    // entries that are no local file URIs.
    static std::vector<std::string> decode(const std::string& text);

    static std::string encodeCopiedFiles(const CopiedFiles& files);
    // Nothing when the first line is neither "copy" nor "cut".
    static std::optional<CopiedFiles> decodeCopiedFiles(const std::string& text);
};

} // namespace talvor
