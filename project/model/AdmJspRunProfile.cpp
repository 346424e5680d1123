/*
 * Copies a web run profile for the same project: copyFieldsTo fills the shared fields, then the
 * two added here follow.
 */
#include "project/model/AdmJspRunProfile.h"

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

} // namespace talvor
