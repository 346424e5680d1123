/*
 * Decides, from the time between steps, when a long run opens its progress window and when the bar
 * moves; the window closes with the object.
 */
#include "editors/LongRunProgress.h"

#include "platform/Clock.h"

#include <algorithm>

namespace talvor {

LongRunProgress::LongRunProgress(Display* display, Clock clock)
    : display_(display), clock_(clock ? std::move(clock) : Clock(platform::monotonicMilliseconds)) {
    // The start time at first; once the window is open, the time of its last change.
    lastMs_ = clock_();
}

LongRunProgress::~LongRunProgress() {
    if (shown_)
        display_->close();
}

void LongRunProgress::step(std::int64_t done, std::int64_t total) {
    if (display_ == nullptr)
        return;
    const std::uint64_t now = clock_();
    if (!shown_) {
        // The step that opens the window sets no percentage; the bar first moves more than 500 ms
        // later.
        if (now - lastMs_ <= kShowAfterMs)
            return;
        display_->open();
        shown_ = true;
        lastMs_ = now;
        return;
    }
    if (now - lastMs_ <= kUpdateEveryMs)
        return;
    // In floating point: positions times 100 may not fit an int.
    const double percent = total > 0 ? static_cast<double>(done) * 100.0 / static_cast<double>(total) : 100.0;
    display_->setPercent(static_cast<int>(std::clamp(percent, 0.0, 100.0)));
    lastMs_ = now;
}

} // namespace talvor
