/*
 * Finds and replaces the named sections of a model XML file in a TinyXML document held in memory.
 * Reading returns a pointer into that document, so it lives only as long as the document does.
 * Replacing drops the old sections and appends a copy of the new one; writing the file is left to
 * the caller.
 */
#include "project/model/AdmContainer.h"

#include "project/files/ProjectXml.h"

#include <cstring>

namespace talvor {

namespace {

// A missing name attribute matches nothing, not even an empty name.
bool isTargetNamed(const TiXmlElement& element, const std::string& name) {
    const char* value = element.Attribute("name");
    return value != nullptr && name == value;
}

} // namespace

const TiXmlElement* AdmContainer::findTarget(const TiXmlDocument& document, const std::string& name) {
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

TiXmlElement* AdmContainer::findTarget(TiXmlDocument& document, const std::string& name) {
    return const_cast<TiXmlElement*>(findTarget(static_cast<const TiXmlDocument&>(document), name));
}

// The caller keeps section, since InsertEndChild stores a copy. Duplicates of the name collapse
// into one, and the section moves to the end of the root. An empty document gets its root first.
void AdmContainer::replaceTarget(TiXmlDocument& document, const std::string& name,
                                 const TiXmlElement& section) {
    TiXmlElement* root = document.FirstChildElement("project");
    if (root == nullptr)
        root = document.LinkEndChild(new TiXmlElement("project"))->ToElement();
    root->SetAttribute("version", getProjectFormatVersion());
    for (TiXmlElement* element = root->FirstChildElement("target"); element != nullptr;) {
        // RemoveChild deletes the element, so its successor must be read beforehand.
        TiXmlElement* next = element->NextSiblingElement("target");
        if (isTargetNamed(*element, name))
            root->RemoveChild(element);
        element = next;
    }
    root->InsertEndChild(section);
}

TiXmlElement AdmContainer::newTarget(const std::string& name) {
    TiXmlElement target("target");
    target.SetAttribute("name", name);
    return target;
}

} // namespace talvor
