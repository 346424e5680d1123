#pragma once

#include "project/AdmBase.h"

// An item backed by a file or folder on disk, inside a project (or the workspace's loose files).
namespace talvor {

class AdmProject;

class AdmCustomFile : public AdmBase {
public:
    AdmCustomFile(AdmProject* project, AdmBase* parent) : project_(project), parent_(parent) {}

    AdmProject* getProject() const { return project_; }
    AdmBase* getParent() const { return parent_; }

private:
    AdmProject* project_;
    AdmBase* parent_;
};

} // namespace talvor
