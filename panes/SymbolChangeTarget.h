#pragma once

#include "symbols/Delta.h"

// A view that follows the symbol model item by item: the main frame hands it each merged change set
// on the UI thread, with the symbol database's write mutex held.
namespace talvor {

class SymbolChangeTarget {
public:
    virtual ~SymbolChangeTarget() = default;
    virtual void applySymbolChanges(const Delta& delta) = 0;
};

} // namespace talvor
