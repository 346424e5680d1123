#pragma once

#include "platform/ManualResetEvent.h"
#include "platform/SyncObject.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

// Shared by an owner and its background workers: a worker enters before its work and leaves after it;
// the owner asks for a stop once (no worker may enter afterwards) and waits until the running ones left.
namespace talvor {

class ThreadStopSync {
public:
    struct State {
        std::int32_t busy = 0;                // workers entered and not yet left
        platform::ManualResetEvent idleEvent; // signalled exactly when busy is 0 (after the first entry)
        std::mutex lock;                      // guards busy, the stop request and the event's changes
    };

    // How long stopThreadingPumping waits before it gives up, unless told otherwise.
    static constexpr std::uint32_t kDefaultStopBoundMs = 10000;

    ThreadStopSync();
    ThreadStopSync(const ThreadStopSync&) = delete;
    ThreadStopSync& operator=(const ThreadStopSync&) = delete;
    // Only after a successful stop: workers still inside would use a dead object.
    ~ThreadStopSync();

    // A worker that gets false must not start its work.
    bool tryEnter();
    // Exactly once by every worker whose tryEnter succeeded, as its last action.
    void leave();

    // Requests the stop and waits at most timeoutMs for the running workers; false when some still run
    // (the request stays, the call may be repeated).
    bool stopThreading(std::uint32_t timeoutMs);
    // Repeats stopThreading in 100 ms rounds, pumping the UI thread's events between them, until the
    // workers left or boundMs passed; then logs and answers false so that exit cannot hang.
    bool stopThreadingPumping(std::uint32_t boundMs = kDefaultStopBoundMs);

    // Workers poll this to abandon their work early; lock-free, a stale read only delays the stop.
    bool stopRequested() const { return stopRequested_.load(std::memory_order_relaxed); }
    // The stop request as an abort flag for the waits of workers.
    const std::atomic<bool>& stopFlag() const { return stopRequested_; }

    // Locks `object`: on the UI thread in 100 ms slices with events pumped between them, elsewhere
    // without time-out. False only when the object was aborted.
    static bool lockPumpingMessages(platform::SyncObject& object);

private:
    std::unique_ptr<State> state_;
    std::atomic<bool> stopRequested_{false};
};

} // namespace talvor
