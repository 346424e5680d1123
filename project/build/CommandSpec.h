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

    // The arguments quoted as a POSIX shell would need them, joined by blanks: for reading only.
    std::string quotedForDisplay() const;
};

// One argument quoted for reading: bare when it holds only characters no shell treats specially,
// else in single quotes with each embedded quote written '\''.
std::string shellQuoteForDisplay(const std::string& argument);

} // namespace talvor
