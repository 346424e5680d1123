/*
 * Wraps a std::mutex so that LockOrder checks the leaf before the thread can block on it, and
 * forgets it after the unlock.
 */
#include "platform/LeafMutex.h"

#include "platform/LockOrder.h"

namespace talvor::platform {

void LeafMutex::lock() {
    LockOrder::enterLeaf(name_);
    mutex_.lock();
}

bool LeafMutex::try_lock() {
    LockOrder::enterLeaf(name_);
    if (mutex_.try_lock())
        return true;
    LockOrder::leaveLeaf();
    return false;
}

void LeafMutex::unlock() {
    mutex_.unlock();
    LockOrder::leaveLeaf();
}

} // namespace talvor::platform
