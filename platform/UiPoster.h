#pragma once

#include <functional>

// How a worker hands work to the UI thread: the shell posts to its event loop, headless programs
// and tests queue the calls and run them where they choose. A worker never touches the UI itself.
namespace talvor::platform {

class UiPoster {
public:
    virtual ~UiPoster() = default;
    // Any thread: runs `call` later on the UI thread, calls from one thread in the order posted.
    virtual void post(std::function<void()> call) = 0;
};

} // namespace talvor::platform
