#pragma once

#include "project/model/AdmProgramProject.h"

// A Java application project (type 0): run profiles start the Java launcher.
namespace talvor {

class AdmAppProject : public AdmProgramProject {
public:
    using AdmProgramProject::AdmProgramProject;

    int getProjectType() const override { return 0; }
    std::unique_ptr<AdmRunProfile> newRunProfile() override;

protected:
    const std::type_info& runProfileKind() const override;
};

} // namespace talvor
