#pragma once

#include "core/WorkerRegistry.h"

#include <cstdint>
#include <string>

// A worker's entry in the registry for the life of its body: made first thing on the worker's thread,
// destroyed as its last act, so that the owner's join never waits for a listed worker.
namespace talvor {

class WorkerRegistration {
public:
    WorkerRegistration(std::string name, WorkerRegistry::StopRequest stop,
                       WorkerRegistry& registry = WorkerRegistry::global());
    ~WorkerRegistration();
    WorkerRegistration(const WorkerRegistration&) = delete;
    WorkerRegistration& operator=(const WorkerRegistration&) = delete;

private:
    WorkerRegistry& registry_;
    std::uint64_t key_;
};

} // namespace talvor
