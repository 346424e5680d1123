/*
 * Sorts the command line into option flags, unknown options and absolute paths in one pass,
 * reading no file.
 */
#include "shell/StartupArguments.h"

#include <filesystem>

namespace talvor {

StartupArguments StartupArguments::parse(const std::vector<std::string>& args,
                                         const std::string& workingFolder) {
    StartupArguments result;
    bool optionsEnded = false;
    for (const std::string& arg : args) {
        // A single dash does not match, so "-x" is taken as a path.
        if (!optionsEnded && arg.rfind("--", 0) == 0) {
            if (arg == "--") {
                optionsEnded = true;
            } else if (arg == "--version") {
                result.version = true;
            } else if (arg == "--help") {
                result.help = true;
            } else if (arg == "--bench") {
                result.bench = true;
            } else {
                result.unknownOptions.push_back(arg);
            }
            continue;
        }
        if (arg.empty()) {
            continue;
        }
        // Options after the limit are still read, since they are handled above.
        if (result.paths.size() == kMaxPaths) {
            ++result.dropped;
            continue;
        }
        std::filesystem::path path(arg);
        if (path.is_relative()) {
            path = std::filesystem::path(workingFolder) / path;
        }
        // Normalising works on the text alone, so the file need not exist: "../b.txt" started from
        // "/home/u" gives "/home/b.txt".
        result.paths.push_back(path.lexically_normal().string());
    }
    return result;
}

} // namespace talvor
