#pragma once

#include <string>

namespace talvor::platform {

// Text for an XML attribute value or element content: the five predefined entities.
std::string escapeXml(const std::string& text);

// The reverse of escapeXml for the five predefined entities; other references are kept as written.
std::string unescapeXml(const std::string& text);

} // namespace talvor::platform
