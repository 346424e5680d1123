#include "symbols/SymbolResultSet.h"

#include <algorithm>

namespace talvor {

void SymbolResultSet::toSortedArray(std::vector<Item>& items) const {
    const std::vector<std::pair<String, SymbolRef>> all = entriesByName();
    for (const auto& [name, symbol] : all)
        items.push_back(Item{name, symbol});
    // Stable, so equal names keep the table order: the list does not reshuffle between calls.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        const std::u16string& left = a.name.value();
        const std::u16string& right = b.name.value();
        return compareSymbolNames(left.data(), static_cast<int>(left.size()), right.data(),
                                  static_cast<int>(right.size())) < 0;
    });
}

} // namespace talvor
