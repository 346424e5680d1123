/*
 * Gives an applet project its own kind of run profile, for the built-in "Run", for new ones and
 * for the class handed to the shared writer on saving.
 */
#include "project/AdmAptProject.h"

#include "project/AdmAptRunProfile.h"
#include "project/ProjectXml.h"

namespace talvor {

void AdmAptProject::createDefaultRunProfile() {
    auto profile = std::make_unique<AdmAptRunProfile>(this);
    profile->setName("Run");
    profile->setBuiltIn(true);
    // A project named Clock gets ./Clock.html, fixed from the name at this moment.
    profile->setAppletUrl("./" + getName() + ".html");
    setActiveRunProfile(&addRunProfile(std::move(profile)));
}

std::unique_ptr<AdmRunProfile> AdmAptProject::newRunProfile() {
    return std::make_unique<AdmAptRunProfile>(this);
}

std::optional<TiXmlElement> AdmAptProject::saveRunProfiles(const std::string& folder) const {
    return writeRunProfilesOfKind(typeid(AdmAptRunProfile), folder);
}

void AdmAptProject::writeRootAttributes(TiXmlElement& root) const {
    root.SetAttribute("type", "1");
    root.SetAttribute("version", getProjectFormatVersion());
}

} // namespace talvor
