#pragma once

#include "core/Logger.h"

#include <ostream>

// One log statement's line, ended (and its lock released) even when writing the message throws.
namespace talvor {

class LogLine {
public:
    LogLine(const LogCategory& category, int verbosity);
    LogLine(const LogLine&) = delete;
    LogLine& operator=(const LogLine&) = delete;
    ~LogLine();

    std::ostream& stream() { return stream_; }

private:
    std::ostream& stream_;
};

} // namespace talvor

// TLOG_INFO(logcat::ThreadSync, "waited " << ms << " ms"): the message is built only when the statement runs.
#define TALVOR_LOG_STATEMENT(category, verbosity, message)                                                   \
    do {                                                                                                     \
        if (::talvor::logStatementEnabled((category), (verbosity))) {                                        \
            ::talvor::LogLine talvorLogLine_((category), (verbosity));                                       \
            talvorLogLine_.stream() << message;                                                              \
        }                                                                                                    \
    } while (false)

#define TLOG_INFO(category, message) TALVOR_LOG_STATEMENT(category, ::talvor::kVerbosityInformation, message)
#define TLOG_WARNING(category, message) TALVOR_LOG_STATEMENT(category, ::talvor::kVerbosityWarning, message)
#define TLOG_ERROR(category, message) TALVOR_LOG_STATEMENT(category, ::talvor::kVerbosityError, message)
