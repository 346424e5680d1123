/*
 * Numbers units in order of first entry; a repeated unit keeps its number and leaves the counter
 * unchanged.
 */
#include "symbols/VisitedUnits.h"

namespace talvor {

bool VisitedUnits::enter(const CodeUnit* unit) {
    const bool added = units_.try_emplace(unit, counter_).second;
    if (added)
        ++counter_;
    return added;
}

bool VisitedUnits::contains(const CodeUnit* unit) const {
    return units_.find(unit) != units_.end();
}

} // namespace talvor
