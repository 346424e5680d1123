#include "classpath/WriteLockHandOver.h"

#include "classpath/JarAccessMutex.h"
#include "platform/SingleLock.h"
#include "symbols/SymbolsLockState.h"

#include <thread>

namespace talvor {

namespace {

// Long enough for a woken waiter to be scheduled and take the lock on a busy machine; short
// against the period.
constexpr std::chrono::microseconds kWaiterGrace{5000};
constexpr std::chrono::microseconds kPoll{50};

} // namespace

WriteLockHandOver::WriteLockHandOver(std::chrono::milliseconds period)
    : period_(period), last_(std::chrono::steady_clock::now()) {}

bool WriteLockHandOver::due() const {
    const auto held = std::chrono::steady_clock::now() - last_;
    if (held >= period_)
        return true;
    return held >= kWaiterPeriod &&
           (SymbolsLockState::global().hasWaiters() || JarAccessMutex().hasWaiters());
}

bool WriteLockHandOver::handOver(platform::SingleLock& writeLock) {
    SymbolsLockState& lockState = SymbolsLockState::global();
    // Nobody to let in: letting go would only cost the grace below, which a short period would
    // pay over and over.
    if (!lockState.hasWaiters() && !JarAccessMutex().hasWaiters()) {
        last_ = std::chrono::steady_clock::now();
        return writeLock.isLocked();
    }
    SymbolsLockState::WriteMutex& writeMutex = lockState.writeMutex;
    writeLock.unlock();
    // Held further out on this thread, nobody can take it now.
    if (!writeMutex.isHeldByCurrentThread()) {
        const auto giveUp = std::chrono::steady_clock::now() + kWaiterGrace;
        // Until the waiter has the lock, or has had it already (a short hold may begin and end
        // between two looks).
        while (!writeMutex.held.load() && (lockState.hasWaiters() || JarAccessMutex().hasWaiters()) &&
               std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(kPoll);
    }
    const bool retaken = writeLock.lock();
    last_ = std::chrono::steady_clock::now();
    return retaken;
}

} // namespace talvor
