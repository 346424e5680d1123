// talvor-project [--jdk HOME] [--validate] [--tree] [--round-trip OUT] FILE.cpj...: reads each project file
// and prints its model and, for every run profile, the argument vector it runs and debugs with.
// With --jdk that JDK is the default JDK profile. With --validate the problems found (missing paths,
// unknown profiles, bad names) follow, and the exit status is 1 when there are any. With --round-trip
// the project is saved as OUT (a file for one FILE, else a folder), read again, and whether both give
// the same model is reported; a difference also gives exit status 1. With --tree each root folder
// of the project is listed from disk and printed as the model holds it.

#include "core/PathUtils.h"
#include "project/AdmCompiler.h"
#include "project/AdmFile.h"
#include "project/AdmFolder.h"
#include "project/AdmProject.h"
#include "project/ProfileRegistry.h"
#include "project/ProjectDescription.h"
#include "project/ProjectFileOpen.h"
#include "project/ProjectServices.h"
#include "project/UserPrompter.h"
#include "tools/ToolArguments.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

namespace {

using namespace talvor;

// Questions answered without a person: older files open (not read-only), messages go to stderr, the
// save dialog answers the round trip's path.
class ConsolePrompter : public UserPrompter {
public:
    PromptAnswer ask(const std::string& message, PromptButtons, PromptIcon) override {
        std::cerr << "talvor-project: " << message << " (answered No)\n";
        return PromptAnswer::No;
    }
    PromptWithCheckBox askWithCheckBox(const std::string& message, const std::string&, PromptIcon) override {
        std::cerr << "talvor-project: " << message << " (answered Yes)\n";
        return {PromptAnswer::Yes, false};
    }
    std::optional<std::string> chooseSavePath(const SaveDialogRequest&) override { return savePath; }
    void inform(const std::string& message, PromptIcon) override {
        std::cerr << "talvor-project: " << message << '\n';
    }

    std::optional<std::string> savePath;
};

void printCommand(const char* label, const RunCommand& command) {
    if (command.command)
        std::cout << "    " << label << ": " << command.command->display << '\n';
    else if (!command.error.empty())
        std::cout << "    " << label << ": (none) " << command.error << '\n';
    else
        std::cout << "    " << label << ": (none)\n";
}

void printProject(AdmProject& project) {
    std::cout << "project " << project.getName() << (project.isReadOnly() ? " (read-only)" : "") << '\n';
    std::cout << describeProject(project);
    for (const auto& profile : project.getRunProfiles()) {
        std::cout << "  profile " << profile->getName() << '\n';
        printCommand("run", profile->getCommandLine(false, false));
        printCommand("debug", profile->getCommandLine(true, false));
    }
}

void printFolder(const AdmFolder& folder, const std::string& indent) {
    for (const auto& child : folder.getChildren()) {
        if (const auto* subfolder = dynamic_cast<const AdmFolder*>(child.get())) {
            std::cout << indent << child->getFileName() << "/ [" << subfolder->getKind() << "]";
            if (!subfolder->getPackageName().empty() && subfolder->getKind() == AdmFolder::kSourceFolder)
                std::cout << " package " << subfolder->getPackageName();
            std::cout << '\n';
            printFolder(*subfolder, indent + "  ");
        } else if (const auto* file = dynamic_cast<const AdmFile*>(child.get())) {
            std::cout << indent << child->getFileName() << " [" << file->getKind() << "]\n";
        }
    }
}

void printTree(AdmProject& project) {
    project.listRootFolders();
    for (const AdmFolder* root : project.getRootFolders()) {
        std::cout << "  folder " << root->getPath() << '\n';
        printFolder(*root, "    ");
    }
}

// Saves the project as `target`, reads it again and compares the two models.
bool roundTrip(AdmProject& project, const std::string& target, ConsolePrompter& prompter,
               ProjectServices& services) {
    if (std::filesystem::exists(target)) {
        std::cerr << "talvor-project: " << target << " exists; the round trip writes a new file\n";
        return false;
    }
    const std::string before = describeProject(project);
    prompter.savePath = target;
    if (!project.save(true))
        return false;
    std::unique_ptr<AdmProject> reread = openProjectFile(target, services);
    if (!reread) {
        std::cerr << "talvor-project: " << target << " does not read back\n";
        return false;
    }
    const bool equal = describeProject(*reread) == before;
    std::cout << "round trip " << target << ": " << (equal ? "equal" : "differs") << '\n';
    if (!equal)
        std::cout << "--- read\n" << before << "--- saved and read again\n" << describeProject(*reread);
    return equal;
}

} // namespace

int main(int argc, char** argv) {
    ToolArguments arguments({"--validate", "--tree"}, {"--jdk", "--round-trip"});
    if (!arguments.parse(argc, argv)) {
        std::cerr
            << "usage: talvor-project [--jdk HOME] [--validate] [--tree] [--round-trip OUT] FILE.cpj...\n";
        return 2;
    }
    ProfileRegistry profiles;
    if (std::optional<std::string> home = arguments.value("--jdk")) {
        AdmCompiler* jdk = profiles.addCompilerForJdkHome(*home);
        if (jdk == nullptr) {
            std::cerr << "talvor-project: " << *home << " is no JDK home\n";
            return 2;
        }
        profiles.setDefaultCompiler(jdk);
    }
    ConsolePrompter prompter;
    ProjectServices services(profiles, prompter);
    const std::optional<std::string> out = arguments.value("--round-trip");
    int status = 0;
    for (const std::string& file : arguments.files()) {
        const std::string path = std::filesystem::absolute(file).lexically_normal().string();
        std::unique_ptr<AdmProject> project = openProjectFile(path, services);
        if (!project) {
            std::cerr << "talvor-project: " << file << ": not opened\n";
            status = 1;
            continue;
        }
        printProject(*project);
        if (arguments.has("--tree"))
            printTree(*project);
        if (arguments.has("--validate")) {
            const std::vector<std::string> problems = validateProject(*project);
            for (const std::string& problem : problems)
                std::cout << "problem: " << problem << '\n';
            if (!problems.empty())
                status = 1;
        }
        if (out) {
            std::string target = std::filesystem::absolute(*out).lexically_normal().string();
            if (arguments.files().size() > 1)
                target += "/" + project->getFileName();
            if (!roundTrip(*project, target, prompter, services))
                status = 1;
        }
    }
    return status;
}
