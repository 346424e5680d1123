#pragma once

#include <tinyxml.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Reading and writing the XML files of the project model (project, workspace and settings files).
// Input is untrusted: its size and nesting are checked before the parser, which recurses, sees it.
namespace talvor {

inline constexpr std::size_t kMaxXmlFileBytes = 16u << 20;
inline constexpr int kMaxXmlDepth = 64;

// The format version every file of the model carries: the numbers 1, 1 and 0 as two digits each.
const char* getProjectFormatVersion();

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
XmlLoadResult loadXmlFile(const std::string& path, TiXmlDocument& document);

// The document as the model writes it: TinyXML's printer, four-blank indent, '\n' line ends.
std::string printXml(const TiXmlNode& node);
// Written through platform::writeFileSafely; the folder must exist.
bool saveXmlFile(const TiXmlDocument& document, const std::string& path, std::string* error);

// An attribute's value, or nothing when the element lacks it.
std::optional<std::string> xmlAttribute(const TiXmlElement& element, const char* name);
// True only for the value "1".
bool xmlFlag(const TiXmlElement& element, const char* name);
const char* xmlFlagText(bool value);
// The decimal number at the start of the text (after an optional sign); `fallback` without one. A
// number too large for the type saturates.
long long leadingNumber(const std::string& text, long long fallback);

} // namespace talvor
