#pragma once

#include "project/model/AdmBase.h"

#include <string>

// One class-path entry (a folder, a .jar or a .zip) of a project, a JDK profile or a server profile.
namespace talvor {

class AdmProject;

class AdmClasspath : public AdmBase {
public:
    // owner: the project, or nullptr for the entries of JDK and server profiles.
    AdmClasspath(AdmProject* owner, const std::string& path) : owner_(owner) { path_ = path; }

    AdmProject* getOwner() const { return owner_; }
    void setPath(const std::string& path) { path_ = path; }

private:
    AdmProject* owner_;
};

} // namespace talvor
