/*
 * Ties applet projects to AdmAptRunProfile and gives the default profile its page.
 */
#include "project/model/AdmAptProject.h"

#include "project/model/AdmAptRunProfile.h"

namespace talvor {

std::unique_ptr<AdmRunProfile> AdmAptProject::newRunProfile() {
    return std::make_unique<AdmAptRunProfile>(this);
}

const std::type_info& AdmAptProject::runProfileKind() const {
    return typeid(AdmAptRunProfile);
}

void AdmAptProject::prepareDefaultRunProfile(AdmRunProfile& profile) {
    // The unchecked cast needs a profile of this kind; project Demo gets "./Demo.html".
    static_cast<AdmAptRunProfile&>(profile).setAppletUrl("./" + getName() + ".html");
}

} // namespace talvor
