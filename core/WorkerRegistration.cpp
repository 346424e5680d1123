/*
 * Ties a registry entry to an object's lifetime: the constructor registers and keeps the key, and
 * the destructor gives that key back to the same registry.
 */
#include "core/WorkerRegistration.h"

#include <utility>

namespace talvor {

WorkerRegistration::WorkerRegistration(std::string name, WorkerRegistry::StopRequest stop,
                                       WorkerRegistry& registry)
    : registry_(registry), key_(registry.registerRunning(std::move(name), std::move(stop))) {}

WorkerRegistration::~WorkerRegistration() {
    registry_.unregisterRunning(key_);
}

} // namespace talvor
