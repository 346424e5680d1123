#include "symbols/DeferredClassReads.h"

#include "platform/SingleLock.h"
#include "symbols/LSymbol.h"
#include "symbols/SymbolsLockState.h"

#include <algorithm>

namespace talvor {

namespace {

thread_local DeferredClassReads* currentDeferral = nullptr;

} // namespace

DeferredClassReads::DeferredClassReads() : previous_(currentDeferral) {
    currentDeferral = this;
}

DeferredClassReads::~DeferredClassReads() {
    currentDeferral = previous_;
}

DeferredClassReads* DeferredClassReads::current() {
    return currentDeferral;
}

void DeferredClassReads::defer(const antlr_improved::RefCount<LSymbol>& stub,
                               const antlr_improved::RefCount<LSymbol>& keeper) {
    if (!stub || std::any_of(pending_.begin(), pending_.end(),
                             [&stub](const Pending& noted) { return noted.stub.get() == stub.get(); }))
        return;
    pending_.push_back(Pending{stub, keeper});
}

void DeferredClassReads::readDeferred() {
    currentDeferral = previous_;
    std::vector<Pending> stubs;
    stubs.swap(pending_);
    try {
        for (const Pending& noted : stubs) {
            // The model may have changed since the stub was noted: its state is read under the lock
            // (the read itself holds the lock as well; a dropped entry reads nothing).
            platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
            if (writing.isLocked())
                noted.stub->getRealSymbol();
        }
    } catch (...) {
        currentDeferral = this;
        throw;
    }
    currentDeferral = this;
}

} // namespace talvor
