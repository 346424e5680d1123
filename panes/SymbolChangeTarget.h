#pragma once

#include "symbols/Delta.h"

#include <string>

// A view that shows the symbols of one source file (the outline's class or tag view) and takes the
// changes of that file's classes and members as the symbol database publishes them; the main frame's
// timer routes each change to the targets showing exactly its class's file.
namespace talvor {

class SymbolChangeTarget {
public:
    enum class Change { Remove, Add, Update };

    virtual ~SymbolChangeTarget() = default;
    // The path of the source file shown; empty when none is.
    virtual std::string shownSourcePath() const = 0;
    // Called on the UI thread with the database's write lock held.
    virtual void symbolChanged(Change change, const Delta::SymbolRef& symbol) = 0;
    // Changes were dropped unapplied (symbols they named were freed by a reload): the view reads
    // what it shows afresh. Called like symbolChanged; what may parse waits until the lock is let go.
    virtual void changesDropped() = 0;
};

} // namespace talvor
