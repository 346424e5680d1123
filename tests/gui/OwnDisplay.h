#pragma once

#include <sys/types.h>

#include <string>

namespace talvor {

// A virtual X display of the test process's own (Xvfb): ctest runs GUI tests side by side, and on a
// shared display another test's window could lie over the pixels a test reads back or take its focus.
// The server ends with this object, and with the process should that die first.
class OwnDisplay {
public:
    OwnDisplay() = default;
    OwnDisplay(const OwnDisplay&) = delete;
    OwnDisplay& operator=(const OwnDisplay&) = delete;
    ~OwnDisplay();

    // Starts Xvfb with one screen of `screen` ("WIDTHxHEIGHTxDEPTH"); on failure `error` says why.
    bool start(const std::string& screen, std::string& error);
    // The display's name, ":N", once started.
    const std::string& name() const { return name_; }

private:
    pid_t server_ = -1;
    std::string name_;
};

} // namespace talvor
