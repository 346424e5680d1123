#pragma once

#include "core/BoundedXml.h"

#include <tinyxml.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Reading and writing the XML files of the project model (project, workspace and settings files).
namespace talvor {

// The format version every file of the model carries: the numbers 1, 1 and 0 as two digits each.
const char* getProjectFormatVersion();

// The document as the model writes it: TinyXML's printer, four-blank indent, '\n' line ends.
std::string printXml(const TiXmlNode& node);
// Written through platform::writeFileSafely; the folder must exist.
bool saveXmlFile(const TiXmlDocument& document, const std::string& path, std::string* error);

// A model file's sections are "target" elements under the root "project", told apart by "name".
// The first "target" of the first "project" element whose "name" is exactly `name`; nullptr when
// there is none.
TiXmlElement* findTarget(TiXmlDocument& document, const std::string& name);
const TiXmlElement* findTarget(const TiXmlDocument& document, const std::string& name);
// Removes every "target" of that name and appends a copy of `section` as the root's last child; the
// root gets the current "version" (a missing root is created).
void replaceTarget(TiXmlDocument& document, const std::string& name, const TiXmlElement& section);
// A new "target" element with the name.
TiXmlElement newTarget(const std::string& name);

// An attribute's value, or nothing when the element lacks it.
std::optional<std::string> xmlAttribute(const TiXmlElement& element, const char* name);
// True only for the value "1".
bool xmlFlag(const TiXmlElement& element, const char* name);
const char* xmlFlagText(bool value);
// The decimal number at the start of the text (after an optional sign); `fallback` without one. A
// number too large for the type saturates.
long long leadingNumber(const std::string& text, long long fallback);

} // namespace talvor
