/*
 * Loads an Ant build file through the bounded XML loader and collects the name and line of each
 * target directly under its project element, stopping at the first failure.
 */
#include "panes/AntTargetReader.h"

#include "core/BoundedXml.h"

#include <tinyxml.h>

namespace talvor {

AntTargetList AntTargetReader::read(const std::string& path) {
    AntTargetList list;
    TiXmlDocument document;
    const XmlLoadResult loaded = loadXmlFile(path, document);
    if (!loaded.loaded()) {
        list.error = loaded.error.empty() ? path + ": cannot be read" : loaded.error;
        return list;
    }
    const TiXmlElement* project = document.FirstChildElement("project");
    if (project == nullptr) {
        list.error = path + ": no \"project\" element";
        return list;
    }
    // Nested elements are not searched, and siblings with other tags are passed over.
    for (const TiXmlElement* target = project->FirstChildElement("target"); target != nullptr;
         target = target->NextSiblingElement("target")) {
        const char* name = target->Attribute("name");
        if (name == nullptr) {
            list.error = path + ":" + std::to_string(target->Row()) + ": a target without a name";
            return list;
        }
        list.targets.push_back({name, target->Row()});
    }
    // Set only after the whole walk: the early returns leave valid false beside the targets
    // already read.
    list.valid = true;
    return list;
}

} // namespace talvor
