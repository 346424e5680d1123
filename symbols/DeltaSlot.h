#pragma once

#include "core/Object.h"
#include "core/RefCount.h"
#include "platform/LeafMutex.h"
#include "symbols/Delta.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace talvor {

class DeltaListener;
class LSymbol;

// The change set being recorded (or none) and the listeners that receive each finished one.
// The batch operations run with the database write lock held (the serialize lock takes it), which
// keeps publications in order. The Delta mutex and the listener mutex are leaves: neither is held
// while the other is taken, while a listener runs or while a Delta is freed, since freeing one
// frees classes whose method bodies are recorded here again.
class DeltaSlot {
public:
    using DeltaRef = antlr_improved::RefCount<Delta>;

    DeltaSlot();
    DeltaSlot(const DeltaSlot&) = delete;
    DeltaSlot& operator=(const DeltaSlot&) = delete;
    ~DeltaSlot();

    // The database's slot, built on first use.
    static DeltaSlot& global();

    // Drops the current Delta, if any, and starts an empty one.
    void startNewDelta();
    // Hands a non-empty current Delta to every listener; the slot is empty afterwards, so that
    // bodies detached while the listeners run are not recorded.
    void publishCurrentDelta();
    // Drops the current Delta unpublished (a batch that lost its lock).
    void discardCurrentDelta();
    bool hasCurrentDelta();

    // Symbols are about to be freed wholesale (a package index cleared on a reload): every change
    // set begun before, published or not, is void, since its symbols may point into what goes.
    // Called with the write lock held.
    void dropEarlierChanges();
    std::uint64_t generation() const { return generation_.load(); }

    // Each records into the current Delta; nothing happens while there is none. False when nothing
    // was recorded (no current Delta, or an unpublished symbol).
    void recordAdded(LSymbol* symbol);
    bool recordRemoved(LSymbol* symbol);
    void recordChanged(LSymbol* symbol);
    void recordDetachedBlock(antlr_improved::RefCount<Object> block);

    // False when the listener is already registered.
    bool addListener(DeltaListener* listener);
    bool removeListener(DeltaListener* listener);
    // Shut-down: no listener receives anything any more.
    void removeAllListeners();

private:
    enum class Set { Added, Removed, Changed };
    bool record(Set set, LSymbol* symbol);

    std::atomic<std::uint64_t> generation_{0};
    DeltaRef current_;
    platform::LeafMutex deltaMutex_{"the current Delta's mutex"};
    std::vector<DeltaListener*> listeners_;
    platform::LeafMutex listenerMutex_{"the Delta listeners' mutex"};
};

} // namespace talvor
