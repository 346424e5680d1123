#pragma once

#include "symbols/LSymbol.h"

#include <string>

// A view that shows the symbols of one source file (the outline's class or tag view) and takes the
// changes of that file's classes and members as the symbol database publishes them.
namespace talvor {

class SymbolChangeTarget {
public:
    enum class Change { Remove, Add, Update };

    virtual ~SymbolChangeTarget() = default;
    // The path of the source file shown; empty when none is.
    virtual std::string shownSourcePath() const = 0;
    // Called with the database's write lock held.
    virtual void symbolChanged(Change change, LSymbol& symbol) = 0;
};

} // namespace talvor
