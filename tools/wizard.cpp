// talvor-wizard class --project FILE.cpj --root DIR [--package P] [--extends T] [--implements T,...]
//     [--ctors] [--no-abstract] [--main] [--interface] [--date TEXT] [--jdk HOME] NAME
//   prints the text the new-class wizard writes for NAME into the source root DIR of the project; the
//   types it names come from the JDK (the machine's first unless --jdk names one), the project's class
//   path and its sources, as the program's project index holds them. --no-abstract leaves
//   "Create inherited abstract methods" unchecked.
// talvor-wizard project [--date TEXT] TEMPLATE NAME DIR
//   creates the project NAME in the folder DIR from the project template of that name, as the
//   new-project wizard's OK does: its folders (DIR/src, DIR/output, DIR/web for a web application),
//   the template's files and DIR/NAME.cpj. Files already there are kept.
// Exits with 1 when the wizard would refuse, 2 on a usage error.

#include "classpath/BootstrapLoader.h"
#include "classpath/PackageManager.h"
#include "core/FileUtils.h"
#include "core/JdkDiscovery.h"
#include "core/PathUtils.h"
#include "dialogs/ClassTemplateFill.h"
#include "dialogs/NewClassFile.h"
#include "dialogs/NewPackagePath.h"
#include "dialogs/NewProjectPlan.h"
#include "dialogs/PackageIndexTypes.h"
#include "dialogs/ProjectTemplates.h"
#include "project/files/ProjectFileOpen.h"
#include "project/model/AdmProject.h"
#include "project/model/AdmSource.h"
#include "project/model/ProjectServices.h"
#include "project/model/UserPrompter.h"
#include "project/settings/ProfileRegistry.h"
#include "sourcemodel/SourcePathModel.h"
#include "tools/ToolArguments.h"
#include "ui/DataFolder.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

namespace talvor {
namespace {

// Nobody to ask: every question is answered No, messages go to stderr.
class RefusingPrompter : public UserPrompter {
public:
    PromptAnswer ask(const std::string& message, PromptButtons, PromptIcon) override {
        std::cerr << "talvor-wizard: " << message << " (answered No)\n";
        return PromptAnswer::No;
    }
    PromptWithCheckBox askWithCheckBox(const std::string& message, const std::string&, PromptIcon) override {
        std::cerr << "talvor-wizard: " << message << " (answered No)\n";
        return {PromptAnswer::No, false};
    }
    std::optional<std::string> chooseSavePath(const SaveDialogRequest&) override { return std::nullopt; }
    void inform(const std::string& message, PromptIcon) override {
        std::cerr << "talvor-wizard: " << message << '\n';
    }
};

int usage() {
    std::cerr
        << "usage: talvor-wizard class --project FILE.cpj --root DIR [--package P] [--extends T]\n"
           "                          [--implements T,...] [--ctors] [--no-abstract] [--main] [--interface]\n"
           "                          [--date TEXT] [--jdk HOME] NAME\n"
           "       talvor-wizard project [--date TEXT] TEMPLATE NAME DIR\n";
    return 2;
}

int fail(const std::string& message) {
    std::cerr << "talvor-wizard: " << message << '\n';
    return 1;
}

// "a.A,b.B<K, V>": the commas between type arguments part nothing.
std::vector<std::string> commaList(const std::string& text) {
    std::vector<std::string> items{std::string()};
    int depth = 0;
    for (const char c : text) {
        depth += c == '<' ? 1 : c == '>' ? -1 : 0;
        if (c == ',' && depth == 0)
            items.emplace_back();
        else
            items.back() += c;
    }
    std::erase_if(items, [](const std::string& item) { return item.empty(); });
    return items;
}

std::string absolute(const std::string& path) {
    return std::filesystem::absolute(path).lexically_normal().string();
}

// The classes the wizard names as the program's project index holds them: the JDK's, the project's
// class path and its own sources.
int newClassOver(const ToolArguments& arguments, AdmProject& project, PackageManager& index) {
    std::string root = absolute(*arguments.value("--root"));
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    if (project.findSourceRoot(root) == nullptr)
        return fail(*arguments.value("--root") + " is no source folder of the project");
    PathList paths;
    for (const std::string& entry : project.getResolvedClasspath())
        paths.push_back(String(entry).value());
    index.setClasspath(paths, 0);
    if (!index.waitForThreads(kBootstrapLoadTimeoutMs))
        return fail("the class path did not load in time");
    std::vector<std::string> folders;
    for (const auto& sourceRoot : project.getSourceRoots())
        folders.push_back(sourceRoot->getPath());
    SourcePathModel sources(index);
    std::string error;
    if (!sources.load(folders, 8, error, [](const std::string& path, const std::string& message) {
            std::cerr << "talvor-wizard: " << path << ": " << message << " (skipped)\n";
        }))
        return fail(error);
    PackageIndexTypes types(index);
    ClassSpec spec;
    spec.isInterface = arguments.has("--interface");
    spec.name = arguments.files()[1];
    spec.packageName = arguments.value("--package").value_or("");
    spec.extendsName = arguments.value("--extends").value_or("");
    spec.interfaces = commaList(arguments.value("--implements").value_or(""));
    spec.superclassConstructors = arguments.has("--ctors");
    spec.inheritedAbstractMethods = !arguments.has("--no-abstract");
    spec.createMain = arguments.has("--main");
    spec.fileDate = arguments.value("--date").value_or(ClassTemplateFill::fileDateNow());
    if (spec.isInterface && !spec.extendsName.empty())
        return fail("an interface lists its super-interfaces with --implements");
    // What the wizard's OK stays greyed for: the name, the package, the file's place.
    if (const std::string problem = NewClassFile::problemWith(root, spec); !problem.empty())
        return fail(problem);
    const std::string templatePath = NewClassFile::templatePath(dataFolder(), spec.isInterface);
    std::string templateText;
    if (!readRegularFile(templatePath, templateText, &error))
        return fail("no template " + templatePath + ": " + error);
    std::string text;
    if (!ClassTemplateFill::expand(templateText, spec, types, text, &error))
        return fail(error);
    std::cout << text;
    return 0;
}

int newClass(const ToolArguments& arguments) {
    const std::optional<std::string> projectPath = arguments.value("--project");
    if (!projectPath || !arguments.value("--root") || arguments.files().size() != 2)
        return usage();
    ProfileRegistry profiles;
    RefusingPrompter prompter;
    ProjectServices services(profiles, prompter);
    const std::unique_ptr<AdmProject> project = openProjectFile(absolute(*projectPath), services);
    if (!project)
        return fail(*projectPath + ": not opened");
    // As the program does on a first start: the first JDK of the machine.
    std::optional<std::string> jdkHome = arguments.value("--jdk");
    if (!jdkHome)
        if (const std::optional<JdkLayout> first = findFirstJdk())
            jdkHome = first->home;
    if (jdkHome && !loadBootstrapJdk(*jdkHome, kBootstrapLoadTimeoutMs)) {
        shutdownPackageIndex(kBootstrapLoadTimeoutMs);
        return fail(*jdkHome + ": the JDK's classes did not load");
    }
    int status = 0;
    {
        PackageManager index;
        if (!jdkHome)
            index.getCorePackagesReady().set();
        status = newClassOver(arguments, *project, index);
    }
    shutdownPackageIndex(kBootstrapLoadTimeoutMs);
    return status;
}

int newProject(const ToolArguments& arguments) {
    if (arguments.files().size() != 4)
        return usage();
    const std::string& templateName = arguments.files()[1];
    const auto templates = ProjectTemplates::scan(dataFolder() + "/pTemplates");
    const auto chosen =
        std::find_if(templates.begin(), templates.end(), [&](const ProjectTemplates::Template& one) {
            return lowerAscii(one.name) == lowerAscii(templateName);
        });
    if (chosen == templates.end()) {
        std::string known;
        for (const auto& one : templates)
            known += "\n  " + one.name;
        return fail("no project template \"" + templateName + "\"; there are:" + known);
    }
    NewProjectPlan::Request request;
    request.name = arguments.files()[2];
    request.folder = absolute(arguments.files()[3]);
    request.outputPath = "output";
    request.sourceFolders = {"src"};
    request.webFolder = "web";
    request.templateName = chosen->name;
    request.templateInfoPath = chosen->infoPath;
    request.date = arguments.value("--date").value_or(ClassTemplateFill::fileDateNow());
    NewProjectPlan plan;
    std::string error;
    if (!plan.prepare(request, &error))
        return fail(error);
    for (const std::string& kept : plan.existingFiles())
        std::cerr << "talvor-wizard: " << kept << " exists already and is kept\n";
    if (!plan.write(false, &error))
        return fail(error);
    ProfileRegistry profiles;
    RefusingPrompter prompter;
    ProjectServices services(profiles, prompter);
    const std::unique_ptr<AdmProject> project = plan.makeProject(services);
    if (!project->createNew(plan.projectFile()))
        return fail("cannot write " + plan.projectFile());
    std::cout << plan.projectFile() << '\n';
    for (const ProjectTemplates::File& file : plan.files())
        std::cout << file.path << '\n';
    return 0;
}

} // namespace
} // namespace talvor

using namespace talvor;

int main(int argc, char** argv) {
    ToolArguments arguments(
        {"--ctors", "--main", "--interface", "--no-abstract"},
        {"--project", "--root", "--package", "--extends", "--implements", "--date", "--jdk"});
    if (!arguments.parse(argc, argv) || arguments.files().empty())
        return usage();
    if (arguments.files()[0] == "class")
        return newClass(arguments);
    if (arguments.files()[0] == "project")
        return newProject(arguments);
    return usage();
}
