#include "project/model/AdmCompiler.h"

#include "project/files/ProjectXml.h"

namespace talvor {

std::unique_ptr<AdmCompiler> AdmCompiler::clone() const {
    auto copy = std::make_unique<AdmCompiler>();
    copy->setHomePath(getHomePath());
    copy->customCommand_ = customCommand_;
    copy->customEdit_ = customEdit_;
    classpath().copyTo(copy->classpath());
    return copy;
}

TiXmlElement AdmCompiler::toXml(bool isDefault) const {
    TiXmlElement element("compiler");
    element.SetAttribute("version", getProjectFormatVersion());
    element.SetAttribute("name", getName());
    element.SetAttribute("homepath", getHomePath());
    if (isDefault)
        element.SetAttribute("default", "1");
    element.SetAttribute("isCustomEdit", xmlFlagText(customEdit_));
    element.SetAttribute("customcommand", customCommand_);
    classpath().writeTo(element);
    return element;
}

} // namespace talvor
