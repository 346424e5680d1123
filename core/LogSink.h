#pragma once

#include <ostream>

// Where a log line goes: a stream, and whether the line starts with the time of day.
namespace talvor {

struct LogSink {
    std::ostream* stream = nullptr; // null while the logger is not running
    bool showTime = true;           // false only for a sink on the standard error stream
};

} // namespace talvor
