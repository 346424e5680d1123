#pragma once

#include <utility>
#include <vector>

namespace talvor {

// Half-open runs [start, end) of text positions, as an indicator of the editing control holds them.
using PositionRuns = std::vector<std::pair<int, int>>;

// The runs sorted, overlapping or touching ones joined, empty (or reversed) ones dropped.
PositionRuns mergedRuns(PositionRuns runs);

// The parts of `runs` that no run of `cuts` covers. Both must be merged (as mergedRuns gives them);
// so is the answer.
PositionRuns runsWithout(const PositionRuns& runs, const PositionRuns& cuts);

} // namespace talvor
