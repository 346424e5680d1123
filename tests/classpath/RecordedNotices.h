#pragma once

#include "core/UserReporter.h"

#include <mutex>
#include <string>
#include <vector>

namespace talvor {

// The notes told to the user while it lives (it is the process's reporter until then).
class RecordedNotices : public UserReporter {
public:
    RecordedNotices() { setUserReporter(this); }
    ~RecordedNotices() override { setUserReporter(nullptr); }
    RecordedNotices(const RecordedNotices&) = delete;
    RecordedNotices& operator=(const RecordedNotices&) = delete;

    void report(ReportKind kind, const std::string& text) override {
        const std::lock_guard<std::mutex> guard(mutex_);
        if (kind == ReportKind::Notice)
            texts_.push_back(text);
    }

    std::vector<std::string> texts() {
        const std::lock_guard<std::mutex> guard(mutex_);
        return texts_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> texts_;
};

} // namespace talvor
