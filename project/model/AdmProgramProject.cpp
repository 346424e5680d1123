/*
 * Builds a kind's built-in run profile, which must join the list before setActiveRunProfile, since
 * that ignores unlisted profiles.
 */
#include "project/model/AdmProgramProject.h"

namespace talvor {

void AdmProgramProject::createDefaultRunProfile() {
    std::unique_ptr<AdmRunProfile> profile = newRunProfile();
    profile->setName("Run");
    profile->setBuiltIn(true);
    prepareDefaultRunProfile(*profile);
    setActiveRunProfile(&addRunProfile(std::move(profile)));
}

} // namespace talvor
