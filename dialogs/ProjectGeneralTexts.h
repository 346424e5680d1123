#pragma once

#include <string>

// The four texts of the project General page and how they follow one another: without a project
// the path follows the name; the output and web folders follow the path (keeping their place below
// it: "output", or an existing project's "build"), until the user types into the text that follows.
// An existing project's folder outside its path does not follow. Each change answers whether the
// other texts changed, so the page writes them into its edits (without notifying itself).
namespace talvor {

class ProjectGeneralTexts {
public:
    // defaultFolder: the settings' default folder; the path starts as its "projects" folder.
    ProjectGeneralTexts(std::string defaultFolder, bool withProject);

    // Values of an existing project: the path no longer follows the name; the output and web folders
    // that lie below the path follow it.
    void setAll(std::string name, std::string path, std::string output, std::string web);
    // The texts as read from the edits; what follows what stays.
    void readTexts(std::string name, std::string path, std::string output, std::string web);

    bool nameChanged(const std::string& name);
    bool pathChanged(const std::string& path);
    void outputChanged(const std::string& output);
    void webChanged(const std::string& web);

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    const std::string& output() const { return output_; }
    const std::string& web() const { return web_; }
    bool pathFollowsName() const { return pathFollowsName_; }
    bool outputFollowsPath() const { return outputFollowsPath_; }
    bool webFollowsPath() const { return webFollowsPath_; }

private:
    // The followers of the path, each while it follows; true when one changed.
    bool followPath();

    std::string defaultFolder_;
    bool withProject_;
    std::string name_;
    std::string path_;
    std::string output_;
    std::string web_;
    // Where the followers lie below the path.
    std::string outputBelowPath_ = "output";
    std::string webBelowPath_ = "web";
    bool pathFollowsName_ = true;
    bool outputFollowsPath_ = true;
    bool webFollowsPath_ = true;
};

} // namespace talvor
