#pragma once

#include "project/AdmProject.h"

// A Java application project (type 0): run profiles start the Java launcher.
namespace talvor {

class AdmAppProject : public AdmProject {
public:
    using AdmProject::AdmProject;

    int getProjectType() const override { return 0; }
    void createDefaultRunProfile() override;
    std::unique_ptr<AdmRunProfile> newRunProfile() override;
    std::optional<TiXmlElement> saveRunProfiles(const std::string& folder) const override;

protected:
    void writeRootAttributes(TiXmlElement& root) const override;
};

} // namespace talvor
