// talvor-outline FILE [--project FILE.cpj] [--jdk HOME] [--package NAME] [--classified] [--public]
// [--no-fields] [--no-static] [--sort name|source]: prints what the outline shows, one item per line
// as "image text", two blanks of indent per level ("-" for an item without image).
// A Java file gives its class view with the view options named; a page (.jsp, .html, .xml) its tag
// view, each tag followed by the line and column (from 0) a double-click jumps to.
// With --project, FILE is ignored and may be "-": the project's sources are parsed and the package
// pane is printed with every package's warning rule applied; with --package NAME ("" for the unnamed
// package) the class view of that package follows. With --jdk that JDK's classes are loaded first and
// the library item is listed too.

#include "classpath/BootstrapLoader.h"
#include "classpath/PackageManager.h"
#include "panes/ClassTreeModel.h"
#include "panes/MemoryTreePort.h"
#include "panes/PackageTreeModel.h"
#include "panes/TagTreeModel.h"
#include "platform/SingleLock.h"
#include "project/files/ProjectFileOpen.h"
#include "project/model/AdmProject.h"
#include "project/model/ProjectModelRoot.h"
#include "project/model/ProjectServices.h"
#include "project/model/UserPrompter.h"
#include "project/settings/ProfileRegistry.h"
#include "resources/StringTable.h"
#include "sourcemodel/HtmlSource.h"
#include "sourcemodel/JavaSourceFile.h"
#include "symbols/SymbolsDatabase.h"
#include "symbols/SymbolsLockState.h"
#include "tools/ToolArguments.h"

#include <antlr/ANTLRException.hpp>

#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace talvor {

namespace {

// Questions answered without a person: No, and messages to stderr.
class ConsolePrompter : public UserPrompter {
public:
    PromptAnswer ask(const std::string& message, PromptButtons, PromptIcon) override {
        std::cerr << "talvor-outline: " << message << " (answered No)\n";
        return PromptAnswer::No;
    }
    PromptWithCheckBox askWithCheckBox(const std::string& message, const std::string&, PromptIcon) override {
        std::cerr << "talvor-outline: " << message << " (answered No)\n";
        return {PromptAnswer::No, false};
    }
    std::optional<std::string> chooseSavePath(const SaveDialogRequest&) override { return std::nullopt; }
    void inform(const std::string& message, PromptIcon) override {
        std::cerr << "talvor-outline: " << message << '\n';
    }
};

std::string text(unsigned id) {
    const char* found = resources::findBuiltinString(id);
    return found != nullptr ? found : "???";
}

struct ViewOptions {
    bool classified = false;
    bool onlyPublic = false;
    bool fields = true;
    bool statics = true;
    int sort = ClassTreeModel::kByName;
};

void applyOptions(ClassTreeModel& model, const ViewOptions& options) {
    if (options.classified)
        model.setClassifiedView(true);
    if (options.onlyPublic)
        model.setShowOnlyPublic(true);
    if (!options.fields)
        model.setShowFields(false);
    if (!options.statics)
        model.setShowStatic(false);
    if (options.sort != model.sortMode())
        model.setSortMode(options.sort);
}

// Parses the file with the real driver; false, with the reason on stderr, when it cannot be read.
bool parseInto(SourceFileInfo& file, const std::string& path) {
    file.setPath(String(std::filesystem::absolute(path).string()));
    try {
        file.parseFile(8, nullptr, 0);
    } catch (const antlr::ANTLRException& e) {
        std::cerr << "talvor-outline: " << path << ": " << e.toString() << '\n';
        return false;
    } catch (const std::exception& e) {
        std::cerr << "talvor-outline: " << path << ": " << e.what() << '\n';
        return false;
    }
    return true;
}

int showFile(const std::string& path, const ViewOptions& options) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        std::cerr << "talvor-outline: " << path << ": no such file\n";
        return 1;
    }
    MemoryTreePort tree;
    const std::string placeholder = text(33627);
    if (HtmlSource::isMarkupFileName(path)) {
        antlr_improved::RefCount<HtmlSource> page(new HtmlSource());
        if (!parseInto(*page, path))
            return 1;
        TagTreeModel model(tree, placeholder);
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        model.fill(page->getTagTree());
        std::cout << model.dump();
        return 0;
    }
    antlr_improved::RefCount<JavaSourceFile> file(new JavaSourceFile());
    if (!parseInto(*file, path))
        return 1;
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    ClassTreeModel model(tree, placeholder);
    model.fillFromSourceFile(file.get());
    applyOptions(model, options);
    std::cout << model.dump();
    return 0;
}

// Parses every source file of the project, as the package pane's click does for a folder.
void parseSources(AdmProject& project) {
    for (const auto& root : project.getSourceRoots())
        root->walkFiles(AdmFolder::kWalkParse, std::string(), false, false);
}

int showProject(const std::string& path, const std::optional<std::string>& packageName,
                const ViewOptions& options, bool withLibrary) {
    ProfileRegistry profiles;
    ConsolePrompter prompter;
    ProjectServices services(profiles, prompter);
    std::unique_ptr<AdmProject> project = openProjectFile(std::filesystem::absolute(path).string(), services);
    if (!project) {
        std::cerr << "talvor-outline: " << path << ": not opened\n";
        return 1;
    }
    if (!withLibrary)
        project->getPackageManager().getCorePackagesReady().set();
    if (!project->listRootFolders())
        std::cerr << "talvor-outline: a root folder of " << project->getName() << " could not be listed\n";
    parseSources(*project);
    MemoryTreePort packageTree;
    PackageTreeModel packages(packageTree, text(resources::IDS_DEFAULT_PACKAGE), text(33628), text(33812));
    int status = 0;
    {
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        packages.showProject(project.get());
        for (TreePort::Node item : packageTree.children(packages.projectItem()))
            packages.checkPackage(item);
        if (withLibrary) {
            if (PackageLayer* layer = SymbolsDatabase::global().ownPackageLayer())
                packages.fillLibrary(*layer);
        }
        std::cout << packages.dump();
        if (packageName) {
            const std::string shown =
                packageName->empty() ? text(resources::IDS_DEFAULT_PACKAGE) : *packageName;
            PackageTreeModel::PackageRef package;
            for (TreePort::Node item : packageTree.children(packages.projectItem())) {
                if (packageTree.text(item) == shown && packages.packageOf(item) != nullptr)
                    package = PackageTreeModel::PackageRef(packages.packageOf(item));
            }
            if (!package) {
                std::cerr << "talvor-outline: no package " << shown << " in " << project->getName() << '\n';
                status = 1;
            } else {
                MemoryTreePort classTree;
                ClassTreeModel classes(classTree, text(33627));
                classes.fillFromPackage(package);
                applyOptions(classes, options);
                std::cout << "--- " << shown << '\n' << classes.dump();
            }
        }
    }
    return status;
}

} // namespace

} // namespace talvor

using namespace talvor;

int main(int argc, char** argv) {
    ToolArguments arguments({"--classified", "--public", "--no-fields", "--no-static"},
                            {"--project", "--jdk", "--package", "--sort"});
    const std::optional<std::string> sort =
        arguments.parse(argc, argv) ? arguments.value("--sort") : std::nullopt;
    if (arguments.files().size() != 1 || (sort && *sort != "name" && *sort != "source")) {
        std::cerr
            << "usage: talvor-outline FILE [--project FILE.cpj] [--jdk HOME] [--package NAME] [--classified] "
               "[--public] [--no-fields] [--no-static] [--sort name|source]\n";
        return 2;
    }
    ViewOptions options;
    options.classified = arguments.has("--classified");
    options.onlyPublic = arguments.has("--public");
    options.fields = !arguments.has("--no-fields");
    options.statics = !arguments.has("--no-static");
    options.sort = sort && *sort == "source" ? ClassTreeModel::kBySource : ClassTreeModel::kByName;
    const std::optional<std::string> jdk = arguments.value("--jdk");
    if (jdk && !loadBootstrapJdk(*jdk, kBootstrapLoadTimeoutMs)) {
        std::cerr << "talvor-outline: the classes of " << *jdk << " did not load\n";
        return 1;
    }
    int status = 0;
    if (std::optional<std::string> project = arguments.value("--project"))
        status = showProject(*project, arguments.value("--package"), options, jdk.has_value());
    else
        status = showFile(arguments.files().front(), options);
    if (jdk)
        shutdownPackageIndex(60000);
    return status;
}
