#pragma once

#include <tinyxml.h>

#include <cstddef>
#include <string>
#include <string_view>

// The one way the program reads XML from outside: project, workspace and settings files, layouts,
// web.xml and tag-library descriptors, on disk or in archives. The parser recurses once per element,
// so size, nesting and declarations are checked before it sees the text.
namespace talvor {

inline constexpr std::size_t kMaxXmlFileBytes = 16u << 20;
inline constexpr int kMaxXmlDepth = 64;

struct XmlLoadResult {
    enum class Status { Loaded, Missing, Unreadable, TooLarge, TooDeep, Malformed };
    Status status = Status::Missing;
    // For the user: what failed, with the line for a malformed file.
    std::string error;
    bool loaded() const { return status == Status::Loaded; }
    // The file is there but holds no usable XML: it must never be overwritten by a rebuilt one.
    bool existsButUnusable() const { return status != Status::Loaded && status != Status::Missing; }
};

// The deepest element nesting of the text, found without parsing (comments, CDATA, declarations and
// quoted attribute values are passed over).
int xmlNestingDepth(std::string_view text);

XmlLoadResult parseXmlText(std::string_view text, TiXmlDocument& document);
// Reads only regular files, and no more than the limit.
XmlLoadResult loadXmlFile(const std::string& path, TiXmlDocument& document);

} // namespace talvor
