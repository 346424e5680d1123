/*
 * Turns the wizard's request into absolute paths, a folder list and file texts, then writes these
 * and builds the matching project object. prepare fills the members that everything else reads, so
 * it has to return true before write or makeProject is called. In between, the caller can query
 * existingFiles and sourcesIntoExistingTree. leaveOutSources shrinks the file list, which changes
 * both what write puts on disk and whether makeProject finds a start class.
 */
#include "dialogs/NewProjectPlan.h"

#include "core/FileUtils.h"
#include "core/PathUtils.h"
#include "core/ResourceStrings.h"
#include "dialogs/JavaNames.h"
#include "dialogs/ProjectPagesApply.h"
#include "dialogs/SourceRootFinder.h"
#include "platform/SafeFileWrite.h"
#include "project/model/AdmAppProject.h"
#include "project/model/AdmAppRunProfile.h"
#include "project/model/AdmAptProject.h"
#include "project/model/AdmJspProject.h"
#include "project/model/AdmJspRunProfile.h"
#include "project/model/ModelPaths.h"
#include "resources/StringTable.h"

#include <algorithm>
#include <filesystem>

namespace talvor {

namespace {

// Strips only spaces and tabs at the ends: "  My App " becomes "My App" with its inner blank kept,
// and text made of blanks alone becomes empty.
std::string trimmedOfBlanks(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Returns false in every case so a caller can set the message and leave in one statement; a null
// error just drops the message.
bool failPlan(std::string* error, const std::string& message) {
    if (error != nullptr)
        *error = message;
    return false;
}

// Keeps the order of insertion and drops repeats by exact text. Empty paths are skipped here, so
// callers can pass an unset output or web folder without testing it.
void addFolder(std::vector<std::string>& folders, const std::string& folder) {
    if (!folder.empty() && std::find(folders.begin(), folders.end(), folder) == folders.end())
        folders.push_back(folder);
}

} // namespace

std::string NewProjectPlan::nameProblem(const std::string& typedName) {
    const std::string name = trimmedOfBlanks(typedName);
    if (name.empty())
        return "Type the project's name.";
    if (std::string problem = projectNameProblem(name); !problem.empty())
        return problem;
    // The extension is added before the test, so the check judges the whole file name that prepare
    // later uses.
    if (!JavaNames::isSafeFileName(name + ".cpj"))
        return loadResourceString(resources::IDS_INVALID_PROJECT_NAME);
    return {};
}

// Starts from a blank plan, so a second call on the same object does not append to the folders and
// files of the first.
bool NewProjectPlan::prepare(const Request& request, std::string* error) {
    *this = NewProjectPlan();
    const std::string name = trimmedOfBlanks(request.name);
    if (const std::string problem = nameProblem(name); !problem.empty())
        return failPlan(error, problem);
    if (request.folder.empty())
        return failPlan(error, "The project needs a folder.");
    // A relative project folder is resolved against the process's current directory. The paths
    // below are then resolved against the result, so "src" in "/w/app" means "/w/app/src".
    const std::string folder = toAbsolutePath(request.folder, std::filesystem::current_path().string());
    projectFile_ = folder + "/" + name + ".cpj";
    std::error_code failure;
    // symlink_status does not follow a link, so even a link whose target is gone counts as an
    // existing project file.
    if (std::filesystem::exists(std::filesystem::symlink_status(projectFile_, failure)))
        return failPlan(error, "Error: Project already exists or invalid project name.");
    kind_ = ProjectTemplates::kindOf(request.templateName);
    outputPath_ = request.outputPath.empty() ? std::string() : toAbsolutePath(request.outputPath, folder);
    for (const std::string& source : request.sourceFolders)
        sourceFolders_.push_back(toAbsolutePath(source, folder));
    for (const std::string& entry : request.classpath)
        classpath_.push_back(toAbsolutePath(entry, folder));
    // An empty web folder falls back to "web", but just for web projects; for the other kinds
    // webFolder_ stays empty and is left out of the folder list.
    if (kind_ == ProjectTemplates::Kind::Web)
        webFolder_ =
            toAbsolutePath(request.webFolder.empty() ? std::string("web") : request.webFolder, folder);
    addFolder(folders_, folder);
    addFolder(folders_, outputPath_);
    for (const std::string& source : sourceFolders_)
        addFolder(folders_, source);
    addFolder(folders_, webFolder_);
    // The template needs the first source folder as a target, so without one front() must not be
    // reached and the plan has no template files.
    if (!request.templateInfoPath.empty() && !sourceFolders_.empty()) {
        ProjectTemplates::Output output;
        const ProjectTemplates::Folders targets{sourceFolders_.front(), outputPath_, webFolder_};
        // A failing template reports through the same error pointer, so no message is added here.
        // On success the texts wait in files_ until write is called.
        if (!ProjectTemplates::apply(request.templateInfoPath, kind_, targets, {name, request.date}, output,
                                     error))
            return false;
        for (const std::string& made : output.folders)
            addFolder(folders_, made);
        files_ = std::move(output.files);
    }
    // A folder that does not exist yet passes; an existing entry that is not a directory is
    // refused. The error_code overloads keep a failed lookup from throwing.
    for (const std::string& made : folders_)
        if (std::filesystem::exists(made, failure) && !std::filesystem::is_directory(made, failure))
            return failPlan(error, made + " is a file, not a folder.");
    // An existing ordinary file is no reason to refuse here; existingFiles reports it so that the
    // caller can decide about replacing it.
    for (const ProjectTemplates::File& file : files_)
        if (std::filesystem::is_directory(file.path, failure))
            return failPlan(error, file.path + " is a folder, not a file.");
    // Asked before anything is closed or written: a folder that cannot be made stops the plan here.
    for (const std::string& made : folders_)
        if (const std::optional<std::string> problem = folderProblem(made))
            return failPlan(error, "Cannot create the folder " + made + ": " + *problem);
    // Stored last, so name() stays empty after a refusal. The jdk and server pointers are copied
    // as plain pointers, so what they point to must outlive the call to makeProject.
    request_ = request;
    request_.name = name;
    return true;
}

// Uses the same link-aware test as write, so while the disk stays unchanged these are the files
// that write skips when it may not replace.
std::vector<std::string> NewProjectPlan::existingFiles() const {
    std::vector<std::string> existing;
    std::error_code failure;
    for (const ProjectTemplates::File& file : files_)
        if (std::filesystem::exists(std::filesystem::symlink_status(file.path, failure)))
            existing.push_back(file.path);
    return existing;
}

// Looks at the first source folder alone, because that is the one handed to the template. Files
// bound for the web or output folder are listed only if they lie inside it.
std::vector<std::string> NewProjectPlan::sourcesIntoExistingTree() const {
    std::vector<std::string> into;
    if (sourceFolders_.empty() || !SourceRootFinder::holdsJavaSources(sourceFolders_.front()))
        return into;
    for (const ProjectTemplates::File& file : files_)
        if (isPathWithin(file.path, sourceFolders_.front()))
            into.push_back(file.path);
    return into;
}

// The list is taken before erasing because it is computed from files_ itself. When the folder
// holds no Java sources the list is empty and nothing is removed.
void NewProjectPlan::leaveOutSources() {
    const std::vector<std::string> left = sourcesIntoExistingTree();
    std::erase_if(files_, [&left](const ProjectTemplates::File& file) {
        return std::find(left.begin(), left.end(), file.path) != left.end();
    });
}

// Folders come first because the files go into them. An existing directory is not an error for
// create_directories. The first failure ends the work, and whatever was made before it stays on
// disk.
bool NewProjectPlan::write(bool replaceExisting, std::string* error) const {
    std::error_code failure;
    for (const std::string& folder : folders_) {
        std::filesystem::create_directories(folder, failure);
        if (failure)
            return failPlan(error, "Cannot create the folder " + folder + ": " + failure.message());
    }
    for (const ProjectTemplates::File& file : files_) {
        // A kept file is not a failure: the loop moves on and write can still return true.
        if (!replaceExisting && std::filesystem::exists(std::filesystem::symlink_status(file.path, failure)))
            continue;
        std::string why;
        if (!platform::writeFileSafely(file.path, file.text, &why))
            return failPlan(error, "Cannot write " + file.path + ": " + why);
    }
    return true;
}

std::unique_ptr<AdmProject> NewProjectPlan::makeProject(ProjectServices& services) const {
    std::unique_ptr<AdmProject> project;
    AdmJspProject* web = nullptr;
    switch (kind_) {
    case ProjectTemplates::Kind::Application:
        project = std::make_unique<AdmAppProject>(services);
        break;
    case ProjectTemplates::Kind::Applet:
        project = std::make_unique<AdmAptProject>(services);
        break;
    case ProjectTemplates::Kind::Web: {
        auto jsp = std::make_unique<AdmJspProject>(services);
        // Taken before the move, because the web-only setter further down needs the derived type;
        // project remains the owner.
        web = jsp.get();
        project = std::move(jsp);
        break;
    }
    case ProjectTemplates::Kind::Plain:
        project = std::make_unique<AdmProject>(services);
        break;
    }
    project->setName(request_.name);
    project->setFullPath(projectFile_);
    // Has to come before the active run profile is looked up below, where the main class and
    // directory index are set.
    project->createDefaultRunProfile();
    project->setOutputPath(outputPath_);
    for (const std::string& source : sourceFolders_)
        project->addSourceRoot(source);
    for (const std::string& entry : classpath_)
        project->addClasspathEntry(entry);
    // The template's start class is what Run starts.
    const bool hasMain =
        !sourceFolders_.empty() &&
        std::any_of(files_.begin(), files_.end(), [this](const ProjectTemplates::File& file) {
            // An exact text match: for the source folder "/w/app/src" only "/w/app/src/Main.java"
            // counts, not a Main.java in a subfolder.
            return file.path == sourceFolders_.front() + "/Main.java";
        });
    // The cast gives null for a profile of another kind, which then gets no main class.
    if (auto* profile = dynamic_cast<AdmAppRunProfile*>(project->getActiveRunProfile());
        profile != nullptr && hasMain)
        profile->setMainClass("Main");
    if (web != nullptr) {
        web->setWebRootPath(webFolder_);
        if (auto* profile = dynamic_cast<AdmJspRunProfile*>(web->getActiveRunProfile()))
            profile->setDirectoryIndex("index.jsp");
    }
    ProjectPageValues choices;
    choices.jdk = request_.jdk;
    choices.externalServer = request_.externalServer;
    choices.externalServerPath = request_.externalServerPath;
    choices.server = request_.server;
    assignProjectProfiles(*project, choices);
    return project;
}

} // namespace talvor
