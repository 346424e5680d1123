#pragma once

#include <memory>

namespace platform {
class Process;
}

namespace talvor {

// What the process helpers need of the workspace: whether a project is active, and a place in it
// for the program started for it. The project model implements it; tests fake it.
class ActiveProjectAccess {
public:
    virtual ~ActiveProjectAccess() = default;
    virtual bool hasActiveProject() const = 0;
    // The active project keeps the started program, to stop and reap it later.
    virtual void keepLaunchedProcess(std::unique_ptr<platform::Process> process) = 0;
};

} // namespace talvor
