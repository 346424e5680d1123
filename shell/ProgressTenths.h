#pragma once

#include <optional>

// The status bar's progress in tenths: a bar of ten steps made on the first step, moved only when
// the tenth changes, and removed at completion, when the message after the running one shows.
namespace talvor {

class ProgressTenths {
public:
    struct Step {
        bool createBar = false;
        int position = 0; // 0..10
        bool removeBar = false;
        // The status text to show: the running message, or the one after it at completion; none
        // when negative.
        int messageId = 0;
    };

    // Nothing when total is below 1 or the tenth did not change.
    std::optional<Step> update(long long done, long long total, int messageId);
    bool barShown() const { return barShown_; }

private:
    int shownTenth_ = 0;
    bool barShown_ = false;
};

} // namespace talvor
