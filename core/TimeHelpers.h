#pragma once

#include <cstdint>
#include <ctime>

namespace talvor {

// The current date and time, in whole seconds (shown in local time by the caller).
std::time_t getLocalDateTime();

// Milliseconds since the program started, on a clock that clock changes and daylight saving do not move.
std::uint64_t getProcessUptimeMs();

} // namespace talvor
