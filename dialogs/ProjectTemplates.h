#pragma once

#include <optional>
#include <string>
#include <vector>

namespace talvor {

// The project templates: folders below "pTemplates", each described by its "info.cpt", and what one
// of them puts into a new project.
class ProjectTemplates {
public:
    // The project object a template's name makes (compared ignoring case).
    enum class Kind { Plain, Application, Applet, Web };

    struct Template {
        std::string name;
        std::string description;
        // The full path of the template's "info.cpt"; its folder holds the files it names.
        std::string infoPath;
        int icon = 0;
    };

    // The folders a new project's files go to; empty ones take nothing.
    struct Folders {
        std::string firstSource;
        std::string output;
        std::string web;
    };

    struct Variables {
        std::string projectName;
        std::string projectDate;
    };

    struct File {
        std::string path;
        std::string text;
    };

    // What applying a template writes: folders to make and files with their filled texts.
    struct Output {
        std::vector<std::string> folders;
        std::vector<File> files;
    };

    // The templates whose description loads and has "ptemplate" > "general", in the order the list
    // shows them: the folder names sorted, each put before those read earlier.
    static std::vector<Template> scan(const std::string& templatesFolder);
    // The template named "Empty Project" (ignoring case), when there is one.
    static std::optional<std::size_t> preselected(const std::vector<Template>& templates);
    static Kind kindOf(const std::string& name);

    // The folders and files the template gives a project, with "ProjectName" in source file names
    // made "Main" and in class file names the project name, and the variables filled. Named files
    // that are not there are skipped. A path that is absolute or climbs with ".." refuses the whole
    // template: false with the reason, and `output` stays empty.
    static bool apply(const std::string& infoPath, Kind kind, const Folders& folders,
                      const Variables& variables, Output& output, std::string* error);
};

} // namespace talvor
