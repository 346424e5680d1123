#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <sys/types.h>

namespace talvor {

namespace testsupport {

// Whether the process has ended. A zombie still answers kill(pid, 0); only its state in procfs tells.
inline bool processGone(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    if (!stat)
        return true;
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    auto close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'Z';
}

} // namespace testsupport

} // namespace talvor
