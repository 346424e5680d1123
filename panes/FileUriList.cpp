/*
 * Converts between local paths and the two clipboard texts that carry them. Encoding builds each
 * line with toUri; decoding cuts the text with splitLines and passes each candidate line to
 * toPath, which rejects a bad URI as a whole. The list decoders drop rejected lines and keep the
 * rest, so one foreign entry does not lose the others. No state is kept between calls.
 */
#include "panes/FileUriList.h"

namespace talvor {

namespace {

// The slash is let through so that path separators stay readable in the URI.
bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '/';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // With <= a final line break yields one more empty line: "a\r\n" gives "a" and "". Empty text
    // gives one empty line, so the result has at least one element.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

} // namespace

std::string FileUriList::toUri(const std::string& path) {
    static const char digits[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const char c : path) {
        // A plain char may be negative, which would make the digit index below negative too.
        const auto byte = static_cast<unsigned char>(c);
        if (isUnreserved(byte)) {
            uri += c;
        } else {
            uri += '%';
            uri += digits[byte >> 4];
            uri += digits[byte & 0xF];
        }
    }
    return uri;
}

std::optional<std::string> FileUriList::toPath(const std::string& uri) {
    constexpr std::string_view scheme = "file:";
    if (uri.size() < scheme.size())
        return std::nullopt;
    // Setting bit 0x20 lowers ASCII letters and leaves ':' as it is, so "FILE:" matches too.
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if (static_cast<char>(uri[i] | 0x20) != scheme[i])
            return std::nullopt;
    std::string rest = uri.substr(scheme.size());
    if (rest.rfind("//", 0) == 0) {
        const std::size_t slash = rest.find('/', 2);
        if (slash == std::string::npos)
            return std::nullopt;
        const std::string host = rest.substr(2, slash - 2);
        if (!host.empty() && host != "localhost")
            return std::nullopt;
        rest = rest.substr(slash);
    }
    if (rest.empty() || rest.front() != '/')
        return std::nullopt;
    std::string path;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        // Both digits must be present: in "/a%2" the sign is at 2 and the size is 4, so 4 >= 4
        // rejects it.
        if (i + 2 >= rest.size())
            return std::nullopt;
        const int high = hexValue(rest[i + 1]);
        const int low = hexValue(rest[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        const char byte = static_cast<char>(high * 16 + low);
        // A NUL would end the path early in C file calls.
        if (byte == '\0')
            return std::nullopt;
        path += byte;
        // Skips the two digits; the loop's own step passes the '%'.
        i += 2;
    }
    return path;
}

std::string FileUriList::encode(const std::vector<std::string>& paths) {
    std::string text;
    for (const std::string& path : paths)
        text += toUri(path) + "\r\n";
    return text;
}

std::vector<std::string> FileUriList::decode(const std::string& text) {
    std::vector<std::string> paths;
    for (const std::string& line : splitLines(text)) {
        if (line.empty() || line.front() == '#')
            continue;
        if (std::optional<std::string> path = toPath(line))
            paths.push_back(std::move(*path));
    }
    return paths;
}

std::string FileUriList::encodeCopiedFiles(const CopiedFiles& files) {
    std::string text = files.cut ? "cut" : "copy";
    // The break comes before each URI, so the text ends without one.
    for (const std::string& path : files.paths)
        text += "\n" + toUri(path);
    return text;
}

std::optional<CopiedFiles> FileUriList::decodeCopiedFiles(const std::string& text) {
    const std::vector<std::string> lines = splitLines(text);
    if (lines.empty() || (lines.front() != "copy" && lines.front() != "cut"))
        return std::nullopt;
    CopiedFiles files;
    files.cut = lines.front() == "cut";
    // URIs that toPath rejects are skipped, so paths may end up empty even though a result is
    // returned.
    for (std::size_t i = 1; i < lines.size(); ++i)
        if (std::optional<std::string> path = toPath(lines[i]))
            files.paths.push_back(std::move(*path));
    return files;
}

} // namespace talvor
