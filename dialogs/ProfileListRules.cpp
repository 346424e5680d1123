/*
 * Two list helpers on plain strings, which both compare through lowerAscii copies: one tries
 * numbered names until one is free, the other sorts row indices and leaves the texts where they
 * are.
 */
#include "dialogs/ProfileListRules.h"

#include <numeric>

namespace talvor {

std::string duplicateProfileName(const std::vector<std::string>& names, const std::string& source,
                                 std::string_view copyFormat) {
    const std::size_t slot = copyFormat.find("%d");
    const auto candidate = [&](int n) {
        // A format without "%d" gets the number at its end, so the candidates still differ and the
        // search below can finish.
        if (slot == std::string_view::npos)
            return source + std::string(copyFormat) + std::to_string(n);
        return source + std::string(copyFormat.substr(0, slot)) + std::to_string(n) +
               std::string(copyFormat.substr(slot + 2));
    };
    std::vector<std::string> lowered;
    lowered.reserve(names.size());
    for (const std::string& name : names)
        lowered.push_back(lowerAscii(name));
    // Every taken name is counted once, so n never exceeds the list's size + 1.
    for (int n = 1;; ++n) {
        std::string name = candidate(n);
        if (std::find(lowered.begin(), lowered.end(), lowerAscii(name)) == lowered.end())
            return name;
    }
}

std::vector<std::size_t> sortedRowOrder(const std::vector<std::string>& texts, bool ascending) {
    std::vector<std::size_t> order(texts.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::vector<std::string> keys;
    keys.reserve(texts.size());
    for (const std::string& text : texts)
        keys.push_back(lowerAscii(text));
    // Equal texts answer false both ways, so swapping the arguments for descending still gives a
    // valid strict order: {"b", "A", "a"} gives {1, 2, 0} ascending and {0, 2, 1} descending.
    const auto less = [&](std::size_t a, std::size_t b) {
        if (keys[a] != keys[b])
            return keys[a] < keys[b];
        return texts[a] < texts[b];
    };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return ascending ? less(a, b) : less(b, a);
    });
    return order;
}

} // namespace talvor
