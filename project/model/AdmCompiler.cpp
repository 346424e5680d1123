/*
 * Copies a JDK profile member by member, because the base class forbids copying; the copy's name
 * stays empty until the caller sets it.
 */
#include "project/model/AdmCompiler.h"

namespace talvor {

std::unique_ptr<AdmCompiler> AdmCompiler::clone() const {
    auto copy = std::make_unique<AdmCompiler>();
    copy->setHomePath(getHomePath());
    copy->customCommand_ = customCommand_;
    copy->customEdit_ = customEdit_;
    classpath().copyTo(copy->classpath());
    return copy;
}

} // namespace talvor
