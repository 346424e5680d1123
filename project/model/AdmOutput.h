#pragma once

#include "project/model/AdmFolder.h"

// The output folder of a project.
namespace talvor {

class AdmOutput : public AdmFolder {
public:
    explicit AdmOutput(AdmProject* project) : AdmFolder(project, nullptr, kRootFolder) {}
};

} // namespace talvor
