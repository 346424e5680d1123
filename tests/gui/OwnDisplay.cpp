/*
 * Runs an Xvfb server as a child process and learns its display number over a pipe. start() forks,
 * the child turns into the server holding the pipe's write end, and the parent polls the read end
 * until a whole line or the deadline comes. A positive server_ marks a child still to be ended,
 * which the destructor or a failed start() does through endServer().
 */
#include "OwnDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace talvor {

namespace {

constexpr int kStartTimeoutMs = 20000;

void endServer(pid_t server) {
    kill(server, SIGTERM);
    // Reaps the child so that no zombie stays; a signal may interrupt the wait, which then starts
    // again.
    while (waitpid(server, nullptr, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

OwnDisplay::~OwnDisplay() {
    // With -1, kill() would signal every process it may.
    if (server_ > 0)
        endServer(server_);
}

bool OwnDisplay::start(const std::string& screen, std::string& error) {
    // The server picks a free display number itself and writes it to the pipe (-displayfd): two
    // tests starting at once cannot take the same number, as a search for a free lock file could.
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        error = "no pipe for Xvfb's display number";
        return false;
    }
    const std::string numberFd = std::to_string(pipeEnds[1]);
    const char* argv[] = {"Xvfb",      "-displayfd", numberFd.c_str(), "-screen", "0", screen.c_str(),
                          "-nolisten", "tcp",        "-noreset",       nullptr};
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        error = "Xvfb could not be started (fork failed)";
        return false;
    }
    if (child == 0) {
        // A test killed by its timeout or a sanitizer takes its server along.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before prctl(), no death signal would come, so the changed parent pid
        // is checked.
        if (getppid() != parent)
            _exit(1);
        // Only this end must survive the exec.
        fcntl(pipeEnds[1], F_SETFD, 0);
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            dup2(quiet, 1);
            dup2(quiet, 2);
        }
        execvp(argv[0], const_cast<char* const*>(argv));
        _exit(127);
    }
    // With this copy open, a server that dies early would never show as end of file below.
    close(pipeEnds[1]);
    server_ = child;

    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    // The number may come in pieces; only the newline shows it is whole.
    while (number.empty() || number.back() != '\n') {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd ready{pipeEnds[0], POLLIN, 0};
        const int polled = poll(&ready, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0)
            break;
        char chunk[16];
        const ssize_t got = read(pipeEnds[0], chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        number.append(chunk, static_cast<std::size_t>(got));
    }
    close(pipeEnds[0]);
    if (number.empty() || number.back() != '\n') {
        endServer(server_);
        server_ = -1;
        error = "Xvfb did not start (it comes with Debian's package xvfb)";
        return false;
    }
    // "7\n" becomes ":7".
    number.pop_back();
    name_ = ":" + number;
    return true;
}

} // namespace talvor
