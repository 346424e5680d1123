#pragma once

#include "project/model/AdmRunProfile.h"

#include <tinyxml.h>

#include <optional>
#include <string>

namespace talvor {

// A "runprofile" element of a project file and the run profile of each kind: its attributes in the
// kind's writing order. Missing attributes keep the profile's defaults; paths are stored relative
// to `folder`, the file's folder.
class RunProfileXml {
public:
    static void write(const AdmRunProfile& profile, TiXmlElement& element, const std::string& folder);
    static void read(AdmRunProfile& profile, const TiXmlElement& element, const std::string& folder);

private:
    // The kinds that start a program of the JDK (applications, applets) store it under their own
    // attribute, followed by "classpath", "isCustomEdit" and "customcommand".
    static void writeProgram(const AdmRunProfile& profile, TiXmlElement& element,
                             const char* programAttribute, const std::string& program);
    // Reads them back into the profile and answers the program when the element has one; the JDK
    // program as files written on Windows name it (windowsProgram, quoted or not) reads as ours.
    static std::optional<std::string> readProgram(AdmRunProfile& profile, const TiXmlElement& element,
                                                  const char* programAttribute, const char* windowsProgram,
                                                  const char* ourProgram);
};

} // namespace talvor
