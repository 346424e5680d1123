#include "symbols/DeltaQueue.h"

namespace talvor {

void DeltaQueue::onDelta(Delta* delta) {
    if (delta == nullptr)
        return;
    std::lock_guard<std::mutex> guard(mutex_);
    if (!pending_.empty())
        pending_.front()->mergeFrom(*delta);
    else
        pending_.push_back(DeltaRef(delta->clone()));
}

DeltaQueue::DeltaRef DeltaQueue::pop() {
    std::lock_guard<std::mutex> guard(mutex_);
    if (pending_.empty())
        return DeltaRef();
    DeltaRef first = pending_.front();
    pending_.pop_front();
    return first;
}

void DeltaQueue::clear() {
    // Freed after the mutex: freeing a symbol takes the write mutex, whose holder may be
    // publishing into this queue.
    decltype(pending_) dropped;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        dropped.swap(pending_);
    }
}

} // namespace talvor
