/*
 * Ties application projects to AdmAppRunProfile, both when creating a profile and when naming its
 * type for comparison.
 */
#include "project/model/AdmAppProject.h"

#include "project/model/AdmAppRunProfile.h"

namespace talvor {

std::unique_ptr<AdmRunProfile> AdmAppProject::newRunProfile() {
    return std::make_unique<AdmAppRunProfile>(this);
}

const std::type_info& AdmAppProject::runProfileKind() const {
    return typeid(AdmAppRunProfile);
}

} // namespace talvor
