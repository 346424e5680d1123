/*
 * Moves the list of file types between memory and the settings document. Loading walks down to the
 * list's element and hands it to read, or sets the defaults when the walk ends early; write builds
 * an element of the same shape for the caller to place.
 */
#include "project/files/FileTypesXml.h"

#include "project/files/ProjectXml.h"

namespace talvor {

void FileTypesXml::load(AdmFileTypes& types, const TiXmlDocument* settings) {
    const TiXmlElement* root = settings != nullptr ? settings->FirstChildElement("settings") : nullptr;
    const TiXmlElement* options = root != nullptr ? root->FirstChildElement("options") : nullptr;
    const TiXmlElement* fileTypes = options != nullptr ? options->FirstChildElement("FileTypes") : nullptr;
    // An element that is present but empty goes on to read, so a list the user emptied does not
    // turn back into the defaults.
    if (fileTypes == nullptr) {
        types.setDefaults();
        return;
    }
    read(types, *fileTypes);
}

void FileTypesXml::read(AdmFileTypes& types, const TiXmlElement& fileTypes) {
    types.clear();
    for (const TiXmlElement* element = fileTypes.FirstChildElement("FileType"); element != nullptr;
         element = element->NextSiblingElement("FileType")) {
        // A missing attribute becomes empty text; the type is still added.
        types.addType(std::make_unique<AdmFileType>(xmlAttribute(*element, "name").value_or(""),
                                                    xmlAttribute(*element, "extensions").value_or("")));
    }
}

TiXmlElement FileTypesXml::write(const AdmFileTypes& types) {
    TiXmlElement element("FileTypes");
    for (const auto& type : types.types()) {
        TiXmlElement child("FileType");
        child.SetAttribute("name", type->getName());
        child.SetAttribute("extensions", type->getExtensions());
        element.InsertEndChild(child);
    }
    return element;
}

} // namespace talvor
