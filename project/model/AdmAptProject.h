#pragma once

#include "project/model/AdmProgramProject.h"

// A Java applet project (type 1): run profiles start the applet viewer on a page.
namespace talvor {

class AdmAptProject : public AdmProgramProject {
public:
    using AdmProgramProject::AdmProgramProject;

    int getProjectType() const override { return 1; }
    std::unique_ptr<AdmRunProfile> newRunProfile() override;

protected:
    const std::type_info& runProfileKind() const override;
    // "Run" shows the page named after the project in the output folder.
    void prepareDefaultRunProfile(AdmRunProfile& profile) override;
};

} // namespace talvor
