/*
 * Flattens a parsed descriptor tree into a record. The root's direct children give the library's
 * own name and URI, then a second pass over them collects tag names in document order. Because no
 * lookup goes deeper than one level, a tag's own name cannot be mistaken for the library's.
 */
#include "classpath/TldDescription.h"

#include <tinyxml.h>

#include <cctype>

namespace talvor {

namespace {

// The trimmed text of the first child element of that name (JSP 1.1 wrote "tagname" and "shortname").
std::string childText(const TiXmlElement& parent, const char* name, const char* oldName) {
    for (const TiXmlElement* child = parent.FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        // The first match decides, even when its text is empty; a later element of that name is
        // not consulted.
        if (TldDescription::sameName(child->Value(), name) ||
            TldDescription::sameName(child->Value(), oldName))
            return TldDescription::trimmed(child->GetText());
    }
    return std::string();
}

} // namespace

std::shared_ptr<const TldDescription> TldDescription::fromRoot(const TiXmlElement& root) {
    auto description = std::make_shared<TldDescription>();
    description->shortName = childText(root, "short-name", "shortname");
    description->uri = childText(root, "uri", "uri");
    for (const TiXmlElement* child = root.FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        if (!sameName(child->Value(), "tag"))
            continue;
        std::string name = childText(*child, "name", "tagname");
        if (!name.empty())
            description->tagNames.push_back(std::move(name));
    }
    return description;
}

bool TldDescription::sameName(const char* value, const char* name) {
    if (value == nullptr || name == nullptr)
        return false;
    for (; *value != '\0' && *name != '\0'; ++value, ++name) {
        // The casts matter: tolower is undefined for a negative char other than EOF.
        if (std::tolower(static_cast<unsigned char>(*value)) !=
            std::tolower(static_cast<unsigned char>(*name)))
            return false;
    }
    // Both must have ended, so "tag" does not match "tagname".
    return *value == '\0' && *name == '\0';
}

std::string TldDescription::trimmed(const char* text) {
    std::string value(text != nullptr ? text : "");
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    // An all-blank text is emptied here, so the forward scan below stops at 0.
    while (!value.empty() && blank(value.back()))
        value.pop_back();
    std::size_t start = 0;
    while (start < value.size() && blank(value[start]))
        ++start;
    return value.substr(start);
}

} // namespace talvor
