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

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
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

std::set<std::string, std::less<>> searchFlags() {
    return {"--regex", "--case", "--word", "--symbols", "--prefix"};
}

// One search over the projects, with the options and pattern of `arguments`; answers its exit status.
int search(const ToolArguments& arguments, const std::string& pattern, ConsolePrompter& prompter,
           ProjectTargetProvider& provider, const std::vector<std::unique_ptr<AdmProject>>& projects) {
    prompter.failed = false;
    FindOptions options;
    options.findText = pattern;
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

// The searches of LIST's lines in turn; a line that is no search is an error of its own.
int searchEach(const std::string& list, ConsolePrompter& prompter, ProjectTargetProvider& provider,
               const std::vector<std::unique_ptr<AdmProject>>& projects) {
    std::ifstream in(list, std::ios::binary);
    if (!in) {
        std::cerr << "talvor-find: " << list << ": not read\n";
        return 2;
    }
    int status = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty())
            continue;
        std::vector<std::string> fields{"talvor-find"};
        for (std::size_t from = 0;;) {
            const std::size_t tab = line.find('\t', from);
            fields.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
            if (tab == std::string::npos)
                break;
            from = tab + 1;
        }
        std::vector<const char*> argv;
        for (const std::string& field : fields)
            argv.push_back(field.c_str());
        std::cout << "== " << line << std::endl;
        ToolArguments arguments(searchFlags(), {"--types", "--replace"});
        if (!arguments.parse(static_cast<int>(argv.size()), argv.data()) || arguments.files().size() != 1) {
            std::cerr << "talvor-find: " << list << ": not one search: " << line << '\n';
            status = 2;
            continue;
        }
        status = std::max(status, search(arguments, arguments.files()[0], prompter, provider, projects));
        std::cout.flush();
    }
    return status;
}

} // namespace

} // namespace talvor

using namespace talvor;

int main(int argc, char** argv) {
    ToolArguments arguments(searchFlags(), {"--types", "--replace", "--each"});
    const std::optional<std::string> list =
        arguments.parse(argc, argv) ? arguments.value("--each") : std::nullopt;
    if (arguments.files().size() < (list ? 1u : 2u)) {
        std::cerr << "usage: talvor-find [--regex] [--case] [--word] [--types \"*.java;\"] [--replace TEXT] "
                     "PATTERN FOLDER|FILE.cpj...\n"
                     "       talvor-find --symbols [--case] [--word] [--prefix] PATTERN FOLDER|FILE.cpj...\n"
                     "       talvor-find --each LIST FOLDER|FILE.cpj...\n";
        return 2;
    }
    ProfileRegistry profiles;
    ConsolePrompter prompter;
    ProjectServices services(profiles, prompter);
    ProjectTargetProvider provider;
    std::vector<std::unique_ptr<AdmProject>> projects;
    for (std::size_t i = list ? 0 : 1; i < arguments.files().size(); ++i) {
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

    if (list)
        return searchEach(*list, prompter, provider, projects);
    return search(arguments, arguments.files()[0], prompter, provider, projects);
}
