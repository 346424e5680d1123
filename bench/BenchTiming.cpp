/*
 * Times work on the monotonic clock, which a change of the system time does not disturb, reads a
 * thread's CPU time and condenses samples into a median and 95th percentile.
 */
#include "bench/BenchTiming.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <time.h>

namespace talvor {

namespace bench {

double bestSeconds(const std::function<void()>& work, int runs) {
    // Larger than a real time, so the first run replaces it; with runs at 0 or below it is
    // returned as it is.
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        best = std::min(best, elapsed.count());
    }
    return best;
}

double milliseconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

Spread spreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // Twenty values give indexes 10 and 19: the upper of the two middle values, and the largest.
    return {values[values.size() / 2], values[std::min(values.size() - 1, values.size() * 95 / 100)]};
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace bench

} // namespace talvor
