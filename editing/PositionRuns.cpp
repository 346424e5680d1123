/*
 * Merges runs of positions and subtracts one merged set from another.
 */
#include "editing/PositionRuns.h"

#include <algorithm>

namespace talvor {

PositionRuns mergedRuns(PositionRuns runs) {
    std::sort(runs.begin(), runs.end());
    PositionRuns joined;
    for (const auto& [start, end] : runs) {
        if (end <= start)
            continue;
        // Touching runs are joined like overlapping ones: (1, 3) and (3, 4) become (1, 4).
        if (!joined.empty() && start <= joined.back().second)
            joined.back().second = std::max(joined.back().second, end);
        else
            joined.emplace_back(start, end);
    }
    return joined;
}

PositionRuns runsWithout(const PositionRuns& runs, const PositionRuns& cuts) {
    PositionRuns left;
    for (auto [start, end] : runs) {
        for (const auto& [cutStart, cutEnd] : cuts) {
            if (cutEnd <= start || cutStart >= end)
                continue;
            // The piece before a cut is kept, then start moves past the cut: (0, 10) less (2, 4)
            // and (6, 12) leaves (0, 2) and (4, 6).
            if (cutStart > start)
                left.emplace_back(start, cutStart);
            start = std::max(start, cutEnd);
            if (start >= end)
                break;
        }
        if (start < end)
            left.emplace_back(start, end);
    }
    return left;
}

} // namespace talvor
