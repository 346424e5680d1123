/*
 * Computes whole-number bar positions: a percentage scaled into a range, and the steps of a
 * project's release.
 */
#include "ui/ProgressPositions.h"

#include <algorithm>

namespace talvor {

int progressPosition(int low, int high, int percent) {
    percent = std::clamp(percent, 0, 100);
    // Widened before the arithmetic, since the span times 100 can overflow an int.
    long long span = static_cast<long long>(high) - low;
    return static_cast<int>(low + span * percent / 100);
}

std::vector<int> releaseProgressSteps() {
    std::vector<int> steps;
    int last = 0;
    auto add = [&](int position) {
        if (position != last)
            steps.push_back(position);
        last = position;
    };
    for (int n = 1; n <= 11; ++n)
        add(n * 100 / 11);
    // n = 11 already gave 100, so add drops this repeat.
    add(100);
    return steps;
}

} // namespace talvor
