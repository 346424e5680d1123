#pragma once

#include "platform/UiPoster.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

// The UI thread of headless programs and tests: posted calls wait here until the owner runs them.
namespace talvor::platform {

class PostedCallQueue : public UiPoster {
public:
    void post(std::function<void()> call) override;

    // Runs the calls posted so far, and those they post, in order; answers how many ran.
    std::size_t runPending();
    // Waits up to timeoutMs for a call to arrive, then runs what is pending; answers how many ran.
    std::size_t waitAndRunPending(int timeoutMs);

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<std::function<void()>> calls_;
};

} // namespace talvor::platform
