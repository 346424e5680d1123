/*
 * Reads the steady clock, the wall clock and the kernel's thread id; the only state kept is that
 * id, fetched once per thread.
 */
#include "platform/Clock.h"

#include <chrono>
#include <ctime>
#include <sys/syscall.h>
#include <unistd.h>

namespace talvor::platform {

std::uint64_t monotonicMilliseconds() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

LocalTimeOfDay localTimeOfDay() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    // tv_nsec stays below 1,000,000,000, so the quotient is 0 to 999.
    return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(now.tv_nsec / 1000000)};
}

std::uint64_t currentThreadId() {
    static thread_local const std::uint64_t id = static_cast<std::uint64_t>(::syscall(SYS_gettid));
    return id;
}

} // namespace talvor::platform
