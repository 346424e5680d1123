/*
 * Queues callables under a mutex for the owner's thread, which takes them from the front and runs
 * them one by one.
 */
#include "platform/PostedCallQueue.h"

#include <chrono>

namespace talvor::platform {

void PostedCallQueue::post(std::function<void()> call) {
    {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
    }
    arrived_.notify_all();
}

std::size_t PostedCallQueue::runPending() {
    std::size_t ran = 0;
    for (;;) {
        std::function<void()> call;
        {
            std::lock_guard lock(mutex_);
            if (calls_.empty())
                return ran;
            // Taken off before it runs, so a call that throws is not run again.
            call = std::move(calls_.front());
            calls_.pop_front();
        }
        // Run outside the lock: the call may post again.
        call();
        ++ran;
    }
}

std::size_t PostedCallQueue::waitAndRunPending(int timeoutMs) {
    {
        std::unique_lock lock(mutex_);
        // The predicate catches calls posted before the wait, whose notification is already past;
        // -5 ms counts as 0.
        arrived_.wait_for(lock, std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs),
                          [this] { return !calls_.empty(); });
    }
    // The block above has released the mutex, which runPending() locks itself.
    return runPending();
}

} // namespace talvor::platform
