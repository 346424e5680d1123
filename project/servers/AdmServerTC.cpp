/*
 * Starts a Tomcat that serves a project straight from its web root, without a deploy step. start()
 * first writes a small context file into the base's configuration folder, then launches the server
 * with CATALINA_BASE and CATALINA_HOME in its environment. Both folders are worked out anew for
 * each expanded command, so a changed home or instance folder counts from the next command on.
 */
#include "project/servers/AdmServerTC.h"

#include "core/FileUtils.h"
#include "core/PathUtils.h"
#include "platform/SafeFileWrite.h"
#include "platform/XmlText.h"

#include <cstdlib>
#include <filesystem>

namespace talvor {

AdmServerTC::AdmServerTC(const std::string& defaultHome)
    : defaultHome_(defaultHome.empty() ? installedHome() : defaultHome) {
    setHomePath(defaultHome_);
    // In the foreground, so that the server pane shows its log and stopping the pane stops it.
    setStartupCommand("[$HOME]/bin/catalina.sh run");
    setShutdownCommand("[$HOME]/bin/shutdown.sh");
    // Relative to the home: they follow it when the user names another Tomcat.
    addClasspathEntry("./lib/jsp-api.jar");
    addClasspathEntry("./lib/servlet-api.jar");
}

std::string AdmServerTC::findInstalledHome(const std::vector<std::string>& candidates) {
    // The error_code overload makes a candidate that cannot be examined count as no match instead
    // of throwing.
    for (const std::string& candidate : candidates)
        if (std::error_code error;
            !candidate.empty() && std::filesystem::is_regular_file(candidate + "/bin/catalina.sh", error))
            return candidate;
    return {};
}

std::string AdmServerTC::installedHome() {
    const char* named = std::getenv("CATALINA_HOME");
    const std::string beside = getModuleFolder() + "/tomcat";
    // Order decides: a Tomcat beside the program wins over CATALINA_HOME. An unset variable
    // becomes an empty candidate, which the search skips.
    const std::string found = findInstalledHome(
        {beside, named != nullptr ? named : "", "/usr/share/tomcat10", "/usr/share/tomcat9", "/opt/tomcat"});
    return found.empty() ? beside : found;
}

std::unique_ptr<AdmServer> AdmServerTC::clone() const {
    auto copy = std::make_unique<AdmServerTC>(defaultHome_);
    copyCommonFields(*copy);
    copy->instanceFolder_ = instanceFolder_;
    return copy;
}

CommandSpec AdmServerTC::withCatalinaFolders(CommandSpec command) const {
    std::string install = getHomePath();
    // "/opt/tomcat/bin/catalina.sh" gives "/opt/tomcat" as the install. "/bin/catalina.sh" would
    // give the root folder, so the home stays, as it does for a program named without a folder.
    if (instanceFolder_.empty() && !command.argv.empty()) {
        const std::filesystem::path bin = std::filesystem::path(command.argv.front()).parent_path();
        if (bin.filename() == "bin" && bin.has_parent_path() && bin.parent_path() != bin.root_path())
            install = bin.parent_path().string();
    }
    command.envOverlay["CATALINA_BASE"] = basePath();
    command.envOverlay["CATALINA_HOME"] = install;
    return command;
}

CommandSpec AdmServerTC::getStartupCommandExpanded() const {
    return withCatalinaFolders(expand(getStartupCommand()));
}

CommandSpec AdmServerTC::getShutdownCommandExpanded() const {
    return withCatalinaFolders(expand(getShutdownCommand()));
}

std::string AdmServerTC::contextFileText(const std::string& docBase) {
    return "<Context docBase=\"" + platform::escapeXml(docBase) + "\"/>";
}

bool AdmServerTC::start(const std::string& folder, const std::string& projectName, ServerRunContext& run) {
    if (!acceptsProjectName(run, projectName))
        return false;
    const std::string contextFile = contextFolder() + "/" + projectName + ".xml";
    std::string error;
    if (!createDirectoryTree(contextFolder())) {
        error = contextFolder() + ": the folder cannot be made";
    } else if (platform::writeFileSafely(contextFile, contextFileText(folder), &error)) {
        // A non-empty error means failure below, so success must leave the text empty.
        error.clear();
    } else if (error.empty()) {
        error = contextFile + ": not written";
    }
    if (!error.empty()) {
        // Without its context file the server would not serve the project.
        startInServerPane(run, std::nullopt, ">Error: " + error + "\n", TextKind::Notice);
        return false;
    }
    // Checked after the context file is written: when the start program is missing, that file
    // stays in the base.
    std::optional<CommandSpec> command =
        startCommandFor(run, ">Error: Server profile startup file not exist\n", TextKind::Success);
    if (!command)
        return false;
    startInServerPane(run, std::move(command), {}, TextKind::Plain);
    setStarted();
    return true;
}

} // namespace talvor
