#include "project/model/AdmJspRunProfile.h"

#include "project/files/ProjectXml.h"
#include "project/model/AdmProject.h"
#include "project/model/ModelPaths.h"

namespace talvor {

std::unique_ptr<AdmRunProfile> AdmJspRunProfile::clone() const {
    auto copy = std::make_unique<AdmJspRunProfile>(getProject());
    copyFieldsTo(*copy);
    copy->runningPath_ = runningPath_;
    copy->directoryIndex_ = directoryIndex_;
    return copy;
}

void AdmJspRunProfile::writeAttributes(TiXmlElement& element, const std::string& folder) const {
    AdmRunProfile::writeAttributes(element, folder);
    element.SetAttribute("runningpath", writeModelPath(runningPath_, folder));
    element.SetAttribute("directoryIndex", directoryIndex_);
    element.SetAttribute("isCustomEdit", xmlFlagText(isCustomEdit()));
    element.SetAttribute("customcommand", getCustomCommand());
}

void AdmJspRunProfile::readAttributes(const TiXmlElement& element, const std::string& folder) {
    AdmRunProfile::readAttributes(element, folder);
    if (auto value = xmlAttribute(element, "runningpath"))
        runningPath_ = value->empty() ? std::string() : readModelPath(*value, folder);
    if (auto value = xmlAttribute(element, "directoryIndex"))
        directoryIndex_ = *value;
    if (xmlAttribute(element, "isCustomEdit"))
        setCustomEdit(xmlFlag(element, "isCustomEdit"));
    if (auto value = xmlAttribute(element, "customcommand"))
        setCustomCommand(*value);
}

} // namespace talvor
