#pragma once

#include "project/AdmCustomFile.h"

// A folder item. Kinds: 0 a folder below a root, 1 a source root, 2 the output folder, 3 the web root.
namespace talvor {

class AdmFolder : public AdmCustomFile {
public:
    enum Kind : int { kRootFolder = 0, kSourceFolder = 1, kOutputFolder = 2, kWebFolder = 3 };

    AdmFolder(AdmProject* project, AdmBase* parent, int kind) : AdmCustomFile(project, parent), kind_(kind) {}

    int getKind() const { return kind_; }

private:
    int kind_;
};

} // namespace talvor
