#pragma once

#include "project/model/AdmJspProject.h"
#include "project/model/AdmProject.h"

#include <tinyxml.h>

#include <optional>
#include <string>
#include <typeinfo>

// The sections of a project file (.cpj) read into and written from the project of its kind: the
// javac settings (output folder, source roots, class path; a web project's web root), the JDK
// profile reference, the run profiles and a web project's server profile. The model knows no XML;
// its file is read and written here. Paths are stored relative to `folder`, the file's folder.
namespace talvor {

class ProjectFileSections {
public:
    // Reads every section the document holds, in the file's order of meaning: javac settings, JDK
    // reference, run profiles, server profile. The result is that of the last of the last three
    // present (false when none is).
    static bool readAll(AdmProject& project, const TiXmlDocument& document);
    static bool readJavacSettings(AdmProject& project, const TiXmlElement& section);
    static bool readCompilerReference(AdmProject& project, const TiXmlElement& section);
    static bool readRunProfiles(AdmProject& project, const TiXmlElement& section);
    static bool readServerProfiles(AdmProject& project, const TiXmlElement& section);

    static TiXmlElement javacSettings(const AdmProject& project, const std::string& folder);
    static TiXmlElement compilerReference(const AdmProject& project);
    // Nothing when the kind writes no such section (the plain project: no run profiles; only a web
    // project has a server profile).
    static std::optional<TiXmlElement> runProfiles(const AdmProject& project, const std::string& folder);
    static std::optional<TiXmlElement> serverProfiles(const AdmProject& project);

    // A new file: the declaration, the kind's root with its attributes, and the sections.
    static TiXmlDocument newDocument(const AdmProject& project, const std::string& folder);
    // Replaces the sections in an existing file's document; its other content stays.
    static void replaceSections(const AdmProject& project, TiXmlDocument& document,
                                const std::string& folder);

private:
    // The root's attributes in the kind's order; the plain project writes "version" and "projType".
    static void writeRootAttributes(const AdmProject& project, TiXmlElement& root);
    // The "runprofiles" section with every profile of the dynamic type `kind` except the built-in one.
    static TiXmlElement runProfilesOfKind(const AdmProject& project, const std::type_info& kind,
                                          const std::string& folder);
};

} // namespace talvor
