#include "project/model/AdmAppProject.h"

#include "project/files/ProjectXml.h"
#include "project/model/AdmAppRunProfile.h"

namespace talvor {

std::unique_ptr<AdmRunProfile> AdmAppProject::newRunProfile() {
    return std::make_unique<AdmAppRunProfile>(this);
}

const std::type_info& AdmAppProject::runProfileKind() const {
    return typeid(AdmAppRunProfile);
}

void AdmAppProject::writeRootAttributes(TiXmlElement& root) const {
    root.SetAttribute("version", getProjectFormatVersion());
    root.SetAttribute("type", "0");
}

} // namespace talvor
