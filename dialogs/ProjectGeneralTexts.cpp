/*
 * Keeps the four texts in step through one chain: nameChanged rewrites the path, pathChanged takes
 * it as typed, and both hand over to followPath, which rebuilds the output and web texts from the
 * path and the part remembered below it. Three flags say which links still hold; typing into a
 * text breaks its own link, and only setAll can restore those of the output and web folders.
 */
#include "dialogs/ProjectGeneralTexts.h"

#include <optional>

namespace talvor {

namespace {

std::string joined(const std::string& folder, const std::string& name) {
    return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

// The part of `path` below `folder` ("build" of /w/p/build below /w/p/), or nothing when it lies
// elsewhere (or is the folder itself).
std::optional<std::string> partBelow(const std::string& path, std::string folder) {
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    // The slash test keeps "/w/pq/build" from counting as below "/w/p".
    if (folder.empty() || path.size() <= folder.size() + 1 || !path.starts_with(folder) ||
        (folder != "/" && path[folder.size()] != '/'))
        return std::nullopt;
    std::string rest = path.substr(folder == "/" ? 1 : folder.size() + 1);
    while (!rest.empty() && rest.back() == '/')
        rest.pop_back();
    if (rest.empty())
        return std::nullopt;
    return rest;
}

} // namespace

// The initializers read the members, since the defaultFolder parameter has been moved from, and
// they rely on path_ being declared before output_ and web_.
ProjectGeneralTexts::ProjectGeneralTexts(std::string defaultFolder, bool withProject)
    : defaultFolder_(std::move(defaultFolder)), withProject_(withProject),
      path_(joined(defaultFolder_, "projects")), output_(joined(path_, "output")),
      web_(joined(path_, "web")) {}

void ProjectGeneralTexts::setAll(std::string name, std::string path, std::string output, std::string web) {
    // The texts are stored first because partBelow compares the new ones: path /w/p with output
    // /w/p/build remembers "build", so a later path /w/q gives /w/q/build.
    readTexts(std::move(name), std::move(path), std::move(output), std::move(web));
    pathFollowsName_ = false;
    const std::optional<std::string> outputPart = partBelow(output_, path_);
    outputFollowsPath_ = outputPart.has_value();
    outputBelowPath_ = outputPart.value_or(std::string());
    const std::optional<std::string> webPart = partBelow(web_, path_);
    webFollowsPath_ = webPart.has_value();
    webBelowPath_ = webPart.value_or(std::string());
}

void ProjectGeneralTexts::readTexts(std::string name, std::string path, std::string output, std::string web) {
    name_ = std::move(name);
    path_ = std::move(path);
    output_ = std::move(output);
    web_ = std::move(web);
}

bool ProjectGeneralTexts::nameChanged(const std::string& name) {
    name_ = name;
    if (withProject_ || !pathFollowsName_)
        return false;
    const std::string projects = joined(defaultFolder_, "projects");
    path_ = name.empty() ? projects : joined(projects, name);
    followPath();
    return true;
}

bool ProjectGeneralTexts::pathChanged(const std::string& path) {
    path_ = path;
    pathFollowsName_ = false;
    return followPath();
}

void ProjectGeneralTexts::outputChanged(const std::string& output) {
    output_ = output;
    outputFollowsPath_ = false;
}

void ProjectGeneralTexts::webChanged(const std::string& web) {
    web_ = web;
    webFollowsPath_ = false;
}

bool ProjectGeneralTexts::followPath() {
    bool changed = false;
    if (outputFollowsPath_) {
        output_ = joined(path_, outputBelowPath_);
        changed = true;
    }
    if (webFollowsPath_) {
        web_ = joined(path_, webBelowPath_);
        changed = true;
    }
    return changed;
}

} // namespace talvor
