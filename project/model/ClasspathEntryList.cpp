#include "project/model/ClasspathEntryList.h"

#include "project/files/ProjectXml.h"
#include "project/model/ModelPaths.h"

namespace talvor {

AdmClasspath* ClasspathEntryList::find(const std::string& path) const {
    for (const auto& entry : entries_) {
        if (entry->getPath() == path)
            return entry.get();
    }
    return nullptr;
}

std::vector<std::string> ClasspathEntryList::resolved(const std::string& home) const {
    std::vector<std::string> paths;
    for (const auto& entry : entries_)
        paths.push_back(resolveClasspathEntry(entry->getPath(), home));
    return paths;
}

void ClasspathEntryList::writeTo(TiXmlElement& element) const {
    for (const auto& entry : entries_) {
        TiXmlElement classpath("classpath");
        classpath.SetAttribute("path", entry->getPath());
        element.InsertEndChild(classpath);
    }
}

void ClasspathEntryList::readFrom(const TiXmlElement& element, const std::string& home) {
    for (const TiXmlElement* entry = element.FirstChildElement("classpath"); entry != nullptr;
         entry = entry->NextSiblingElement("classpath")) {
        if (std::optional<std::string> path = xmlAttribute(*entry, "path"))
            add(readModelPath(*path, home));
    }
}

void ClasspathEntryList::copyTo(ClasspathEntryList& other) const {
    other.clear();
    for (const auto& entry : entries_)
        other.add(entry->getPath());
}

} // namespace talvor
