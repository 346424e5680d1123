#pragma once

#include "core/RefCount.h"
#include "symbols/Delta.h"
#include "symbols/DeltaListener.h"

#include <list>
#include <mutex>

namespace talvor {

// Folds incoming change sets into one pending set that the UI thread picks up on its timer.
class DeltaQueue : public DeltaListener {
public:
    using DeltaRef = antlr_improved::RefCount<Delta>;

    // Merges into the pending set, or queues a copy; the argument is never kept.
    void onDelta(Delta* delta) override;
    // The pending set, or empty.
    DeltaRef pop();
    void clear();

private:
    std::list<DeltaRef> pending_; // at most one
    std::mutex mutex_;
};

} // namespace talvor
