#include "platform/Semaphore.h"

#include <algorithm>

namespace talvor::platform {

Semaphore::Semaphore(std::uint32_t initial, std::uint32_t maximum)
    : count_(std::min(initial, std::max<std::uint32_t>(maximum, 1))),
      maximum_(std::max<std::uint32_t>(maximum, 1)) {}

bool Semaphore::lock(std::uint32_t timeoutMs) {
    std::unique_lock<std::mutex> held(state_);
    if (!waitUntil(held, released_, timeoutMs, [this] { return count_ > 0; }))
        return false;
    --count_;
    return true;
}

bool Semaphore::unlock() {
    // Notified under the lock: a woken waiter may destroy the semaphore as soon as it can take the lock.
    std::lock_guard<std::mutex> held(state_);
    if (count_ >= maximum_)
        return false;
    ++count_;
    released_.notify_one();
    return true;
}

std::uint32_t Semaphore::available() const {
    std::lock_guard<std::mutex> held(state_);
    return count_;
}

} // namespace talvor::platform
