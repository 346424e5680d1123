/*
 * Takes the serialize lock and then the write mutex on construction, or throws with no object
 * made; destruction unlocks the write mutex before it calls the observer, so the callback's own
 * time is not measured.
 */
#include "symbols/ParseInstallLock.h"

#include "symbols/SymbolsLockState.h"

#include <stdexcept>

namespace talvor {

ParseInstallLock::ParseInstallLock(Observer observer)
    : serializing_(SymbolsLockState::global().serializeSemaphore),
      writing_(SymbolsLockState::global().writeMutex), observer_(observer) {
    SymbolsLockState& state = SymbolsLockState::global();
    // An aborted state goes to the other branch, where a failed lock reports the shut-down instead
    // of Busy.
    if (state.writeMutex.isHeldByCurrentThread() && !state.isAborted()) {
        // Under the caller's write mutex only a free serialize lock may be taken, never waited for.
        if (!serializing_.lock(0))
            throw Busy();
    } else if (!serializing_.lock()) {
        throw std::runtime_error("Parser: the symbol database is shut down");
    }
    if (!writing_.lock())
        throw std::runtime_error("Parser: the symbol database is shut down");
    // Timing starts once both locks are held, so waiting is not counted.
    if (observer_ != nullptr)
        start_ = std::chrono::steady_clock::now();
}

ParseInstallLock::~ParseInstallLock() {
    if (!writing_.isLocked())
        return;
    writing_.unlock();
    if (observer_ != nullptr)
        observer_(std::chrono::steady_clock::now() - start_);
}

} // namespace talvor
