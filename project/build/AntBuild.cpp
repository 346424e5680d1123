/*
 * Generates a project's build.xml and runs Ant in the Ant pane. Project data is first gathered
 * into plain values, which a text builder for the project's kind turns into the file. runAnt works
 * out the command, offers to generate a missing build file and then starts the runner, while
 * runBuildFile starts Ant on a given file without a project. antEnded writes the outcome to the
 * same pane once it is told of the tool's end.
 */
#include "project/build/AntBuild.h"

#include "core/FileUtils.h"
#include "core/PathUtils.h"
#include "core/ResourceStrings.h"
#include "platform/SafeFileWrite.h"
#include "project/build/JavacCommand.h"
#include "project/model/AdmAppRunProfile.h"
#include "project/model/AdmCompiler.h"
#include "project/model/AdmJspProject.h"
#include "project/model/AdmProject.h"
#include "project/model/AdmRunProfile.h"
#include "project/model/ProjectServices.h"
#include "project/model/UserPrompter.h"
#include "project/servers/AdmServer.h"
#include "project/settings/CGlobalSetting.h"
#include "resources/StringTable.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace talvor {

AntBuild::AntBuild(ToolRunner& runner, OutputSink& panes, UserPrompter& prompter,
                   std::function<void(const std::string&)> closeDocument)
    : runner_(runner), panes_(panes), prompter_(prompter), closeDocument_(std::move(closeDocument)) {}

AntBuildValues AntBuild::valuesFor(const AdmProject& project) {
    AntBuildValues values;
    values.name = project.getName();
    values.output = project.getOutputPath();
    for (const auto& root : project.getSourceRoots())
        values.sourceRoots.push_back(root->getPath());
    for (const auto& entry : project.getClasspathEntries())
        values.classpath.push_back(entry->getPath());
    values.hasJdk = project.getCompiler() != nullptr;
    if (const AdmCompiler* jdk = project.getCompiler())
        values.compilerOptions = JavacCommand::compilerOptions(*jdk);
    // The class the user runs: the active profile's.
    if (const AdmRunProfile* active = project.getActiveRunProfile()) {
        // Another kind of profile, or no active one, leaves mainClass unset, which differs from an
        // empty name.
        if (auto* application = dynamic_cast<const AdmAppRunProfile*>(active)) {
            // The profile's own class wins, then the one findMainClass finds, then the project's
            // name. For a project Shop whose profile names no class and where the search finds
            // nothing, value_or gives an empty string and mainClass becomes "Shop".
            std::string mainClass = application->getMainClass();
            if (mainClass.empty() && project.services().findMainClass)
                mainClass = project.services().findMainClass(project).value_or("");
            values.mainClass = mainClass.empty() ? project.getName() : mainClass;
        }
    }
    if (const auto* web = dynamic_cast<const AdmJspProject*>(&project)) {
        values.webRoot = project.getWebRootPath().toStdString();
        // serverClasspath stays empty when there is no server profile or the server is an external
        // one.
        if (web->getServerProfile() != nullptr && !web->isExternalServer())
            values.serverClasspath = web->getServerProfile()->getResolvedClasspath();
        // A missing JDK profile is passed on as an empty home path, so the project's libraries are
        // still asked for.
        const AdmCompiler* jdk = project.getCompiler();
        values.libraries = web->deployedLibraries(jdk != nullptr ? jdk->getHomePath() : std::string());
    }
    values.classesDir = project.getClassesDir();
    return values;
}

std::string AntBuild::buildXmlFor(const AdmProject& project) {
    // Type 1 gets the applet file and type 2 the web file; any other number falls back to the
    // application file.
    switch (project.getProjectType()) {
    case 1:
        return appletBuildXml(valuesFor(project));
    case 2:
        return webBuildXml(valuesFor(project));
    default:
        return applicationBuildXml(valuesFor(project));
    }
}

std::string AntBuild::buildXmlPath(const AdmProject& project) {
    // The empty result tells callers that there is no output folder. Without the test the path
    // would become "/build.xml", at the root of the file system.
    return project.getOutputPath().empty() ? std::string() : project.getOutputPath() + "/build.xml";
}

AntSettings AntSettings::of(const CGlobalSetting& settings) {
    // programFolder is not taken from the settings and stays empty, so antLauncher looks beside
    // this executable.
    AntSettings ant;
    ant.useDefaultAnt = settings.useDefaultAnt;
    ant.antHome = settings.getAntHome();
    ant.quiet = settings.quiet;
    ant.verbose = settings.verbose;
    ant.keepGoing = settings.keepgoing;
    return ant;
}

std::string AntBuild::antLauncher(const AntSettings& settings) {
    // An antHome of /opt/ant gives /opt/ant/bin/ant; the Ant beside the program and the one on
    // PATH are not considered then.
    if (!settings.useDefaultAnt)
        return settings.antHome + "/bin/ant";
    const std::string beside =
        (settings.programFolder.empty() ? getModuleFolder() : settings.programFolder) + "/ant/bin/ant";
    return fileExists(beside) ? beside : std::string("ant");
}

CommandSpec AntBuild::buildFileCommand(const std::string& buildFile, const AntSettings& settings) {
    CommandSpec command;
    command.argv.push_back(antLauncher(settings));
    if (settings.quiet)
        command.argv.push_back("-q");
    if (settings.verbose)
        command.argv.push_back("-v");
    if (settings.keepGoing)
        command.argv.push_back("-k");
    command.argv.push_back("-buildfile");
    command.argv.push_back(buildFile);
    command.workingFolder = getDirectoryPart(buildFile);
    // Made last, when the arguments are complete. A caller that changes the command afterwards has
    // to make it again, as antCommand does.
    command.display = command.quotedForDisplay();
    return command;
}

std::optional<CommandSpec> AntBuild::antCommand(const AdmProject& project, const std::string& target,
                                                const AntSettings& settings) {
    const AdmCompiler* jdk = project.getCompiler();
    if (jdk == nullptr)
        return std::nullopt;
    CommandSpec command = buildFileCommand(buildXmlPath(project), settings);
    // Without a target argument Ant runs the build file's default target.
    if (!target.empty())
        command.argv.push_back(target);
    command.envOverlay["JAVA_HOME"] = jdk->getHomePath();
    // Replaces the build file's folder, set by buildFileCommand: a project's run starts in the
    // project folder.
    command.workingFolder = project.getProjectFolder();
    // The text from buildFileCommand was made before the target was added.
    command.display = command.quotedForDisplay();
    return command;
}

bool AntBuild::writeBuildXml(AdmProject& project) {
    const bool web = project.getProjectType() == 2;
    const std::string path = buildXmlPath(project);
    if (path.empty()) {
        panes_.append(OutputPane::Ant, ">The project has no output folder for build.xml \n",
                      TextKind::Success);
        return false;
    }
    // Only applet and application projects show and clear the pane and ask before overwriting. A
    // web project's existing build.xml is replaced without a question.
    if (!web) {
        panes_.show(OutputPane::Ant);
        panes_.clear(OutputPane::Ant);
        const std::string output = project.getOutputPath();
        // The classes and lib folders are made only along with a missing output folder; an
        // existing one is left as it is.
        if (!isDirectory(output)) {
            createDirectoryTree(output);
            createDirectoryTree(output + "/classes");
            createDirectoryTree(output + "/lib");
        }
        if (fileExists(path)) {
            // Any answer but Yes leaves the old file and its open editor alone. The editor is
            // closed only after a Yes, and before the file is replaced.
            if (prompter_.ask("Confirmation: build.xml exist, overwrite?", PromptButtons::YesNo,
                              PromptIcon::Question) != PromptAnswer::Yes)
                return false;
            if (closeDocument_)
                closeDocument_(path);
        }
    } else if (!isDirectory(project.getOutputPath())) {
        // A new web project has no output folder until its first run: the file needs one to go in.
        createDirectoryTree(project.getOutputPath());
    }
    std::string error;
    if (!platform::writeFileSafely(path, buildXmlFor(project), &error)) {
        panes_.append(OutputPane::Ant, ">" + error + "\n", TextKind::Success);
        return false;
    }
    panes_.append(OutputPane::Ant, ">" + path + " is generated sucessfully. \n", TextKind::Success);
    return true;
}

bool AntBuild::runAnt(AdmProject& project, const std::string& target, const AntSettings& settings) {
    // Worked out before the pane is touched, but tested after it is cleared and shown, so that the
    // missing JDK is reported in a visible, empty pane.
    std::optional<CommandSpec> command = antCommand(project, target, settings);
    panes_.clear(OutputPane::Ant);
    panes_.show(OutputPane::Ant);
    if (!command) {
        panes_.append(OutputPane::Ant,
                      "Error: No JDK profile is assigned to project " + project.getName() + "\n",
                      TextKind::Notice);
        return false;
    }
    panes_.append(OutputPane::Ant, ">Start executing ant script [" + project.getName() + "] ...\n",
                  TextKind::Success);
    // antCommand has set this entry, so the line shows the very value Ant will get.
    panes_.append(OutputPane::Ant, ">Ant JAVA_HOME: " + command->envOverlay["JAVA_HOME"] + "\n",
                  TextKind::Success);
    if (!fileExists(buildXmlPath(project))) {
        // Without a build file Ant has nothing of this project to run.
        const bool generate =
            prompter_.ask("Warning: build.xml not exist, generate it?", PromptButtons::YesNo,
                          PromptIcon::Exclamation) == PromptAnswer::Yes;
        // The file is written only after a Yes, and a failed write ends the run too. The command
        // made above holds just the file's path, so it still fits once the file exists.
        if (!generate || !writeBuildXml(project)) {
            panes_.append(OutputPane::Ant,
                          ">Ant is not run: there is no build file " + buildXmlPath(project) + "\n",
                          TextKind::Notice);
            return false;
        }
    }
    return runner_.start(OutputPane::Ant, *command);
}

bool AntBuild::runBuildFile(const std::string& buildFile, const AntSettings& settings) {
    // getenv answers nullptr for an unset variable, from which no std::string may be built; the
    // pane then shows an empty value.
    const char* inherited = std::getenv("JAVA_HOME");
    panes_.clear(OutputPane::Ant);
    panes_.show(OutputPane::Ant);
    // The pane shows just the file name: "/work/shop/build.xml" becomes "build.xml". Without a
    // slash rfind gives npos, and npos + 1 wraps to 0, which keeps the whole text.
    panes_.append(OutputPane::Ant,
                  ">" + loadResourceString(resources::IDS_START_EXECUTING_ANT_SCRIPT) + " [" +
                      buildFile.substr(buildFile.rfind('/') + 1) + "] ...\n",
                  TextKind::Success);
    panes_.append(OutputPane::Ant,
                  ">Ant JAVA_HOME: " + std::string(inherited != nullptr ? inherited : "") + "\n",
                  TextKind::Success);
    return runner_.start(OutputPane::Ant, buildFileCommand(buildFile, settings));
}

// The order of the tests picks the message. A stop is tested before signals and exit codes, so a
// stopped run reads as terminated and not as failed. The exit code is shown last, when Ant did
// start and no signal ended it: code 1 gives "Failed (exit code 1)".
void AntBuild::antEnded(const ToolEnd& end) {
    if (end.succeeded())
        panes_.append(OutputPane::Ant, ">Execute ant script Completed\n", TextKind::Success);
    else if (end.stopped)
        panes_.append(OutputPane::Ant, ">Ant Process Terminated.\n", TextKind::Success);
    else
        panes_.append(OutputPane::Ant,
                      end.startFailed ? ">Ant could not be started\n"
                      : end.signal != 0
                          ? ">Execute ant script Failed: " + end.failureReason("Ant") + "\n"
                          : ">Execute ant script Failed (exit code " + std::to_string(end.exitCode) + ")\n",
                      TextKind::Success);
}

} // namespace talvor
