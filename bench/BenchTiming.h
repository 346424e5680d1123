#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace talvor {

// What every benchmark measures with: best-of wall-clock times and whole-file reads.
namespace bench {

// The best of `runs` wall-clock times of the work, in seconds.
double bestSeconds(const std::function<void()>& work, int runs = 3);
// One wall-clock time of the work, in milliseconds.
double milliseconds(const std::function<void()>& work);
// This thread's CPU time: on a machine shared with other work the wall time of a call also counts
// the time the thread waited for a core.
double threadCpuSeconds();
// The median and the 95th percentile of a set of times (not empty).
struct Spread {
    double median = 0;
    double p95 = 0;
};
Spread spreadOf(std::vector<double> values);
// The file's bytes; empty when it cannot be read.
std::string readFile(const std::filesystem::path& path);

} // namespace bench

} // namespace talvor
