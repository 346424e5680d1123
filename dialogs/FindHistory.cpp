/*
 * Remembers search texts in a capped vector, without duplicates.
 */
#include "dialogs/FindHistory.h"

#include "core/PathUtils.h"

#include <algorithm>

namespace talvor {

void FindHistory::add(const std::string& text) {
    if (text.empty())
        return;
    const std::string lowered = lowerAscii(text);
    // Erased before the insert, so repeating a text in a full list drops no other entry.
    std::erase_if(entries_, [&](const std::string& entry) { return lowerAscii(entry) == lowered; });
    entries_.insert(entries_.begin(), text);
    if (entries_.size() > kCapacity)
        entries_.resize(kCapacity);
}

} // namespace talvor
