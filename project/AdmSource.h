#pragma once

#include "project/AdmFolder.h"

// A source root of a project.
namespace talvor {

class AdmSource : public AdmFolder {
public:
    explicit AdmSource(AdmProject* project) : AdmFolder(project, nullptr, kSourceFolder) {}
};

} // namespace talvor
