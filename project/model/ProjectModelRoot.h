#pragma once

#include "project/model/AdmContainer.h"
#include "project/model/AdmFileTypes.h"
#include "project/settings/ProfileRegistry.h"

#include <memory>

// The objects of the project model that live as long as the program: the file types, the JDK and
// server profiles and the open workspace. Members are destroyed in reverse order, so at exit the
// workspace (with its projects, which point into the profiles) goes first, then the profiles and the
// file types; the symbol database, a process-wide object, outlives them all.
namespace talvor {

// The name the package browser shows for the unnamed package.
inline constexpr const char kDefaultPackageText[] = "(Default package)";

class ProjectModelRoot {
public:
    ProjectModelRoot() = default;
    ProjectModelRoot(const ProjectModelRoot&) = delete;
    ProjectModelRoot& operator=(const ProjectModelRoot&) = delete;
    ~ProjectModelRoot();

    AdmFileTypes& fileTypes() { return fileTypes_; }
    ProfileRegistry& profiles() { return profiles_; }
    AdmContainer* workspace() const { return workspace_.get(); }
    // Replaces the open workspace; the old one (and its projects) is deleted first.
    void setWorkspace(std::unique_ptr<AdmContainer> workspace);

private:
    AdmFileTypes fileTypes_;
    ProfileRegistry profiles_;
    std::unique_ptr<AdmContainer> workspace_;
};

} // namespace talvor
