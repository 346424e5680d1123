#pragma once

#include "project/model/AdmRunProfile.h"

// A run profile of a web project: the page of the web application the browser opens. It runs
// through the project's deploy sequence and builds no command of its own.
namespace talvor {

class AdmJspRunProfile : public AdmRunProfile {
public:
    explicit AdmJspRunProfile(AdmProject* project) : AdmRunProfile(project) {}

    std::unique_ptr<AdmRunProfile> clone() const override;

    const std::string& getRunningPath() const { return runningPath_; }
    void setRunningPath(const std::string& path) { runningPath_ = path; }
    const std::string& getDirectoryIndex() const { return directoryIndex_; }
    void setDirectoryIndex(const std::string& index) { directoryIndex_ = index; }

private:
    std::string runningPath_;
    std::string directoryIndex_;
};

} // namespace talvor
