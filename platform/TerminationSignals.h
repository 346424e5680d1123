#pragma once

#include <functional>
#include <thread>

// SIGTERM and SIGHUP, with which a desktop session asks its programs to end, and SIGINT (Ctrl+C in the
// terminal that started the program), turned into a call on a thread of its own: the signal handler only
// writes the signal's number into a pipe, and the thread reads it and calls the handler, which may post to
// the UI thread. One object at a time; the default actions come back when it goes.
namespace talvor::platform {

class TerminationSignals {
public:
    using Handler = std::function<void(int signal)>;

    explicit TerminationSignals(Handler handler);
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // False when the pipe or the handlers could not be set up (the signals then keep their defaults).
    bool installed() const { return installed_; }

private:
    void watch();

    Handler handler_;
    int pipe_[2] = {-1, -1};
    bool installed_ = false;
    std::thread watcher_;
};

} // namespace talvor::platform
