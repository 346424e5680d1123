#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

// Something a thread can wait for and give back: the common face of the mutex, the semaphore and the
// event, so that a guard or a pumping wait can take any of them.
namespace talvor::platform {

class SyncObject {
public:
    // The time-out that never runs out.
    static constexpr std::uint32_t kInfinite = 0xFFFFFFFFu;

    SyncObject() = default;
    SyncObject(const SyncObject&) = delete;
    SyncObject& operator=(const SyncObject&) = delete;
    virtual ~SyncObject() = default;

    // Waits at most timeoutMs (0: only tries). False on time-out or once aborted; a failed lock changes
    // nothing.
    virtual bool lock(std::uint32_t timeoutMs = kInfinite) = 0;
    // False when there is nothing this caller may give back.
    virtual bool unlock() = 0;

    // Every later wait fails at once, and a wait in progress gives up within a poll slice.
    void abort() { ownAbort_.store(true); }
    // Also aborted when the flag (owned by the caller, outliving this object) is set; null detaches.
    void setAbortFlag(const std::atomic<bool>* flag) { abortFlag_.store(flag); }
    bool isAborted() const {
        const std::atomic<bool>* flag = abortFlag_.load();
        return ownAbort_.load() || (flag != nullptr && flag->load());
    }

protected:
    // How often a wait in progress looks at the abort flags: nobody notifies us when they are set.
    static constexpr std::chrono::milliseconds kAbortPollSlice{20};

    // Waits under `held` until ready() holds; false on time-out or abort. The caller owns the state ready()
    // reads.
    template <typename Ready>
    bool waitUntil(std::unique_lock<std::mutex>& held, std::condition_variable& changed,
                   std::uint32_t timeoutMs, Ready ready) {
        using Clock = std::chrono::steady_clock;
        const bool forever = timeoutMs == kInfinite;
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(forever ? 0 : timeoutMs);
        while (true) {
            if (isAborted())
                return false;
            if (ready())
                return true;
            Clock::time_point until = Clock::now() + kAbortPollSlice;
            if (!forever) {
                if (Clock::now() >= deadline)
                    return false;
                until = std::min(until, deadline);
            }
            changed.wait_until(held, until);
        }
    }

private:
    std::atomic<bool> ownAbort_{false};
    std::atomic<const std::atomic<bool>*> abortFlag_{nullptr};
};

} // namespace talvor::platform
