#pragma once

#include "project/model/AdmFolder.h"

// A source root of a project: the top of its Java packages.
namespace talvor {

class AdmSource : public AdmFolder {
public:
    explicit AdmSource(AdmProject* project) : AdmFolder(project, nullptr, kSourceFolder) {}

    AdmSource* getSourceRoot() const override { return const_cast<AdmSource*>(this); }
    // The unnamed package.
    std::string getPackageName() const override { return {}; }
};

} // namespace talvor
