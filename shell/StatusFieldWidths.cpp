#include "shell/StatusFieldWidths.h"

#include <algorithm>

namespace talvor {

namespace {

// Shares `amount` out in proportion to `weights` (their sum is `weightSum` > 0): rounding up on the
// running sum, so the shares add up to `amount` exactly and none exceeds its weight when amount is
// at most weightSum.
std::vector<int> shares(const std::vector<int>& weights, long long weightSum, long long amount) {
    std::vector<int> result;
    result.reserve(weights.size());
    long long running = 0;
    long long given = 0;
    for (const int weight : weights) {
        running += weight;
        const long long target = (running * amount + weightSum - 1) / weightSum;
        result.push_back(static_cast<int>(target - given));
        given = target;
    }
    return result;
}

} // namespace

std::vector<int> StatusFieldWidths::fit(const std::vector<Field>& fields, int barWidth, int messageMinimum) {
    long long wantedSum = 0;
    long long leastSum = 0;
    std::vector<int> widths;
    std::vector<int> slack;
    std::vector<int> least;
    for (const Field& field : fields) {
        const int lower = std::clamp(field.least, 0, std::max(field.wanted, 0));
        widths.push_back(std::max(field.wanted, 0));
        least.push_back(lower);
        slack.push_back(widths.back() - lower);
        wantedSum += widths.back();
        leastSum += lower;
    }
    const long long room = std::max(barWidth - std::max(messageMinimum, 0), 0);
    if (wantedSum <= room)
        return widths;
    if (leastSum <= room) {
        const std::vector<int> given = shares(slack, wantedSum - leastSum, wantedSum - room);
        for (std::size_t i = 0; i < widths.size(); ++i)
            widths[i] -= given[i];
        return widths;
    }
    if (leastSum == 0)
        return least;
    return shares(least, leastSum, room);
}

} // namespace talvor
