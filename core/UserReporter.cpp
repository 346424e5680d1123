/*
 * Sends a message first to the log, at the level its kind selects, and then to the reporter held
 * in one atomic pointer, so that installing and reporting may happen on different threads.
 */
#include "core/UserReporter.h"

#include "core/LogLine.h"

#include <atomic>

namespace talvor {

namespace {
std::atomic<UserReporter*> installedReporter{nullptr};
}

void setUserReporter(UserReporter* reporter) {
    installedReporter.store(reporter);
}

void reportToUser(ReportKind kind, const std::string& text) {
    switch (kind) {
    case ReportKind::Error:
        TLOG_ERROR(logcat::Unspecified, text);
        break;
    case ReportKind::Warning:
        TLOG_WARNING(logcat::Unspecified, text);
        break;
    case ReportKind::Notice:
        break;
    case ReportKind::Information:
        TLOG_INFO(logcat::Unspecified, text);
        break;
    }
    // Loaded once, so the test and the call use the same reporter even if another is installed
    // meanwhile.
    if (UserReporter* reporter = installedReporter.load())
        reporter->report(kind, text);
}

} // namespace talvor
