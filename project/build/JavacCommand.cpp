/*
 * Builds and launches the command that compiles Java sources. compilerArguments settles the
 * program and its options, and the compile itself, the profile's display and the Ant options start
 * from it, so they agree. start() runs the chain: it looks for the compiler, has build() assemble
 * the arguments, reports a failure to the user and hands the result to the tool runner. A
 * CommandSpec with an empty argv is how build() says that it failed.
 */
#include "project/build/JavacCommand.h"

#include "core/PathUtils.h"
#include "core/ProcessHelpers.h"
#include "core/ResourceStrings.h"
#include "platform/SafeFileWrite.h"
#include "project/build/ToolRunner.h"
#include "project/model/AdmCompiler.h"
#include "project/model/AdmJspProject.h"
#include "project/model/AdmProject.h"
#include "project/model/ModelPaths.h"
#include "project/model/ProjectServices.h"
#include "project/model/UserPrompter.h"
#include "project/output/OutputSink.h"
#include "project/servers/AdmServer.h"
#include "resources/StringTable.h"

#include <cstdlib>
#include <filesystem>

namespace talvor {

namespace {

// Keeps the entries' order, which matters because Java takes a class from the first class-path
// entry that has it.
void appendUsable(std::vector<std::string>& list, const std::vector<std::string>& entries) {
    for (const std::string& entry : entries)
        if (isUsableClassPathEntry(entry))
            list.push_back(entry);
}

// The JDK profile's own command stands in for javac only while its Custom Edit is on, for a
// project, a folder and a single file alike: with it off the profile shows the JDK's javac command,
// and the text it keeps for a later Custom Edit must not decide what compiles.
std::vector<std::string> compilerArguments(const AdmCompiler& jdk) {
    std::vector<std::string> argv;
    if (jdk.isCustomEdit() && !jdk.getCustomCommand().empty())
        argv = splitCommandLine(jdk.getCustomCommand(), kMaxCommandArguments);
    // Also catches a custom command that splits into nothing. The result thus has at least a
    // program, which compilerOptions (erasing the first element) and build (inserting after it)
    // rely on.
    if (argv.empty())
        argv = {jdk.getJavacPath(), "-encoding", "utf8", "-g"};
    return argv;
}

} // namespace

std::vector<std::string> JavacCommand::profileArguments(const AdmCompiler& jdk) {
    std::vector<std::string> argv = compilerArguments(jdk);
    std::vector<std::string> classPath;
    appendUsable(classPath, jdk.getResolvedClasspath());
    if (!classPath.empty()) {
        argv.push_back("-classpath");
        argv.push_back(joinClassPath(classPath));
    }
    return argv;
}

std::vector<std::string> JavacCommand::compilerOptions(const AdmCompiler& jdk) {
    std::vector<std::string> argv = compilerArguments(jdk);
    argv.erase(argv.begin());
    return argv;
}

// Inside quotes javac's argument files take a backslash as an escape, so quotes and backslashes
// get one in front; spaces need nothing more. A path /p/a "b".java becomes "/p/a \"b\".java".
std::string JavacCommand::argumentFileText(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& argument : arguments) {
        text += '"';
        for (const char c : argument) {
            if (c == '"' || c == '\\')
                text += '\\';
            text += c;
        }
        text += "\"\n";
    }
    return text;
}

CommandSpec JavacCommand::build(const AdmProject& project, const AdmCompiler& jdk,
                                const std::vector<std::string>& sources, std::string* error) {
    CommandSpec spec;
    spec.argv = compilerArguments(jdk);
    // These go right behind the program: javac, the two -J options, then -encoding utf8 -g.
    if (!jdk.isCustomEdit() || jdk.getCustomCommand().empty())
        spec.argv.insert(spec.argv.begin() + 1, kVirtualMachineOptions.begin(), kVirtualMachineOptions.end());
    std::size_t sourceBytes = 0;
    // One byte more per source for its terminator: paths of 20 and 30 bytes count as 52.
    for (const std::string& source : sources)
        sourceBytes += source.size() + 1;
    if (sourceBytes > kArgumentFileThreshold) {
        std::string folder = (std::filesystem::temp_directory_path() / "talvor-javac-XXXXXX").string();
        // mkdtemp makes the folder 0700: nobody else reads or swaps the list.
        if (::mkdtemp(folder.data()) == nullptr) {
            if (error != nullptr)
                *error = folder + ": cannot create the argument file's folder";
            return {};
        }
        const std::string file = folder + "/sources";
        if (!platform::writeFileSafely(file, argumentFileText(sources), error)) {
            // A failed clean-up must neither throw nor replace the reason the write gave.
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
            return {};
        }
        // Only a written list is handed over. The folder has to outlive this call, since javac
        // opens the file after it has been started.
        project.keepArgumentFolder(folder);
        spec.argv.push_back("@" + file);
    } else {
        spec.argv.insert(spec.argv.end(), sources.begin(), sources.end());
    }
    const std::string classes = project.getClassesDir();
    if (!classes.empty()) {
        spec.argv.push_back("-d");
        spec.argv.push_back(classes);
    }
    if (!project.getSourceRoots().empty()) {
        std::vector<std::string> roots;
        for (const auto& root : project.getSourceRoots())
            roots.push_back(root->getPath());
        spec.argv.push_back("-sourcepath");
        spec.argv.push_back(joinClassPath(roots));
    }
    // The project's classes come first, ahead of library entries with the same class names.
    std::vector<std::string> classPath;
    if (!project.getOutputPath().empty())
        classPath.push_back(classes);
    appendUsable(classPath, project.getResolvedClasspath());
    appendUsable(classPath, jdk.getResolvedClasspath());
    if (const auto* web = dynamic_cast<const AdmJspProject*>(&project);
        web != nullptr && web->getServerProfile() != nullptr)
        appendUsable(classPath, web->getServerProfile()->getResolvedClasspath());
    if (!classPath.empty()) {
        spec.argv.push_back("-classpath");
        spec.argv.push_back(joinClassPath(classPath));
    }
    spec.workingFolder = project.getProjectFolder();
    // Taken last, once argv is complete; sources in an argument file show as its @ path only.
    spec.display = spec.quotedForDisplay();
    return spec;
}

bool JavacCommand::compilerExists(const AdmCompiler& jdk) {
    // A custom command stands in for javac only when its program is there to run.
    if (jdk.isCustomEdit() && !jdk.getCustomCommand().empty()) {
        const std::vector<std::string> argv = splitCommandLine(jdk.getCustomCommand(), 1);
        return !argv.empty() && !findProgram(argv.front()).empty();
    }
    return std::filesystem::exists(jdk.getJavacPath());
}

bool JavacCommand::compilerFound(const AdmCompiler& jdk, ProjectServices& services) {
    if (compilerExists(jdk))
        return true;
    if (services.output != nullptr)
        services.output->append(
            OutputPane::Build, loadResourceString(resources::IDS_NO_COMPILER_FOUND) + "\n", TextKind::Notice);
    return false;
}

bool JavacCommand::start(AdmProject& project, const AdmCompiler& jdk, const std::vector<std::string>& sources,
                         const std::string& startLine, ProjectServices& services) {
    // Comes before build(), so that a missing compiler leaves no argument folder behind.
    if (!compilerFound(jdk, services))
        return false;
    std::string error;
    const CommandSpec command = build(project, jdk, sources, &error);
    if (command.argv.empty()) {
        services.prompter.inform(error, PromptIcon::Error);
        return false;
    }
    // Written before the launch, so that it stands above what javac prints.
    if (services.output != nullptr)
        services.output->append(OutputPane::Build, startLine, TextKind::Success);
    // True means the runner took the command, not that the compile succeeded: ProcessToolRunner
    // answers true even when the program fails to start and reports that as the tool's end.
    return services.tools != nullptr && services.tools->start(OutputPane::Build, command);
}

} // namespace talvor
