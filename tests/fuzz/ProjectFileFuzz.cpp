#include "FuzzTargets.h"

#include "project/files/FileTypesXml.h"
#include "project/files/ProjectDescription.h"
#include "project/files/ProjectFileOpen.h"
#include "project/files/ProjectFileSections.h"
#include "project/files/ProjectXml.h"
#include "project/model/AdmAppProject.h"
#include "project/model/AdmAptProject.h"
#include "project/model/AdmFileTypes.h"
#include "project/model/AdmJspProject.h"
#include "project/model/ProjectServices.h"
#include "project/model/UserPrompter.h"
#include "project/settings/ProfileRegistry.h"

#include <memory>
#include <string>
#include <vector>

namespace talvor {

namespace {

class YesPrompter : public UserPrompter {
public:
    PromptAnswer ask(const std::string&, PromptButtons, PromptIcon) override { return PromptAnswer::Yes; }
    PromptWithCheckBox askWithCheckBox(const std::string&, const std::string&, PromptIcon) override {
        return {PromptAnswer::Yes, false};
    }
    std::optional<std::string> chooseSavePath(const SaveDialogRequest&) override { return std::nullopt; }
    void inform(const std::string&, PromptIcon) override {}
};

// One project of each kind, made once: a project owns a package manager, too costly per input. The
// file's folders are not walked here (the "compile_project" reader lists them on disk).
struct ProjectBench {
    ProjectBench() : services(profiles, prompter) {
        profiles.setDefaultCompiler(&profiles.addCompiler(std::make_unique<AdmCompiler>()));
        projects.push_back(std::make_unique<AdmAppProject>(services));
        projects.push_back(std::make_unique<AdmAptProject>(services));
        projects.push_back(std::make_unique<AdmJspProject>(services));
        for (const auto& project : projects) {
            project->setFullPath("/nonexistent/fuzz/project.cpj");
            project->createDefaultRunProfile();
        }
    }
    ProfileRegistry profiles;
    YesPrompter prompter;
    ProjectServices services;
    std::vector<std::unique_ptr<AdmProject>> projects;
};

ProjectBench& projectBench() {
    static ProjectBench instance;
    return instance;
}

} // namespace

// The bytes as a project file: parsed within the reader's bounds, its version and sections read
// into a project of each kind (run profiles, JDK reference, server link), written back and replaced
// into the document; the root read as settings elements too.
int fuzzProjectFile(const std::uint8_t* data, std::size_t size) {
    TiXmlDocument document;
    if (!parseXmlText(std::string_view(reinterpret_cast<const char*>(data), size), document).loaded())
        return 0;
    const TiXmlElement* root = document.RootElement();
    (void)projectFileVersion(root->Attribute("version"));
    ProjectBench& state = projectBench();
    for (const auto& project : state.projects) {
        if (const TiXmlElement* section = findTarget(document, "proj"))
            ProjectFileSections::readCompilerReference(*project, *section);
        if (const TiXmlElement* section = findTarget(document, "runprofiles"))
            ProjectFileSections::readRunProfiles(*project, *section);
        if (const TiXmlElement* section = findTarget(document, "serverprofiles"))
            ProjectFileSections::readServerProfiles(*project, *section);
        for (const auto& profile : project->getRunProfiles())
            (void)profile->getCommandLine(true, false);
        (void)describeProject(*project);
        if (std::optional<TiXmlElement> profiles =
                ProjectFileSections::runProfiles(*project, "/nonexistent/fuzz"))
            replaceTarget(document, "runprofiles", *profiles);
        replaceTarget(document, "proj", ProjectFileSections::compilerReference(*project));
        (void)printXml(document);
        // Back to the built-in profile only.
        while (project->getRunProfiles().size() > 1)
            project->deleteRunProfile(*project->getRunProfiles().back());
    }
    ProfileRegistry profiles;
    profiles.readCompilers(*root);
    profiles.readServers(*root);
    (void)printXml(profiles.compilersElement());
    (void)printXml(profiles.serversElement());
    AdmFileTypes types;
    FileTypesXml::read(types, *root);
    (void)types.findByExtension("html");
    return 0;
}

TALVOR_FUZZ_ENTRY(fuzzProjectFile)

} // namespace talvor