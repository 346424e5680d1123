#pragma once

#include <cstdint>

// Time and thread identity as the rest of the program needs them.
namespace talvor::platform {

// Milliseconds from an arbitrary start; never goes back (not affected by clock changes).
std::uint64_t monotonicMilliseconds();

struct LocalTimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// The wall-clock time of day in the local time zone, to the millisecond.
LocalTimeOfDay localTimeOfDay();

// The kernel's id of the calling thread (as ps and gdb show it).
std::uint64_t currentThreadId();

} // namespace talvor::platform
