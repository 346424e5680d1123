#include "symbols/DeltaQueue.h"

#include "symbols/DeltaSlot.h"

namespace talvor {

DeltaQueue::DeltaQueue() : DeltaQueue(DeltaSlot::global()) {}

DeltaQueue::DeltaQueue(DeltaSlot& slot) : slot_(slot) {}

void DeltaQueue::onDelta(Delta* delta) {
    if (delta == nullptr)
        return;
    // Freed after the mutex: freeing a symbol takes the write mutex, whose holder may be
    // publishing into this queue, and records detached bodies into the slot.
    DeltaRef stale;
    std::vector<Delta::SymbolRef> merged;
    std::lock_guard<platform::LeafMutex> guard(mutex_);
    const std::uint64_t now = slot_.generation();
    if (!pending_.empty() && pending_.front()->generation != now) {
        stale = pending_.front();
        pending_.clear();
        dropped_ = true;
    }
    if (delta->generation != now) {
        dropped_ = true;
        return;
    }
    if (!pending_.empty())
        pending_.front()->mergeFrom(*delta, merged);
    else
        pending_.push_back(DeltaRef(delta->clone()));
}

DeltaQueue::DeltaRef DeltaQueue::pop() {
    DeltaRef first; // a void set is freed after the mutex
    {
        std::lock_guard<platform::LeafMutex> guard(mutex_);
        if (pending_.empty())
            return DeltaRef();
        first = pending_.front();
        pending_.pop_front();
        if (first->generation == slot_.generation())
            return first;
        dropped_ = true;
    }
    return DeltaRef();
}

void DeltaQueue::clear() {
    // Freed after the mutex: freeing a symbol takes the write mutex, whose holder may be
    // publishing into this queue.
    decltype(pending_) dropped;
    {
        std::lock_guard<platform::LeafMutex> guard(mutex_);
        dropped.swap(pending_);
    }
}

bool DeltaQueue::takeDropped() {
    std::lock_guard<platform::LeafMutex> guard(mutex_);
    const bool was = dropped_;
    dropped_ = false;
    return was;
}

} // namespace talvor
