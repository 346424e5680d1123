#pragma once

#include "core/UserReporter.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace talvor {

namespace testsupport {

// Installs itself as the user reporter for its lifetime and keeps what was reported.
class RecordingReporter : public talvor::UserReporter {
public:
    RecordingReporter() { talvor::setUserReporter(this); }
    ~RecordingReporter() override { talvor::setUserReporter(nullptr); }

    void report(talvor::ReportKind kind, const std::string& text) override {
        std::lock_guard lock(mutex_);
        reports_.emplace_back(kind, text);
    }
    std::vector<std::pair<talvor::ReportKind, std::string>> reports() const {
        std::lock_guard lock(mutex_);
        return reports_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<talvor::ReportKind, std::string>> reports_;
};

} // namespace testsupport

} // namespace talvor
