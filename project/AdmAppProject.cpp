/*
 * Gives an application project its own kind of run profile: the built-in "Run", new ones, and the
 * class handed to the shared writer on saving.
 */
#include "project/AdmAppProject.h"

#include "project/AdmAppRunProfile.h"
#include "project/ProjectXml.h"

namespace talvor {

void AdmAppProject::createDefaultRunProfile() {
    auto profile = std::make_unique<AdmAppRunProfile>(this);
    profile->setName("Run");
    profile->setBuiltIn(true);
    // The move empties the local pointer, so the active profile is set from what addRunProfile
    // returns.
    setActiveRunProfile(&addRunProfile(std::move(profile)));
}

std::unique_ptr<AdmRunProfile> AdmAppProject::newRunProfile() {
    return std::make_unique<AdmAppRunProfile>(this);
}

std::optional<TiXmlElement> AdmAppProject::saveRunProfiles(const std::string& folder) const {
    return writeRunProfilesOfKind(typeid(AdmAppRunProfile), folder);
}

void AdmAppProject::writeRootAttributes(TiXmlElement& root) const {
    root.SetAttribute("version", getProjectFormatVersion());
    root.SetAttribute("type", "0");
}

} // namespace talvor
