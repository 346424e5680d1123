#pragma once

#include "symbols/SymbolsTable.h"

#include <vector>

namespace talvor {

// Receives collected members, method overloads and constructors; never chained.
class SymbolResultSet : public SymbolsTable {
public:
    struct Item {
        String name;
        SymbolRef symbol;
    };

    SymbolResultSet() = default;

    // Appends one item per entry, then sorts all items (those already there included) by display name.
    void toSortedArray(std::vector<Item>& items) const;
};

} // namespace talvor
