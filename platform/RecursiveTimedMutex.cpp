/*
 * Guards the owner and a nesting depth with a short-lived inner mutex, and makes other threads
 * wait on a condition variable until the depth is zero. owner_ has a meaning only while depth_ is
 * above zero.
 */
#include "platform/RecursiveTimedMutex.h"

namespace talvor::platform {

bool RecursiveTimedMutex::lock(std::uint32_t timeoutMs) {
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock<std::mutex> held(state_);
    if (isAborted())
        return false;
    // The holder must not reach the wait below: it would wait for itself.
    if (depth_ > 0 && owner_ == self) {
        ++depth_;
        return true;
    }
    ++waiters_;
    const bool free = waitUntil(held, released_, timeoutMs, [this] { return depth_ == 0; });
    --waiters_;
    if (!free)
        return false;
    owner_ = self;
    depth_ = 1;
    return true;
}

bool RecursiveTimedMutex::unlock() {
    std::lock_guard<std::mutex> held(state_);
    if (depth_ == 0 || owner_ != std::this_thread::get_id())
        return false;
    // After three locks, the third unlock frees the mutex; one waiter is woken because just one
    // can take it.
    if (--depth_ == 0) {
        owner_ = std::thread::id();
        released_.notify_one();
    }
    return true;
}

bool RecursiveTimedMutex::hasWaiters() const {
    std::lock_guard<std::mutex> held(state_);
    return waiters_ > 0;
}

bool RecursiveTimedMutex::isHeldByCurrentThread() const {
    std::lock_guard<std::mutex> held(state_);
    return depth_ > 0 && owner_ == std::this_thread::get_id();
}

} // namespace talvor::platform
