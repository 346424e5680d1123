/*
 * Fills the markup tables once and answers shared empty ones until then.
 */
#include "symbols/MarkupMaps.h"

namespace talvor {

void MarkupMaps::fillOnce(const std::function<void(SetMap& sets, Map& elements)>& fill) {
    if (isFilled())
        return;
    std::call_once(once_, [&] {
        fill(sets_, elements_);
        // Set last, with release: a reader that sees true through isFilled also sees both maps
        // complete.
        filled_.store(true, std::memory_order_release);
    });
}

template <typename T>
const T& MarkupMaps::none() {
    static const T empty;
    return empty;
}

const MarkupMaps::SetMap& MarkupMaps::sets() const {
    return isFilled() ? sets_ : none<SetMap>();
}

const MarkupMaps::Map& MarkupMaps::elements() const {
    return isFilled() ? elements_ : none<Map>();
}

} // namespace talvor
