#pragma once

#include "project/model/AdmFolder.h"

// The web root of a web project: its pages with the WEB-INF layout.
namespace talvor {

class AdmWeb : public AdmFolder {
public:
    explicit AdmWeb(AdmProject* project) : AdmFolder(project, nullptr, kRootFolder) {}
};

} // namespace talvor
