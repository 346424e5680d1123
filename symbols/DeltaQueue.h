#pragma once

#include "core/RefCount.h"
#include "platform/LeafMutex.h"
#include "symbols/Delta.h"
#include "symbols/DeltaListener.h"

#include <list>

namespace talvor {

class DeltaSlot;

// Folds incoming change sets into one pending set that the UI thread picks up on its timer. A set
// older than the slot's generation is dropped unapplied: its symbols may point into freed ones.
class DeltaQueue : public DeltaListener {
public:
    using DeltaRef = antlr_improved::RefCount<Delta>;

    // Against the database's slot, or the one given.
    DeltaQueue();
    explicit DeltaQueue(DeltaSlot& slot);

    // Merges into the pending set, or queues a copy; the argument is never kept.
    void onDelta(Delta* delta) override;
    // The pending set, or empty (also when it was dropped as void).
    DeltaRef pop();
    void clear();
    // Whether a set was dropped as void since the last call: what it held never reaches the views.
    bool takeDropped();

private:
    DeltaSlot& slot_;
    std::list<DeltaRef> pending_; // at most one
    bool dropped_ = false;
    // A leaf: no set or symbol is freed while it is held.
    platform::LeafMutex mutex_{"the Delta queue's mutex"};
};

} // namespace talvor
