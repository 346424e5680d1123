/*
 * Translates between a project in memory and the target elements of its project file. readAll
 * looks up four targets by name and hands each one found to its reader, which fills the project
 * and takes JDK and server profiles from the program's registry. The writers go the other way and
 * return finished elements, which newDocument puts under a fresh root and replaceSections swaps
 * into a loaded document. Run profile positions tie both directions together: the number
 * runProfilesOfKind counts is the index readRunProfiles uses.
 */
#include "project/files/ProjectFileSections.h"

#include "project/files/ProfileXml.h"
#include "project/files/ProjectXml.h"
#include "project/files/RunProfileXml.h"
#include "project/model/AdmAppProject.h"
#include "project/model/AdmAptProject.h"
#include "project/model/AdmCompiler.h"
#include "project/model/AdmJspRunProfile.h"
#include "project/model/ModelPaths.h"
#include "project/model/ProjectServices.h"
#include "project/servers/AdmServer.h"
#include "project/settings/ProfileRegistry.h"

#include <memory>
#include <vector>

namespace talvor {

// Sections are found by target name, so their order in the document does not matter. One that is
// absent leaves that part of the project as it was.
bool ProjectFileSections::readAll(AdmProject& project, const TiXmlDocument& document) {
    bool result = false;
    if (const TiXmlElement* section = findTarget(document, "compile_project"))
        readJavacSettings(project, *section);
    if (const TiXmlElement* section = findTarget(document, "proj"))
        result = readCompilerReference(project, *section);
    if (const TiXmlElement* section = findTarget(document, "runprofiles"))
        result = readRunProfiles(project, *section);
    if (const TiXmlElement* section = findTarget(document, "serverprofiles"))
        result = readServerProfiles(project, *section);
    return result;
}

bool ProjectFileSections::readJavacSettings(AdmProject& project, const TiXmlElement& section) {
    const TiXmlElement* javac = section.FirstChildElement("javac");
    // Without the element the project keeps its present output folder, roots and entries, as
    // nothing has been cleared yet.
    if (javac == nullptr)
        return true;
    const std::string folder = project.getProjectFolder();
    // Three cases: a path is resolved against the project folder, an empty attribute stays empty
    // and means no output folder, and a missing attribute gets a default. For a project in
    // /work/app that default is /work/app/output.
    if (std::optional<std::string> output = xmlAttribute(*javac, "outputpath")) {
        project.setOutputPath(output->empty() ? std::string() : readModelPath(*output, folder));
    } else {
        project.setOutputPath(folder + "/output");
        // The default folder is not in the file yet, so the project now differs from what is
        // stored.
        project.setModified(true);
    }
    project.addToFileCount(project.getOutputPath());
    // The file's web root is set before prepareWebRoot runs, so the preparation sees the new path.
    // It also runs when the file names no web root.
    if (auto* web = dynamic_cast<AdmJspProject*>(&project)) {
        if (const TiXmlElement* pages = javac->FirstChildElement("webpages")) {
            if (std::optional<std::string> path = xmlAttribute(*pages, "path"))
                web->setWebRootPath(readModelPath(*path, folder));
        }
        web->prepareWebRoot();
    }

    // The file's roots replace the project's own; without clearing, a second read would add them
    // again.
    project.clearSourceRoots();
    for (const TiXmlElement* src = javac->FirstChildElement("src"); src != nullptr;
         src = src->NextSiblingElement("src")) {
        if (std::optional<std::string> path = xmlAttribute(*src, "path")) {
            project.addSourceRoot(readModelPath(*path, folder));
            // The path is taken back from the root just added, so the count gets it as the model
            // holds it.
            project.addToFileCount(project.getSourceRoots().back()->getPath());
        }
    }
    // Applied once, after the loop, when the list of roots is complete. The class path below
    // follows the same order: clear, add, apply.
    project.applySourcePaths();

    project.clearClasspathEntries();
    for (const TiXmlElement* entry = javac->FirstChildElement("classpath"); entry != nullptr;
         entry = entry->NextSiblingElement("classpath")) {
        if (std::optional<std::string> path = xmlAttribute(*entry, "path"))
            project.addClasspathEntry(readModelPath(*path, folder));
    }
    project.applyClasspath();
    return true;
}

// Sets the project's JDK from the name in the file. A name the registry does not have leads to the
// default JDK, and the name is handed over as well, so that validateProject can report it. A
// reference without a name also gives the default, but with nothing to report.
bool ProjectFileSections::readCompilerReference(AdmProject& project, const TiXmlElement& section) {
    const TiXmlElement* reference = section.FirstChildElement("compiler");
    if (reference == nullptr)
        return true;
    ProfileRegistry& profiles = project.services().profiles;
    AdmCompiler* found = nullptr;
    std::string unknownName;
    if (std::optional<std::string> name = xmlAttribute(*reference, "name")) {
        found = profiles.findCompiler(*name);
        if (found == nullptr)
            unknownName = *name;
    }
    // The default can be null too when the program has none; validateProject then reports that
    // there is no JDK profile.
    project.setCompilerAsRead(found != nullptr ? found : profiles.defaultCompiler(), unknownName);
    return true;
}

// Appends the file's run profiles to those the project already has, then makes the stored one
// active. The list is not cleared here, so the built-in profile made before loading keeps its
// place at the front.
bool ProjectFileSections::readRunProfiles(AdmProject& project, const TiXmlElement& section) {
    const std::string folder = project.getProjectFolder();
    for (const TiXmlElement* element = section.FirstChildElement("runprofile"); element != nullptr;
         element = element->NextSiblingElement("runprofile")) {
        // The project decides which class of profile it uses. One that makes none ends the reading
        // here, and the stored position is not looked at.
        std::unique_ptr<AdmRunProfile> profile = project.newRunProfile();
        if (!profile)
            return true;
        RunProfileXml::read(*profile, *element, folder);
        project.addRunProfile(std::move(profile));
    }
    // The position works as an index because the built-in profile holds index 0. With a built-in
    // one and two from the file, "1" picks the first from the file, "2" the second, and "3" is
    // outside the list.
    if (std::optional<std::string> position = xmlAttribute(section, "default")) {
        // A position outside the list is ignored: the built-in profile stays active.
        const long long index = leadingNumber(*position, -1);
        const auto& profiles = project.getRunProfiles();
        // The sign is tested before the cast, since a negative number would become a huge unsigned
        // one. Text that is no number arrives here as -1.
        if (index >= 0 && static_cast<unsigned long long>(index) < profiles.size())
            project.setActiveRunProfile(profiles[static_cast<std::size_t>(index)].get());
    }
    return true;
}

// Links a web project to its server; other kinds ignore the section. An external server is taken
// from the file by its home folder alone. Otherwise the file's fields are compared with the
// servers in the registry, and the project gets the equal one or the default.
bool ProjectFileSections::readServerProfiles(AdmProject& project, const TiXmlElement& section) {
    auto* web = dynamic_cast<AdmJspProject*>(&project);
    if (web == nullptr)
        return true;
    const TiXmlElement* element = section.FirstChildElement("serverprofile");
    if (element == nullptr)
        return true;
    // This case returns before the registry is used, so an external server never has a name to
    // look up or to report as unknown.
    if (xmlFlag(*element, "isExt")) {
        web->setExternalServer(true);
        if (std::optional<std::string> home = xmlAttribute(*element, "homepath"))
            web->setServerHomePath(*home);
        return true;
    }
    web->setExternalServer(false);
    ProfileRegistry& profiles = project.services().profiles;
    // A temporary server that only carries the file's values into the comparison. It is freed on
    // return, so the project must be given a server from the registry and not this one.
    const std::unique_ptr<AdmServer> probe = profiles.newServer(AdmServer::kGeneric);
    if (auto value = xmlAttribute(*element, "name"))
        probe->setName(*value);
    if (auto value = xmlAttribute(*element, "homepath"))
        probe->setHomePath(*value);
    if (auto value = xmlAttribute(*element, "cmdStartup"))
        probe->setStartupCommand(*value);
    if (auto value = xmlAttribute(*element, "cmdShutdown"))
        probe->setShutdownCommand(*value);
    // A port that is not a number becomes the default port; with no attribute the new server keeps
    // the port it was made with.
    if (auto value = xmlAttribute(*element, "port"))
        probe->setPort(static_cast<int>(leadingNumber(*value, AdmServer::kDefaultPort)));
    AdmServer* found = profiles.findEqualServer(*probe);
    // The name is passed on only when no equal server was found, and validateProject later reports
    // it as unknown.
    web->setServerProfileAsRead(found != nullptr ? found : profiles.defaultServer(),
                                found != nullptr ? std::string() : probe->getName());
    return true;
}

// The counterpart of readJavacSettings: child and attribute names must stay the same in both.
// Paths are written against the folder passed in, which need not be the project's present one.
TiXmlElement ProjectFileSections::javacSettings(const AdmProject& project, const std::string& folder) {
    TiXmlElement target = newTarget("compile_project");
    TiXmlElement javac("javac");
    javac.SetAttribute("outputpath", writeModelPath(project.getOutputPath(), folder));
    for (const auto& root : project.getSourceRoots()) {
        TiXmlElement src("src");
        src.SetAttribute("path", writeModelPath(root->getPath(), folder));
        javac.InsertEndChild(src);
    }
    for (const auto& entry : project.getClasspathEntries()) {
        TiXmlElement classpath("classpath");
        classpath.SetAttribute("path", writeModelPath(entry->getPath(), folder));
        javac.InsertEndChild(classpath);
    }
    if (const auto* web = dynamic_cast<const AdmJspProject*>(&project)) {
        TiXmlElement pages("webpages");
        pages.SetAttribute("path", writeModelPath(web->webRootPath(), folder));
        javac.InsertEndChild(pages);
    }
    // TinyXML inserts a copy, so the element has to be complete by now; later changes to the local
    // one would not reach the target.
    target.InsertEndChild(javac);
    return target;
}

TiXmlElement ProjectFileSections::compilerReference(const AdmProject& project) {
    TiXmlElement target = newTarget("proj");
    // Asks for the project's own JDK, not for getCompiler(), which may answer with the default. A
    // project that names none gets an empty target, and reading that back leaves the JDK
    // untouched.
    if (const AdmCompiler* compiler = project.getAssignedCompiler()) {
        TiXmlElement reference("compiler");
        reference.SetAttribute("name", compiler->getName());
        target.InsertEndChild(reference);
    }
    return target;
}

// Picks the class of run profile that belongs to the project's kind: fixed for web projects, given
// by the project itself for program projects. Other kinds get no value, which tells the callers to
// write no section, unlike an empty section for a project with no profiles of its own.
std::optional<TiXmlElement> ProjectFileSections::runProfiles(const AdmProject& project,
                                                             const std::string& folder) {
    if (dynamic_cast<const AdmJspProject*>(&project) != nullptr)
        return runProfilesOfKind(project, typeid(AdmJspRunProfile), folder);
    if (const auto* program = dynamic_cast<const AdmProgramProject*>(&project))
        return runProfilesOfKind(project, program->runProfileKind(), folder);
    return std::nullopt;
}

std::optional<TiXmlElement> ProjectFileSections::serverProfiles(const AdmProject& project) {
    const auto* web = dynamic_cast<const AdmJspProject*>(&project);
    if (web == nullptr)
        return std::nullopt;
    TiXmlElement target = newTarget("serverprofiles");
    TiXmlElement element("serverprofile");
    const AdmServer* server = web->getServerProfile();
    if (web->isExternalServer()) {
        element.SetAttribute("isExt", "1");
        // Written as it is, not relative to a folder, because readServerProfiles takes the path
        // without resolving it.
        element.SetAttribute("homepath", web->getServerHomePath());
    } else if (server != nullptr) {
        // The name, home, commands and port are what readServerProfiles compares to find this
        // server again. It does not read the "iscore" flag or the class path back.
        element.SetAttribute("name", server->getName());
        element.SetAttribute("iscore", xmlFlagText(server->isPreInstalled()));
        element.SetAttribute("homepath", server->getHomePath());
        element.SetAttribute("cmdStartup", server->getStartupCommand());
        element.SetAttribute("cmdShutdown", server->getShutdownCommand());
        element.SetAttribute("isExt", "0");
        element.SetAttribute("port", server->getPort());
        ProfileXml::writeClasspath(server->classpath(), element);
    }
    // With neither an external server nor a linked profile, the element goes in without
    // attributes.
    target.InsertEndChild(element);
    return target;
}

TiXmlDocument ProjectFileSections::newDocument(const AdmProject& project, const std::string& folder) {
    TiXmlDocument document;
    document.InsertEndChild(TiXmlDeclaration("1.0", "UTF-8", ""));
    TiXmlElement root("project");
    writeRootAttributes(project, root);
    root.InsertEndChild(javacSettings(project, folder));
    root.InsertEndChild(compilerReference(project));
    if (std::optional<TiXmlElement> profiles = runProfiles(project, folder))
        root.InsertEndChild(*profiles);
    document.InsertEndChild(root);
    return document;
}

// Swaps in the sections the model knows and touches nothing else in the document. Where a writer
// gives no value, the section already in the document stays as it is.
void ProjectFileSections::replaceSections(const AdmProject& project, TiXmlDocument& document,
                                          const std::string& folder) {
    replaceTarget(document, "compile_project", javacSettings(project, folder));
    replaceTarget(document, "proj", compilerReference(project));
    if (std::optional<TiXmlElement> profiles = runProfiles(project, folder))
        replaceTarget(document, "runprofiles", *profiles);
    if (std::optional<TiXmlElement> servers = serverProfiles(project))
        replaceTarget(document, "serverprofiles", *servers);
}

// The type numbers are the ones newProjectOfType turns back into project objects.
void ProjectFileSections::writeRootAttributes(const AdmProject& project, TiXmlElement& root) {
    // Each kind writes its attributes in the order its files always had.
    if (dynamic_cast<const AdmJspProject*>(&project) != nullptr) {
        root.SetAttribute("type", "2");
        root.SetAttribute("version", getProjectFormatVersion());
    } else if (dynamic_cast<const AdmAptProject*>(&project) != nullptr) {
        root.SetAttribute("type", "1");
        root.SetAttribute("version", getProjectFormatVersion());
    } else if (dynamic_cast<const AdmAppProject*>(&project) != nullptr) {
        root.SetAttribute("version", getProjectFormatVersion());
        root.SetAttribute("type", "0");
    } else {
        root.SetAttribute("version", getProjectFormatVersion());
        root.SetAttribute("projType", "0");
    }
}

// Writes the project's own profiles of one class, in list order, and notes which of them is
// active. Positions count only the profiles written, starting at 1, so 0 is free to mean that none
// of them is active.
TiXmlElement ProjectFileSections::runProfilesOfKind(const AdmProject& project, const std::type_info& kind,
                                                    const std::string& folder) {
    TiXmlElement target = newTarget("runprofiles");
    int written = 0;
    int activePosition = 0;
    std::vector<TiXmlElement> elements;
    for (const auto& profile : project.getRunProfiles()) {
        const AdmRunProfile& shown = *profile;
        // The class must match exactly: typeid on the reference gives the object's real class, and
        // a class derived from the wanted one is left out.
        if (shown.isBuiltIn() || typeid(shown) != kind)
            continue;
        // Counted before the comparison, so the first profile written has position 1. With a
        // built-in profile followed by A and B, and B active, the result is 2, which is also B's
        // index when the file is read into a project that starts with its built-in profile.
        ++written;
        if (profile.get() == project.getActiveRunProfile())
            activePosition = written;
        TiXmlElement element("runprofile");
        RunProfileXml::write(*profile, element, folder);
        elements.push_back(element);
    }
    // When the built-in profile is active no attribute is written, and on reading its absence
    // leaves the active profile unchanged.
    if (activePosition != 0)
        target.SetAttribute("default", activePosition);
    for (const TiXmlElement& element : elements)
        target.InsertEndChild(element);
    return target;
}

} // namespace talvor
