#pragma once

#include "project/AdmProject.h"

// A Java applet project (type 1): run profiles start the applet viewer on a page.
namespace talvor {

class AdmAptProject : public AdmProject {
public:
    using AdmProject::AdmProject;

    int getProjectType() const override { return 1; }
    // "Run" shows the page named after the project in the output folder.
    void createDefaultRunProfile() override;
    std::unique_ptr<AdmRunProfile> newRunProfile() override;
    std::optional<TiXmlElement> saveRunProfiles(const std::string& folder) const override;

protected:
    void writeRootAttributes(TiXmlElement& root) const override;
};

} // namespace talvor
