#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The program's command line: options begin with "--"; every other argument is a path, kept whole
// (a leading '/' or '-' stays) and made absolute against the folder the program started in, so it
// still names the same file once handed to a running instance.
namespace talvor {

struct StartupArguments {
    // At most this many paths are opened; the rest are counted in `dropped` and logged.
    static constexpr std::size_t kMaxPaths = 100;

    bool help = false;    // --help: print the usage and the options and end
    bool version = false; // --version: print the version and end
    bool bench = false;   // --bench: end once the window is shown and the sample is open
    std::vector<std::string> paths;
    std::size_t dropped = 0;
    // Options we do not know, as given ("--frobnicate").
    std::vector<std::string> unknownOptions;

    // `args` without the program name; `workingFolder` absolute. After "--" every argument is a path.
    static StartupArguments parse(const std::vector<std::string>& args, const std::string& workingFolder);
};

} // namespace talvor
