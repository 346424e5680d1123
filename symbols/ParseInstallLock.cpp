#include "symbols/ParseInstallLock.h"

#include "symbols/SymbolsLockState.h"

#include <stdexcept>

namespace talvor {

ParseInstallLock::ParseInstallLock(Observer observer)
    : serializing_(SymbolsLockState::global().serializeSemaphore),
      writing_(SymbolsLockState::global().writeMutex), observer_(observer) {
    if (!serializing_.lock() || !writing_.lock())
        throw std::runtime_error("Parser: the symbol database is shut down");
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
