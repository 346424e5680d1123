#pragma once

#include <memory>

namespace talvor::platform {
class Process;
}

namespace talvor {

// What the process helpers need of the workspace: whether a project is active, a place in it for
// the program started for it, and its background parse. The project model implements it; tests
// fake it.
class ActiveProjectAccess {
public:
    virtual ~ActiveProjectAccess() = default;
    virtual bool hasActiveProject() const = 0;
    // The active project keeps the started program, to stop and reap it later.
    virtual void keepLaunchedProcess(std::unique_ptr<platform::Process> process) = 0;
    // Starts the background parse of the active project's outdated source files; false when there
    // is no active project or it started none.
    virtual bool parseActiveProjectFiles() = 0;
};

} // namespace talvor
