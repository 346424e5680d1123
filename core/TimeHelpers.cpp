#include "core/TimeHelpers.h"

#include "platform/Clock.h"

namespace talvor {

namespace {
// Taken while the program's static objects are made, before main.
const std::uint64_t processStartMs = platform::monotonicMilliseconds();
} // namespace

std::time_t getLocalDateTime() {
    return std::time(nullptr);
}

std::uint64_t getProcessUptimeMs() {
    return platform::monotonicMilliseconds() - processStartMs;
}

} // namespace talvor
