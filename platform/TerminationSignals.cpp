/*
 * Carries a signal out of handler context through a pipe: the handler writes its number as one
 * byte, and the watcher thread reads it and calls the stored function. The process-wide signalPipe
 * links the two and also marks which object is active.
 */
#include "platform/TerminationSignals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace talvor::platform {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
// The write end the handler uses; -1 while no object is installed.
std::atomic<int> signalPipe{-1};

extern "C" void onTerminationSignal(int signal) {
    // write() may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const int fd = signalPipe.load();
    if (fd >= 0) {
        const unsigned char number = static_cast<unsigned char>(signal);
        [[maybe_unused]] const ssize_t written = ::write(fd, &number, 1);
    }
    errno = saved;
}

} // namespace

TerminationSignals::TerminationSignals(Handler handler) : handler_(std::move(handler)) {
    if (::pipe2(pipe_, O_CLOEXEC) != 0)
        return;
    // The handler never waits on a full pipe.
    ::fcntl(pipe_[1], F_SETFL, ::fcntl(pipe_[1], F_GETFL) | O_NONBLOCK);
    int expected = -1;
    // Only the object that finds -1 here goes on; a second one stays without watcher and handlers,
    // and its destructor just closes its own pipe. Published before sigaction(), so the first
    // signal already finds the pipe.
    if (!signalPipe.compare_exchange_strong(expected, pipe_[1]))
        return;
    watcher_ = std::thread([this] { watch(); });
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    installed_ = true;
    // The call stands left of &&, so one failure does not skip the remaining signals.
    for (const int signal : kSignals)
        installed_ = ::sigaction(signal, &action, nullptr) == 0 && installed_;
}

TerminationSignals::~TerminationSignals() {
    if (watcher_.joinable()) {
        struct sigaction action {};
        action.sa_handler = SIG_DFL;
        sigemptyset(&action.sa_mask);
        for (const int signal : kSignals)
            ::sigaction(signal, &action, nullptr);
        signalPipe.store(-1);
        // A zero byte ends the watcher.
        const unsigned char stop = 0;
        // The write end does not block: a full pipe gives EAGAIN, and the loop retries until the
        // watcher has drained some bytes. Without this byte join() would wait forever.
        while (::write(pipe_[1], &stop, 1) < 0 && (errno == EINTR || errno == EAGAIN))
            ::usleep(1000);
        watcher_.join();
    }
    for (int& fd : pipe_)
        if (fd >= 0)
            ::close(fd);
}

void TerminationSignals::watch() {
    for (;;) {
        unsigned char number = 0;
        const ssize_t got = ::read(pipe_[0], &number, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || number == 0)
            return;
        try {
            if (handler_)
                handler_(number);
        } catch (...) {
            // No exception leaves the thread; the signal is then ignored.
        }
    }
}

} // namespace talvor::platform
