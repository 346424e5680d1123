#include "symbols/Delta.h"

#include "platform/LockOrder.h"
#include "symbols/DeltaSlot.h"
#include "symbols/LSymbol.h"

namespace talvor {

namespace {

// A symbol whose class is new or stale right now belongs to a class being re-read.
bool belongsToUnsettledClass(const LSymbol& symbol) {
    const LSymbol* cls = symbol.getClass();
    return cls != nullptr && cls->mergeState != LSymbol::Current;
}

void dropUnsettled(Delta::SymbolSet& set, std::vector<Delta::SymbolRef>& dropped) {
    for (auto it = set.begin(); it != set.end();) {
        if (*it && belongsToUnsettledClass(**it)) {
            dropped.push_back(*it);
            it = set.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace

Delta::Delta() : generation(DeltaSlot::global().generation()) {}
// Freeing the symbols may free method bodies, which are recorded into the current Delta, and
// statement blocks, which take the write lock.
Delta::~Delta() {
    platform::LockOrder::requireNoLeaf("a change set freed");
}

antlr_improved::RefCount<Object> Delta::clone() const {
    auto* copy = new Delta();
    copy->added = added;
    copy->removed = removed;
    copy->changed = changed;
    copy->detachedBlocks = detachedBlocks;
    copy->generation = generation;
    return antlr_improved::RefCount<Object>(copy);
}

void Delta::mergeFrom(const Delta& later, std::vector<SymbolRef>& dropped) {
    for (const SymbolRef& symbol : later.removed) {
        added.erase(symbol);
        changed.erase(symbol);
    }
    dropUnsettled(added, dropped);
    dropUnsettled(changed, dropped);
    removed.insert(later.removed.begin(), later.removed.end());
    added.insert(later.added.begin(), later.added.end());
    changed.insert(later.changed.begin(), later.changed.end());
    detachedBlocks.insert(detachedBlocks.end(), later.detachedBlocks.begin(), later.detachedBlocks.end());
}

} // namespace talvor
