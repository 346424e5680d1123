/*
 * Ties logBeginLine and logEndLine to one object's lifetime, so the lock is released.
 */
#include "core/LogLine.h"

namespace talvor {

LogLine::LogLine(const LogCategory& category, int verbosity)
    : stream_(logBeginLine(category, logSinkFor(verbosity), logLevelFor(verbosity))) {}

LogLine::~LogLine() {
    logEndLine(stream_);
}

} // namespace talvor
