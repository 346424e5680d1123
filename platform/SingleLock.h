#pragma once

#include "platform/SyncObject.h"

#include <cstdint>

// Holds one sync object for a scope: unlocks on the way out only what it really locked.
namespace talvor::platform {

class SingleLock {
public:
    // With initialLock the object is locked at once without time-out; check isLocked() (an abort fails it).
    explicit SingleLock(SyncObject& object, bool initialLock = false);
    SingleLock(const SingleLock&) = delete;
    SingleLock& operator=(const SingleLock&) = delete;
    ~SingleLock();

    bool lock(std::uint32_t timeoutMs = SyncObject::kInfinite);
    // False when not locked through this guard, or when the object refused.
    bool unlock();
    bool isLocked() const { return locked_; }

private:
    SyncObject& object_;
    bool locked_ = false;
};

} // namespace talvor::platform
