#pragma once

#include <vector>

// Positions of the progress dialogs' bars.
namespace talvor {

// low + (high - low) * percent / 100, truncated; percent clamped to 0..100, so the bar never
// leaves its range.
int progressPosition(int low, int high, int percent);

// The release of a project: the positions of its steps (n * 100 / 11 for n = 1..11, then 100),
// each one only when it differs from the one before.
std::vector<int> releaseProgressSteps();

} // namespace talvor
