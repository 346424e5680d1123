#pragma once

#include "core/UserReporter.h"

// Reports from any thread, shown as message boxes on the UI thread once it is idle.
namespace talvor {

class PostingUserReporter : public UserReporter {
public:
    void report(ReportKind kind, const std::string& text) override;
};

} // namespace talvor
