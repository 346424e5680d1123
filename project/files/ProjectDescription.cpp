/*
 * Turns a loaded project into text in two ways: a line-by-line description of its model and a list
 * of problems. Both only read the project and add a part for web projects, found by a cast. The
 * description reports what is set without touching the disk for it, while the validation checks
 * paths and the JDK home and collects its findings instead of stopping at the first.
 */
#include "project/files/ProjectDescription.h"

#include "core/FileUtils.h"
#include "core/JdkDiscovery.h"
#include "project/files/ProjectXml.h"
#include "project/files/RunProfileXml.h"
#include "project/model/AdmCompiler.h"
#include "project/model/AdmJspProject.h"
#include "project/model/ModelPaths.h"
#include "project/servers/AdmServer.h"

namespace talvor {

std::string describeProject(const AdmProject& project) {
    std::string text = "kind " + std::to_string(project.getProjectType()) + "\n";
    text += "output " + project.getOutputPath() + "\n";
    for (const auto& root : project.getSourceRoots())
        text += "source " + root->getPath() + "\n";
    for (const auto& entry : project.getClasspathEntries())
        text += "classpath " + entry->getPath() + "\n";
    // The JDK that compiles and runs it: its own, else the default one, said so.
    if (const AdmCompiler* jdk = project.getAssignedCompiler())
        text += "jdk " + jdk->getName() + "\n";
    else if (const AdmCompiler* fallback = project.getCompiler())
        text += "jdk " + fallback->getName() + " (the default; the project names none)\n";
    else
        text += "jdk (none: the project names none and there is no default)\n";
    // An external server is known only by its home folder, so that case is tested before the
    // linked profile.
    if (const auto* web = dynamic_cast<const AdmJspProject*>(&project)) {
        text += "web root " + web->webRootPath() + "\n";
        if (web->isExternalServer())
            text += "server external " + web->getServerHomePath() + "\n";
        else if (web->getServerProfile() != nullptr)
            text += "server " + web->getServerProfile()->getName() + "\n";
        else
            text += "server (none)\n";
    }
    // Built-in profiles are listed too, although the project file leaves them out.
    for (const auto& profile : project.getRunProfiles()) {
        // A scratch element that only serves to print the profile's fields in the form the project
        // file uses.
        TiXmlElement element("runprofile");
        // Paths as they are, absolute: no folder to be relative to.
        RunProfileXml::write(*profile, element, "");
        // The active profile is found by identity, not by name, so two profiles with the same name
        // still get one star.
        text += (profile.get() == project.getActiveRunProfile() ? "* " : "  ");
        text += profile->isBuiltIn() ? "(built-in) " : "";
        text += printXml(element);
    }
    return text;
}

namespace {

// Adds at most one problem per path: the drive-letter test comes first, so such a path is not
// reported as missing as well.
void checkPath(std::vector<std::string>& problems, const std::string& what, const std::string& path) {
    if (isDriveLetterPath(path))
        problems.push_back(what + " " + path + ": a drive-letter path cannot be used here");
    else if (!fileExists(path))
        problems.push_back(what + " " + path + ": missing");
}

} // namespace

std::vector<std::string> validateProject(const AdmProject& project) {
    std::vector<std::string> problems;
    if (!isValidProjectName(project.getName()))
        problems.push_back("project name \"" + project.getName() + "\": not an allowed name");
    // Tested apart from checkPath, whose message would show no path at all.
    if (project.getOutputPath().empty())
        problems.push_back("no output folder");
    else
        checkPath(problems, "output folder", project.getOutputPath());
    for (const auto& root : project.getSourceRoots())
        checkPath(problems, "source root", root->getPath());
    // Takes the resolved class path, whereas the description lists the entries as the project
    // holds them.
    for (const std::string& entry : project.getResolvedClasspath())
        checkPath(problems, "class-path entry", entry);
    // Reading a project with an unknown JDK name puts the default JDK in its place and keeps the
    // name. The project can therefore have a usable JDK and still get this problem, which is why
    // the check below is separate.
    if (!project.getUnknownCompilerName().empty())
        problems.push_back("JDK profile \"" + project.getUnknownCompilerName() + "\": unknown");
    const AdmCompiler* jdk = project.getCompiler();
    if (jdk == nullptr)
        problems.push_back("no JDK profile");
    else if (!isJdkHome(jdk->getHomePath()))
        problems.push_back("JDK profile \"" + jdk->getName() + "\": " + jdk->getHomePath() + " is no JDK");
    if (const auto* web = dynamic_cast<const AdmJspProject*>(&project)) {
        checkPath(problems, "web root", web->webRootPath());
        if (!web->getUnknownServerName().empty())
            problems.push_back("server profile \"" + web->getUnknownServerName() + "\": unknown");
    }
    return problems;
}

} // namespace talvor
