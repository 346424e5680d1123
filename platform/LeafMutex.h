#pragma once

#include <mutex>

// A mutex taken last: it guards a few fields and is held only to read or swap them. Taking it while
// holding another leaf, or waiting while holding it, breaks the lock order (platform/LockOrder.h).
// Meets the standard's Lockable requirements, so std::lock_guard and std::unique_lock take it.
namespace talvor::platform {

class LeafMutex {
public:
    // `name` is a literal naming the fields, for the breach report.
    explicit LeafMutex(const char* name) : name_(name) {}
    LeafMutex(const LeafMutex&) = delete;
    LeafMutex& operator=(const LeafMutex&) = delete;

    void lock();
    bool try_lock();
    void unlock();

private:
    std::mutex mutex_;
    const char* name_;
};

} // namespace talvor::platform
