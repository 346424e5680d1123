#pragma once

#include "core/UserReporter.h"

#include <functional>
#include <string>

// Reports from any thread, taken to the UI thread: a note (ReportKind::Notice) goes to `notice` (the
// Build pane), anything else is shown as a message box once the UI thread is idle.
namespace talvor {

class PostingUserReporter : public UserReporter {
public:
    void report(ReportKind kind, const std::string& text) override;
    // Where notes go, on the UI thread; unset, they are shown as boxes too.
    void setNoticeSink(std::function<void(const std::string&)> sink) { notice_ = std::move(sink); }

private:
    std::function<void(const std::string&)> notice_;
};

} // namespace talvor
