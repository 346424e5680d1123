#pragma once

#include "project/model/AdmProject.h"

#include <typeinfo>

// The kinds whose run profiles start a program of the JDK on the project's classes: applications
// (the Java launcher) and applets (the applet viewer). They differ only in their profile kind, the
// built-in profile's setting and their root attributes.
namespace talvor {

class AdmProgramProject : public AdmProject {
public:
    using AdmProject::AdmProject;

    // The built-in profile "Run" of the kind, active.
    void createDefaultRunProfile() override;
    // The dynamic type of the kind's profiles.
    virtual const std::type_info& runProfileKind() const = 0;

protected:
    // What the built-in profile sets beyond its name.
    virtual void prepareDefaultRunProfile(AdmRunProfile& profile) { (void)profile; }
};

} // namespace talvor
