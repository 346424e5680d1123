#pragma once

#include "core/String.h"

namespace talvor {

// What the package index asks of the project that owns a package manager. The project model
// implements it; tests fake it.
class ClasspathOwner {
public:
    virtual ~ClasspathOwner() = default;
    // The class path gained or lost entries: the project's source files are parsed again.
    virtual void parseProjectFiles() = 0;
    // A web project (its tag libraries are looked for under its web root).
    virtual bool isWebProject() const = 0;
    // The web root folder; the project folder + "/web" when the project names none.
    virtual String getWebRootPath() const = 0;
};

} // namespace talvor
