/*
 * Builds the settings element of a JDK profile and reads or writes lists of class-path entries.
 * The compiler element gets its entries from the same writer that other profiles can use, and the
 * two readers differ only in how they treat relative and empty paths.
 */
#include "project/files/ProfileXml.h"

#include "project/files/ProjectXml.h"
#include "project/model/ModelPaths.h"

#include <algorithm>
#include <optional>

namespace talvor {

TiXmlElement ProfileXml::compiler(const AdmCompiler& compiler, bool isDefault) {
    TiXmlElement element("compiler");
    element.SetAttribute("version", getProjectFormatVersion());
    element.SetAttribute("name", compiler.getName());
    element.SetAttribute("homepath", compiler.getHomePath());
    // Other profiles get no such attribute at all, not a "0".
    if (isDefault)
        element.SetAttribute("default", "1");
    element.SetAttribute("isCustomEdit", xmlFlagText(compiler.isCustomEdit()));
    element.SetAttribute("customcommand", compiler.getCustomCommand());
    writeClasspath(compiler.classpath(), element);
    return element;
}

void ProfileXml::writeClasspath(const ClasspathEntryList& entries, TiXmlElement& element) {
    for (const auto& entry : entries.entries()) {
        TiXmlElement classpath("classpath");
        classpath.SetAttribute("path", entry->getPath());
        element.InsertEndChild(classpath);
    }
}

void ProfileXml::readClasspath(ClasspathEntryList& entries, const TiXmlElement& element,
                               const std::string& home) {
    for (const TiXmlElement* entry = element.FirstChildElement("classpath"); entry != nullptr;
         entry = entry->NextSiblingElement("classpath")) {
        if (std::optional<std::string> path = xmlAttribute(*entry, "path"))
            entries.add(readModelPath(*path, home));
    }
}

void ProfileXml::readClasspathAsTyped(ClasspathEntryList& entries, const TiXmlElement& element,
                                      const std::string& home) {
    for (const TiXmlElement* entry = element.FirstChildElement("classpath"); entry != nullptr;
         entry = entry->NextSiblingElement("classpath")) {
        std::optional<std::string> path = xmlAttribute(*entry, "path");
        // Looking at the first character below needs a non-empty path, so empty entries are
        // dropped here.
        if (!path || path->empty())
            continue;
        // Separators are changed before the test, so "lib\x.jar" is kept as "lib/x.jar", while
        // "/opt/x.jar" and drive-letter paths go through readModelPath.
        std::replace(path->begin(), path->end(), '\\', '/');
        const bool relative = path->front() != '/' && !isDriveLetterPath(*path);
        entries.add(relative ? *path : readModelPath(*path, home));
    }
}

} // namespace talvor
