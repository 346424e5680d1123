/*
 * Prints TinyXML documents to text and files, and finds and replaces the named sections under
 * their root. A save renders the whole document to a string first and only then passes it to the
 * file writer. Lookup and replacement share one exact, case-sensitive name test. The attribute
 * helpers cover the cases where TinyXML answers null for an attribute that is not there.
 */
#include "project/files/ProjectXml.h"

#include "platform/SafeFileWrite.h"

#include <charconv>
#include <climits>

namespace talvor {

const char* getProjectFormatVersion() {
    // A constant: formatting the numbers with "%02s" pads with blanks in some C libraries.
    return "010100";
}

std::string printXml(const TiXmlNode& node) {
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    printer.SetLineBreak("\n");
    node.Accept(&printer);
    return printer.Str();
}

bool saveXmlFile(const TiXmlDocument& document, const std::string& path, std::string* error) {
    return platform::writeFileSafely(path, printXml(document), error);
}

std::optional<std::string> xmlAttribute(const TiXmlElement& element, const char* name) {
    const char* value = element.Attribute(name);
    // Building a std::string from a null pointer is undefined, so absence is tested first; an
    // attribute that is present but empty still yields an empty string.
    if (value == nullptr)
        return std::nullopt;
    return std::string(value);
}

bool xmlFlag(const TiXmlElement& element, const char* name) {
    const char* value = element.Attribute(name);
    return value != nullptr && std::string_view(value) == "1";
}

const char* xmlFlagText(bool value) {
    return value ? "1" : "0";
}

// std::from_chars takes a minus sign but no plus, so one plus is stepped over by hand. "+12abc"
// gives 12, while "", "abc" and " 7" give the fallback, because leading blanks are not skipped.
long long leadingNumber(const std::string& text, long long fallback) {
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (begin != end && *begin == '+')
        ++begin;
    long long value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // On overflow from_chars leaves the value untouched, so the sign alone picks the limit.
    if (error == std::errc::result_out_of_range)
        return begin != end && *begin == '-' ? LLONG_MIN : LLONG_MAX;
    if (error != std::errc())
        return fallback;
    return value;
}

namespace {

bool isTargetNamed(const TiXmlElement& element, const std::string& name) {
    const char* value = element.Attribute("name");
    return value != nullptr && name == value;
}

} // namespace

const TiXmlElement* findTarget(const TiXmlDocument& document, const std::string& name) {
    const TiXmlElement* root = document.FirstChildElement("project");
    if (root == nullptr)
        return nullptr;
    // From the first "target" on, every following element counts, whatever its tag.
    for (const TiXmlElement* element = root->FirstChildElement("target"); element != nullptr;
         element = element->NextSiblingElement()) {
        if (isTargetNamed(*element, name))
            return element;
    }
    return nullptr;
}

TiXmlElement* findTarget(TiXmlDocument& document, const std::string& name) {
    // The static_cast selects the const overload; without it this function would call itself
    // endlessly. Casting const away only restores the access the caller's document already gave.
    return const_cast<TiXmlElement*>(findTarget(static_cast<const TiXmlDocument&>(document), name));
}

void replaceTarget(TiXmlDocument& document, const std::string& name, const TiXmlElement& section) {
    TiXmlElement* root = document.FirstChildElement("project");
    if (root == nullptr)
        root = document.LinkEndChild(new TiXmlElement("project"))->ToElement();
    root->SetAttribute("version", getProjectFormatVersion());
    for (TiXmlElement* element = root->FirstChildElement("target"); element != nullptr;) {
        // Fetched before the removal, because RemoveChild deletes the element and its sibling link
        // with it.
        TiXmlElement* next = element->NextSiblingElement("target");
        if (isTargetNamed(*element, name))
            root->RemoveChild(element);
        element = next;
    }
    root->InsertEndChild(section);
}

TiXmlElement newTarget(const std::string& name) {
    TiXmlElement target("target");
    target.SetAttribute("name", name);
    return target;
}

} // namespace talvor
