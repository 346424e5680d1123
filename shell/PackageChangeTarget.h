#pragma once

#include "panes/SymbolChangeTarget.h"
#include "symbols/Delta.h"

// The package pane as the symbol changes reach it: its class list shows one package's classes and
// takes the changes of their classes and members; its package tree drops a package that went.
namespace talvor {

class PackageInfo;

class PackageChangeTarget {
public:
    virtual ~PackageChangeTarget() = default;
    // The package whose classes the list shows; null when none.
    virtual const LSymbol* shownPackage() const = 0;
    // Called on the UI thread with the database's write lock held.
    virtual void symbolChanged(SymbolChangeTarget::Change change, const Delta::SymbolRef& symbol) = 0;
    virtual void packageRemoved(const PackageInfo& package) = 0;
    // As SymbolChangeTarget::changesDropped: the class list reads its package afresh.
    virtual void changesDropped() = 0;
};

} // namespace talvor
