#include "symbols/DeferredClassReads.h"

#include "symbols/LSymbol.h"

#include <algorithm>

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

void DeferredClassReads::defer(const antlr_improved::RefCount<LSymbol>& stub) {
    if (!stub || std::any_of(pending_.begin(), pending_.end(),
                             [&stub](const antlr_improved::RefCount<LSymbol>& noted) { return noted.get() == stub.get(); }))
        return;
    pending_.push_back(stub);
}

void DeferredClassReads::readDeferred() {
    currentDeferral = previous_;
    std::vector<antlr_improved::RefCount<LSymbol>> stubs;
    stubs.swap(pending_);
    try {
        for (const antlr_improved::RefCount<LSymbol>& stub : stubs)
            stub->getRealSymbol();
    } catch (...) {
        currentDeferral = this;
        throw;
    }
    currentDeferral = this;
}
