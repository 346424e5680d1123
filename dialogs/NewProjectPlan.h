#pragma once

#include "dialogs/ProjectTemplates.h"
#include "project/model/AdmCompiler.h"
#include "project/model/AdmProject.h"
#include "project/model/ProjectServices.h"
#include "project/servers/AdmServer.h"

#include <memory>
#include <string>
#include <vector>

namespace talvor {

// Everything the new-project wizard's OK makes, checked in full before anything is written: the
// project's folders, the template's files and the project object. A refused plan leaves the disk
// and the workspace as they were.
class NewProjectPlan {
public:
    struct Request {
        std::string name;
        // The project folder; the project file is folder/name.cpj.
        std::string folder;
        // Relative paths are taken against the project folder.
        std::string outputPath;
        std::vector<std::string> sourceFolders;
        std::vector<std::string> classpath;
        std::string webFolder;
        // The chosen template's "info.cpt"; empty for none.
        std::string templateInfoPath;
        std::string templateName;
        std::string date;
        // The JDK page's profile; nullptr: none assigned.
        AdmCompiler* jdk = nullptr;
        // Web applications: the external server's address, or a server profile (nullptr: none).
        bool externalServer = false;
        std::string externalServerPath;
        AdmServer* server = nullptr;
    };

    // Why the typed name cannot name a project (the model's rule for project names, which also
    // keeps it a file name and a Java string); empty when it can.
    static std::string nameProblem(const std::string& typedName);
    // Checks the name (nameProblem), the project file (it must not exist), the template (its paths
    // stay inside) and that no target is a folder; false with the message for the user.
    bool prepare(const Request& request, std::string* error);

    const std::string& projectFile() const { return projectFile_; }
    // The project's name, without surrounding blanks.
    const std::string& name() const { return request_.name; }
    ProjectTemplates::Kind kind() const { return kind_; }
    const std::vector<std::string>& folders() const { return folders_; }
    const std::vector<ProjectTemplates::File>& files() const { return files_; }
    // Template files whose target is there already: the wizard asks once whether to keep them.
    std::vector<std::string> existingFiles() const;
    // The template's files bound for the first source folder when that folder holds Java sources
    // already (a tree made into a project): the wizard asks before it adds them.
    std::vector<std::string> sourcesIntoExistingTree() const;
    // Those files are not written, and Run starts no template class.
    void leaveOutSources();
    std::string firstSourceFolder() const {
        return sourceFolders_.empty() ? std::string() : sourceFolders_.front();
    }

    // Makes the folders and writes the files (safely, UTF-8, "\n" line ends); an existing file is
    // replaced only with `replaceExisting`. False with the first failure.
    bool write(bool replaceExisting, std::string* error) const;
    // The project object of the plan's kind, with its paths, default run profile, source roots, class
    // path and (web) web root and "index.jsp" as the directory index, a template's Main class as the one
    // Run starts, and the JDK and server choices; not yet written to its file.
    std::unique_ptr<AdmProject> makeProject(ProjectServices& services) const;

private:
    Request request_;
    std::string projectFile_;
    std::string outputPath_;
    std::string webFolder_;
    std::vector<std::string> sourceFolders_;
    std::vector<std::string> classpath_;
    ProjectTemplates::Kind kind_ = ProjectTemplates::Kind::Plain;
    std::vector<std::string> folders_;
    std::vector<ProjectTemplates::File> files_;
};

} // namespace talvor
