#pragma once

#include <functional>

// The X display going away (the server ended, the session's connection cut) ends the program inside
// the X library's I/O error call, which must not return. Before it ends, `keep` runs on the UI
// thread: it may keep text and files, but must not draw or ask (there is no display left). Then the
// programs it started are ended, as at every other end.
namespace talvor {

class DisplayLossHandler {
public:
    // Installs the handler for the display the toolkit opened; `keep` is called at most once.
    static void install(std::function<void()> keep);
};

} // namespace talvor
