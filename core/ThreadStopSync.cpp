/*
 * Counts the workers that are inside and lets an owner shut the entrance and wait for the count to
 * reach 0. The stop request and the count change under one lock, so a worker is either counted
 * before the stop or turned away after it. The event carries the last departure to the waiting
 * owner, and the pumping variant splits that wait into short rounds.
 */
#include "core/ThreadStopSync.h"

#include "core/LogLine.h"
#include "platform/Clock.h"
#include "platform/PumpHook.h"

#include <algorithm>

namespace talvor {

namespace {

// One round of the pumping stop: short enough to keep the UI thread's events flowing.
constexpr std::uint32_t kStopRoundMs = 100;

} // namespace

ThreadStopSync::ThreadStopSync() : state_(std::make_unique<State>()) {}

ThreadStopSync::~ThreadStopSync() {
    std::lock_guard<std::mutex> held(state_->lock);
    if (state_->busy != 0)
        TLOG_ERROR(logcat::ThreadSync, "ThreadStopSync destroyed with " << state_->busy << " workers inside");
}

bool ThreadStopSync::tryEnter() {
    std::lock_guard<std::mutex> held(state_->lock);
    if (stopRequested_.load())
        return false;
    ++state_->busy;
    // The last leave() left the event set, so each entry must clear it, or a stop would return
    // while this worker runs.
    state_->idleEvent.reset();
    return true;
}

void ThreadStopSync::leave() {
    std::lock_guard<std::mutex> held(state_->lock);
    if (state_->busy == 0) {
        // A leave without its entry: going below 0 would keep the idle signal off for good.
        TLOG_ERROR(logcat::ThreadSync, "ThreadStopSync::leave() without a matching tryEnter()");
        return;
    }
    // Set under the lock, so that it cannot overtake the reset of a worker entering at the same
    // moment.
    if (--state_->busy == 0)
        state_->idleEvent.set();
}

bool ThreadStopSync::stopThreading(std::uint32_t timeoutMs) {
    {
        // The lock covers only the request and the first look at the count. It is released before
        // the wait because leave() needs it to count down.
        std::lock_guard<std::mutex> held(state_->lock);
        stopRequested_.store(true);
        if (state_->busy == 0)
            return true;
    }
    TLOG_INFO(logcat::ThreadSync, "stopThreading() wait");
    const bool idle = state_->idleEvent.wait(timeoutMs);
    if (idle)
        TLOG_INFO(logcat::ThreadSync, "stopThreading() awake");
    else
        TLOG_INFO(logcat::ThreadSync, "stopThreading() wait failed");
    return idle;
}

bool ThreadStopSync::stopThreadingPumping(std::uint32_t boundMs) {
    const std::uint64_t start = platform::monotonicMilliseconds();
    while (true) {
        const std::uint64_t elapsed = platform::monotonicMilliseconds() - start;
        // The remaining time caps the round: with a bound of 250 ms, 200 ms elapsed leaves 50.
        // Once the bound has passed the round is 0, a last check without waiting, and the
        // subtraction cannot wrap.
        const std::uint32_t round =
            elapsed >= boundMs
                ? 0
                : static_cast<std::uint32_t>(std::min<std::uint64_t>(kStopRoundMs, boundMs - elapsed));
        if (stopThreading(round))
            return true;
        platform::pumpPendingEvents();
        if (elapsed >= boundMs) {
            std::int32_t running = 0;
            {
                std::lock_guard<std::mutex> held(state_->lock);
                running = state_->busy;
            }
            TLOG_WARNING(logcat::ThreadSync, "stopThreadingPumping() gave up after "
                                                 << boundMs << " ms with " << running << " workers running");
            return false;
        }
    }
}

bool ThreadStopSync::lockPumpingMessages(platform::SyncObject& object) {
    return platform::waitPumping(object, platform::SyncObject::kInfinite, kStopRoundMs);
}

} // namespace talvor
