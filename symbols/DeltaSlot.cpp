#include "symbols/DeltaSlot.h"

#include "symbols/DeltaListener.h"
#include "symbols/LSymbol.h"

#include <algorithm>

namespace talvor {

DeltaSlot::DeltaSlot() = default;

// The exit sequence publishes the last batch itself; by static destruction the listeners are gone.
DeltaSlot::~DeltaSlot() = default;

DeltaSlot& DeltaSlot::global() {
    static DeltaSlot slot;
    return slot;
}

void DeltaSlot::startNewDelta() {
    // Freed after the mutex: freeing a Delta frees its detached blocks, which record here again.
    DeltaRef dropped;
    std::lock_guard<platform::LeafMutex> guard(deltaMutex_);
    dropped = std::move(current_);
    current_ = DeltaRef(new Delta());
    current_->generation = generation_.load();
}

void DeltaSlot::publishCurrentDelta() {
    DeltaRef delta;
    {
        std::lock_guard<platform::LeafMutex> guard(deltaMutex_);
        delta = std::move(current_);
    }
    // The listeners run after the mutex: what they let go of (a set voided by a reload) may free
    // the last classes of a method body, and a freed body is recorded here.
    if (!delta || delta->isEmpty())
        return;
    std::vector<DeltaListener*> listeners;
    {
        std::lock_guard<platform::LeafMutex> listening(listenerMutex_);
        listeners = listeners_;
    }
    for (DeltaListener* listener : listeners)
        listener->onDelta(delta.get());
}

void DeltaSlot::discardCurrentDelta() {
    // Freed after the mutex: freeing a Delta frees its detached blocks, which record here again.
    DeltaRef dropped;
    std::lock_guard<platform::LeafMutex> guard(deltaMutex_);
    dropped = std::move(current_);
}

bool DeltaSlot::hasCurrentDelta() {
    std::lock_guard<platform::LeafMutex> guard(deltaMutex_);
    return static_cast<bool>(current_);
}

void DeltaSlot::dropEarlierChanges() {
    ++generation_;
}

bool DeltaSlot::record(Set set, LSymbol* symbol) {
    if (symbol == nullptr || symbol->unpublished)
        return false;
    std::lock_guard<platform::LeafMutex> guard(deltaMutex_);
    if (!current_)
        return false;
    Delta::SymbolSet& target = set == Set::Added     ? current_->added
                               : set == Set::Removed ? current_->removed
                                                     : current_->changed;
    target.insert(Delta::SymbolRef(symbol));
    return true;
}

void DeltaSlot::recordAdded(LSymbol* symbol) {
    record(Set::Added, symbol);
}

bool DeltaSlot::recordRemoved(LSymbol* symbol) {
    return record(Set::Removed, symbol);
}

void DeltaSlot::recordChanged(LSymbol* symbol) {
    record(Set::Changed, symbol);
}

void DeltaSlot::recordDetachedBlock(antlr_improved::RefCount<Object> block) {
    if (!block)
        return;
    // A block not recorded goes with the argument, after the mutex: freeing it takes the write lock.
    std::lock_guard<platform::LeafMutex> guard(deltaMutex_);
    if (current_)
        current_->detachedBlocks.push_back(std::move(block));
}

bool DeltaSlot::addListener(DeltaListener* listener) {
    std::lock_guard<platform::LeafMutex> listening(listenerMutex_);
    if (listener == nullptr || std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end())
        return false;
    listeners_.push_back(listener);
    return true;
}

void DeltaSlot::removeAllListeners() {
    std::lock_guard<platform::LeafMutex> listening(listenerMutex_);
    listeners_.clear();
}

bool DeltaSlot::removeListener(DeltaListener* listener) {
    std::lock_guard<platform::LeafMutex> listening(listenerMutex_);
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end())
        return false;
    listeners_.erase(it);
    return true;
}

} // namespace talvor
