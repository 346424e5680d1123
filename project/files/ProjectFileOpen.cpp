/*
 * Opens a project file in stages: parse it, check the root element, compare format versions, ask
 * the user if the file is older, then make the project of its type and load it. A stage that fails
 * goes through one helper that records the reason and gives nullptr, so no project object exists
 * until the version and type are accepted. Versions are compared as numbers without their last two
 * digits.
 */
#include "project/files/ProjectFileOpen.h"

#include "core/PathUtils.h"
#include "core/ResourceStrings.h"
#include "project/files/ProjectXml.h"
#include "project/model/AdmAppProject.h"
#include "project/model/AdmAptProject.h"
#include "project/model/AdmJspProject.h"
#include "project/model/ProjectServices.h"
#include "project/model/UserPrompter.h"
#include "resources/StringTable.h"

#include <climits>

namespace talvor {

long long projectFileVersion(const char* versionText) {
    if (versionText == nullptr)
        return 0;
    const long long number = leadingNumber(versionText, 0);
    // The largest value marks a number that did not fit; it is passed on whole instead of being
    // divided.
    if (number == LLONG_MAX)
        return LLONG_MAX;
    // Whole-number division: 512 and 599 both give 5, so files that differ only in the last two
    // digits count as the same version.
    return number / 100;
}

namespace {

// Takes the first four characters instead of dividing. For a six-digit text both ways agree:
// "123456" gives 1234 here, and a file's 123456 / 100 is 1234 too.
long long programFormatVersion() {
    return leadingNumber(std::string(getProjectFormatVersion()).substr(0, 4), 0);
}

} // namespace

bool isNewerFormatVersion(const char* versionText) {
    return projectFileVersion(versionText) > programFormatVersion();
}

// These numbers must match the "type" values that ProjectFileSections::writeRootAttributes writes,
// or saved files would open as another kind.
std::unique_ptr<AdmProject> newProjectOfType(long long type, ProjectServices& services) {
    switch (type) {
    case 0:
        return std::make_unique<AdmAppProject>(services);
    case 1:
        return std::make_unique<AdmAptProject>(services);
    case 2:
        return std::make_unique<AdmJspProject>(services);
    default:
        return nullptr;
    }
}

std::unique_ptr<AdmProject> openProjectFile(const std::string& path, ProjectServices& services,
                                            std::string* error, bool* answered) {
    // Reset first, so that a failure before a question leaves false and not the caller's old
    // value.
    if (answered != nullptr)
        *answered = false;
    const auto fail = [&](const std::string& reason) -> std::unique_ptr<AdmProject> {
        if (error != nullptr)
            *error = reason;
        return nullptr;
    };
    const std::string baseName = getFileBaseName(path);
    TiXmlDocument document;
    if (const XmlLoadResult loaded = loadXmlFile(path, document); !loaded.loaded())
        return fail(loaded.error);
    const TiXmlElement* root = document.RootElement();
    if (root == nullptr)
        return fail(path + ": no project file (it holds no element)");
    if (std::string(root->Value()) != "project")
        return fail(path + ": no project file (its root element is <" + std::string(root->Value()) +
                    ">, not <project>)");

    const long long programVersion = programFormatVersion();
    const long long fileVersion = projectFileVersion(root->Attribute("version"));
    bool readOnly = false;
    if (fileVersion > programVersion) {
        services.prompter.inform(formatResourceString(resources::IDS_PROJECT_NEWER_VERSION, {baseName}),
                                 PromptIcon::Exclamation);
        if (answered != nullptr)
            *answered = true;
        return fail(path + ": written by a newer version of the program");
    }
    // A file without a version counts as 0 and so takes this path for any program version above 0.
    if (fileVersion < programVersion) {
        const PromptWithCheckBox answer = services.prompter.askWithCheckBox(
            formatResourceString(resources::IDS_PROJECT_OLDER_VERSION, {baseName}),
            loadResourceString(resources::IDS_OPEN_READ_ONLY), PromptIcon::Question);
        // Any answer but Yes declines, and the check box counts only after a Yes.
        if (answer.answer != PromptAnswer::Yes) {
            if (answered != nullptr)
                *answered = true;
            return fail(path + ": written by an older version, and opening it was declined");
        }
        readOnly = answer.checked;
    }
    // Read as a number (leading blanks skipped): an empty or non-numeric type is 0, an application
    // project.
    std::string typeText = root->Attribute("type") != nullptr ? root->Attribute("type") : "0";
    // For text of blanks alone the search gives npos, and erase then empties the string.
    typeText.erase(0, typeText.find_first_not_of(" \t\r\n"));
    const long long type = leadingNumber(typeText, 0);
    std::unique_ptr<AdmProject> project = newProjectOfType(type, services);
    if (!project)
        return fail(path + ": unknown project type \"" +
                    std::string(root->Attribute("type") != nullptr ? root->Attribute("type") : "") + "\"");
    if (readOnly)
        project->setReadOnly(true);
    // The path comes before load(), because the sections resolve their relative paths against the
    // project's folder. The built-in run profile also has to be there first: the active position
    // stored in the file counts from 1, which leaves index 0 to the built-in one.
    project->setFullPath(path);
    project->createDefaultRunProfile();
    project->load();
    return project;
}

} // namespace talvor
