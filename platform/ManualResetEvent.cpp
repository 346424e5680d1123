#include "platform/ManualResetEvent.h"

namespace talvor::platform {

ManualResetEvent::ManualResetEvent(bool initiallySet) : set_(initiallySet) {}

void ManualResetEvent::set() {
    // Notified under the lock: a woken waiter may destroy the event as soon as it can take the lock.
    std::lock_guard<std::mutex> held(state_);
    set_ = true;
    signalled_.notify_all();
}

void ManualResetEvent::reset() {
    std::lock_guard<std::mutex> held(state_);
    set_ = false;
}

bool ManualResetEvent::isSet() const {
    std::lock_guard<std::mutex> held(state_);
    return set_;
}

bool ManualResetEvent::wait(std::uint32_t timeoutMs) {
    std::unique_lock<std::mutex> held(state_);
    return waitUntil(held, signalled_, timeoutMs, [this] { return set_; });
}

bool ManualResetEvent::lock(std::uint32_t timeoutMs) {
    return wait(timeoutMs);
}

bool ManualResetEvent::unlock() {
    return true;
}

} // namespace talvor::platform
