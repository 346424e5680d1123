#include "project/model/ProjectModelRoot.h"

namespace talvor {

ProjectModelRoot::~ProjectModelRoot() {
    // Explicit: the projects must be gone before the profiles they point into.
    workspace_.reset();
}

void ProjectModelRoot::setWorkspace(std::unique_ptr<AdmContainer> workspace) {
    workspace_.reset();
    workspace_ = std::move(workspace);
}

} // namespace talvor
