#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace talvor {

// What every benchmark measures with: best-of wall-clock times and whole-file reads.
namespace bench {

// The best of `runs` wall-clock times of the work, in seconds.
double bestSeconds(const std::function<void()>& work, int runs = 3);
// The file's bytes; empty when it cannot be read.
std::string readFile(const std::filesystem::path& path);

} // namespace bench

} // namespace talvor
