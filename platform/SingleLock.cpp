/*
 * Keeps one flag for whether the guard holds its object, so a second lock() while held succeeds
 * without reaching it.
 */
#include "platform/SingleLock.h"

namespace talvor::platform {

SingleLock::SingleLock(SyncObject& object, bool initialLock) : object_(object) {
    if (initialLock)
        lock();
}

SingleLock::~SingleLock() {
    if (locked_)
        object_.unlock();
}

bool SingleLock::lock(std::uint32_t timeoutMs) {
    if (locked_)
        return true;
    locked_ = object_.lock(timeoutMs);
    return locked_;
}

bool SingleLock::unlock() {
    if (!locked_)
        return false;
    // Cleared before the call, so after a refusal the destructor does not unlock again.
    locked_ = false;
    return object_.unlock();
}

} // namespace talvor::platform
