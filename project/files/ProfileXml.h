#pragma once

#include "project/model/AdmCompiler.h"
#include "project/model/ClasspathEntryList.h"

#include <tinyxml.h>

#include <string>

namespace talvor {

// The JDK profiles' elements of the settings file and the class-path entries of a JDK or server
// profile.
class ProfileXml {
public:
    // The "compiler" element.
    static TiXmlElement compiler(const AdmCompiler& compiler, bool isDefault);
    // One "classpath" child with "path" per entry.
    static void writeClasspath(const ClasspathEntryList& entries, TiXmlElement& element);
    // The "classpath" children's paths made absolute against the home folder, appended.
    static void readClasspath(ClasspathEntryList& entries, const TiXmlElement& element,
                              const std::string& home);
    // The same, but an entry written relative to the home ("./lib/x.jar", "lib/x.jar") stays
    // relative (with '/' separators), so it follows a changed home as the user meant.
    static void readClasspathAsTyped(ClasspathEntryList& entries, const TiXmlElement& element,
                                     const std::string& home);
};

} // namespace talvor
