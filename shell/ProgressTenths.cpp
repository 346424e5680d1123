/*
 * Turns a running count into steps for a progress bar, answering with a step only when the whole
 * tenth differs from the one last shown.
 */
#include "shell/ProgressTenths.h"

#include <algorithm>

namespace talvor {

std::optional<ProgressTenths::Step> ProgressTenths::update(long long done, long long total, int messageId) {
    if (total < 1)
        return std::nullopt;
    // Whole tenths, rounded down: 37 of 120 gives 370 / 120 = 3, and a count past the total stays
    // at 10.
    const long long tenth = std::clamp(done * 10 / total, 0LL, 10LL);
    if (tenth == shownTenth_)
        return std::nullopt;
    shownTenth_ = static_cast<int>(tenth);
    Step step;
    step.createBar = !barShown_;
    barShown_ = true;
    step.position = shownTenth_;
    step.messageId = messageId;
    if (shownTenth_ == 10 && done >= total) {
        shownTenth_ = 0;
        barShown_ = false;
        step.removeBar = true;
        // -1 (the browser's progress) has no message before or after.
        step.messageId = messageId < 0 ? messageId : messageId + 1;
    }
    return step;
}

} // namespace talvor
