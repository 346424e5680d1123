#include "symbols/Delta.h"

#include "symbols/DeltaSlot.h"
#include "symbols/LSymbol.h"

namespace talvor {

namespace {

// A symbol whose class is new or stale right now belongs to a class being re-read.
bool belongsToUnsettledClass(const LSymbol& symbol) {
    const LSymbol* cls = symbol.getClass();
    return cls != nullptr && cls->mergeState != LSymbol::Current;
}

void dropUnsettled(Delta::SymbolSet& set) {
    for (auto it = set.begin(); it != set.end();) {
        if (*it && belongsToUnsettledClass(**it))
            it = set.erase(it);
        else
            ++it;
    }
}

} // namespace

Delta::Delta() : generation(DeltaSlot::global().generation()) {}
Delta::~Delta() = default;

antlr_improved::RefCount<Object> Delta::clone() const {
    auto* copy = new Delta();
    copy->added = added;
    copy->removed = removed;
    copy->changed = changed;
    copy->detachedBlocks = detachedBlocks;
    copy->generation = generation;
    return antlr_improved::RefCount<Object>(copy);
}

void Delta::mergeFrom(const Delta& later) {
    for (const SymbolRef& symbol : later.removed) {
        added.erase(symbol);
        changed.erase(symbol);
    }
    dropUnsettled(added);
    dropUnsettled(changed);
    removed.insert(later.removed.begin(), later.removed.end());
    added.insert(later.added.begin(), later.added.end());
    changed.insert(later.changed.begin(), later.changed.end());
    detachedBlocks.insert(detachedBlocks.end(), later.detachedBlocks.begin(), later.detachedBlocks.end());
}

} // namespace talvor
