#pragma once

#include "panes/SymbolChangeTarget.h"
#include "shell/PackageChangeTarget.h"
#include "symbols/DeltaQueue.h"

#include <vector>

// Hands the oldest queued change set of the symbol database to the views it concerns: a class or
// member goes to every target that shows exactly its class's source file, and to the package pane
// when its class list shows the class's package (removed, then added, then changed); a removed
// package leaves the package pane's tree. UI thread only; the database's write lock is held while a
// set is applied, so the symbols cannot change meanwhile. A set the queue dropped as void (a reload
// freed symbols it named) tells every target to read what it shows afresh.
namespace talvor {

class SymbolChangeRouter {
public:
    explicit SymbolChangeRouter(DeltaQueue& queue);

    void addTarget(SymbolChangeTarget& target);
    void removeTarget(SymbolChangeTarget& target);
    // The package pane (one at most); null: none.
    void setPackageTarget(PackageChangeTarget* target) { packageTarget_ = target; }
    // With the database's write lock: registers the queue with the symbol database, or unregisters
    // and empties it (around a full re-read of what the views show).
    void listenToSymbolChanges(bool on);
    // Applies the oldest queued set; false when none was queued (or it was void) or the lock could
    // not be had.
    bool applyOldest();

private:
    DeltaQueue& queue_;
    std::vector<SymbolChangeTarget*> targets_;
    PackageChangeTarget* packageTarget_ = nullptr;
};

} // namespace talvor
