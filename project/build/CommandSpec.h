#pragma once

#include <map>
#include <string>
#include <vector>

namespace talvor {

// One program the project model asks to run: an argument vector (never a shell command line), the
// variables it sets or replaces in the child's environment, and the folder it starts in. `display` is
// what the output panes print for the user; it is never executed.
struct CommandSpec {
    std::vector<std::string> argv;
    std::map<std::string, std::string> envOverlay;
    std::string workingFolder;
    std::string display;

    // The arguments as a command line the program reads back (joinCommandLine): what a profile's
    // own command may take over as shown.
    std::string quotedForDisplay() const;
};

} // namespace talvor
