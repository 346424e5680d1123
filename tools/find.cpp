// talvor-find [--regex] [--case] [--word] [--types "*.java;"] [--replace TEXT] PATTERN FOLDER|FILE.cpj...
// Finds the pattern in the files of the projects (a folder counts as a project with that folder as
// its source root) and prints what the search results pane shows, line for line. With one
// argument the scope is that project, with several the workspace of all of them. --replace runs
// Replace All instead and prints its report. Exit status 0 with matches, 1 without, 2 on an error.
//
// talvor-find --symbols [--case] [--word] [--prefix] PATTERN FOLDER|FILE.cpj...: the symbol search
// over the projects' sources (parsed first; no JDK is loaded), as the results pane shows it.

#include "classpath/PackageManager.h"
#include "editors/search/ProjectTargetProvider.h"
#include "editors/search/SearchUtil.h"
#include "platform/PostedCallQueue.h"
#include "project/files/ProjectFileOpen.h"
#include "project/model/AdmAppProject.h"
#include "project/model/ProjectParseThreads.h"
#include "project/model/ProjectServices.h"
#include "project/model/UserPrompter.h"
#include "project/settings/ProfileRegistry.h"
#include "tools/ToolArguments.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace talvor {

namespace {

using namespace talvor;

// Messages go to the standard error stream (the report of Replace All to the standard output);
// questions are answered No.
class ConsolePrompter : public UserPrompter {
public:
    PromptAnswer ask(const std::string& message, PromptButtons, PromptIcon) override {
        std::cerr << "talvor-find: " << message << " (answered No)\n";
        return PromptAnswer::No;
    }
    PromptWithCheckBox askWithCheckBox(const std::string& message, const std::string&, PromptIcon) override {
        std::cerr << "talvor-find: " << message << " (answered No)\n";
        return {PromptAnswer::No, false};
    }
    std::optional<std::string> chooseSavePath(const SaveDialogRequest&) override { return std::nullopt; }
    void inform(const std::string& message, PromptIcon icon) override {
        (icon == PromptIcon::Error ? std::cerr : std::cout) << message << '\n';
        if (icon == PromptIcon::Error)
            failed = true;
    }
    bool failed = false;
};

} // namespace

} // namespace talvor

using namespace talvor;

int main(int argc, char** argv) {
    ToolArguments arguments({"--regex", "--case", "--word", "--symbols", "--prefix"},
                            {"--types", "--replace"});
    if (!arguments.parse(argc, argv) || arguments.files().size() < 2) {
        std::cerr << "usage: talvor-find [--regex] [--case] [--word] [--types \"*.java;\"] [--replace TEXT] "
                     "PATTERN FOLDER|FILE.cpj...\n"
                     "       talvor-find --symbols [--case] [--word] [--prefix] PATTERN FOLDER|FILE.cpj...\n";
        return 2;
    }
    ProfileRegistry profiles;
    ConsolePrompter prompter;
    ProjectServices services(profiles, prompter);
    ProjectTargetProvider provider;
    std::vector<std::unique_ptr<AdmProject>> projects;
    for (std::size_t i = 1; i < arguments.files().size(); ++i) {
        const std::string path = std::filesystem::absolute(arguments.files()[i]).lexically_normal().string();
        std::unique_ptr<AdmProject> project;
        std::error_code error;
        if (std::filesystem::is_directory(path, error)) {
            auto folder = std::make_unique<AdmAppProject>(services);
            folder->setFullPath(path + "/" + std::filesystem::path(path).filename().string() + ".cpj");
            folder->addSourceRoot(path);
            project = std::move(folder);
        } else {
            project = openProjectFile(path, services);
        }
        if (!project) {
            std::cerr << "talvor-find: " << arguments.files()[i] << ": not opened\n";
            return 2;
        }
        project->listRootFolders();
        provider.addProject(project.get());
        projects.push_back(std::move(project));
    }

    FindOptions options;
    options.findText = arguments.files()[0];
    options.regularExpression = arguments.has("--regex");
    options.matchCase = arguments.has("--case");
    options.wholeWord = arguments.has("--word");
    options.fileTypes = arguments.value("--types").value_or("*.*;");
    options.scope = projects.size() > 1 ? SearchScope::Workspace : SearchScope::Project;
    const std::optional<std::string> replacement = arguments.value("--replace");
    if (replacement)
        options.replaceText = *replacement;

    const bool symbols = arguments.has("--symbols");
    if (symbols)
        for (const auto& project : projects) {
            project->getPackageManager().getCorePackagesReady().set();
            if (project->createThreadForParsingChildFiles())
                project->getParseThreads().waitUntilDone();
        }

    platform::PostedCallQueue uiThread;
    SearchResultsModel pane([](std::string_view text) {
        std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
    });
    SearchUtil engine(provider, prompter, pane, &uiThread);
    engine.prepareSearch(options);
    bool started = false;
    if (symbols) {
        SymbolSearchOptions symbolOptions;
        symbolOptions.pattern = options.findText;
        symbolOptions.matchCase = options.matchCase;
        symbolOptions.wholeWord = options.wholeWord;
        symbolOptions.matchPrefix = arguments.has("--prefix");
        symbolOptions.scope = projects.size() > 1 ? 0 : 1;
        engine.setSymbolOptions(symbolOptions);
        started = engine.findSymbols();
    } else if (replacement) {
        const int count = engine.replaceAll();
        return prompter.failed || count < 0 ? 2 : count > 0 ? 0 : 1;
    } else {
        started = engine.findInFiles();
    }
    if (!started)
        return 2;
    while (engine.searching())
        uiThread.waitAndRunPending(50);
    engine.waitForWorker();
    uiThread.runPending();
    std::cout.flush();
    std::size_t matches = 0;
    for (const OutputSearchLine& record : pane.records())
        matches += record.kind == OutputSearchLine::kMatch ? 1 : 0;
    return matches > 0 ? 0 : 1;
}
