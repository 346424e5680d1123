/*
 * Checks whether something listens on a port of this machine, and can ask it for the status code
 * of one HTTP path. Both calls connect through connectLoopback on a non-blocking socket, so that
 * waiting happens in waitFor, under a time limit. SocketHandle closes the descriptor on return,
 * whichever way the call ends.
 */
#include "platform/LoopbackProbe.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace talvor::platform {

namespace {

// Closes the socket on every way out.
struct SocketHandle {
    int fd;
    ~SocketHandle() {
        if (fd >= 0)
            ::close(fd);
    }
};

// Waits until the socket is ready for the events; false on a timeout or an error.
bool waitFor(int fd, short events, int timeoutMs) {
    pollfd waiting{fd, events, 0};
    int ready;
    do {
        // poll takes a negative timeout as endless, so it becomes 0, a look without waiting. A
        // call interrupted by a signal starts again with the full timeout.
        ready = ::poll(&waiting, 1, timeoutMs < 0 ? 0 : timeoutMs);
    } while (ready < 0 && errno == EINTR);
    // A hang-up counts as ready, so the caller's next socket call finds out what happened.
    return ready > 0 && (waiting.revents & (events | POLLHUP)) != 0;
}

// Connects `socket` to the loopback address at the port; false when that fails. `socket` owns the
// descriptor either way.
bool connectLoopback(SocketHandle& socket, int port, int timeoutMs) {
    if (port <= 0 || port > 65535)
        return false;
    socket.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket.fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::connect(socket.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return true;
    if (errno != EINPROGRESS)
        return false;
    // A connect in progress ends as the socket becomes writable; its error says how.
    if (!waitFor(socket.fd, POLLOUT, timeoutMs))
        return false;
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(socket.fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return false;
    return error == 0;
}

} // namespace

// Sends nothing: a completed connection is the answer, and it is closed on return.
bool loopbackAccepts(int port, int timeoutMs) {
    SocketHandle socket{-1};
    return connectLoopback(socket, port, timeoutMs);
}

int loopbackHttpStatus(int port, const std::string& path, int connectTimeoutMs, int answerTimeoutMs) {
    // A blank or line break in the path would end the request target early or add header lines.
    if (path.empty() || path.front() != '/' || path.find_first_of("\r\n ") != std::string::npos)
        return -1;
    SocketHandle socket{-1};
    if (!connectLoopback(socket, port, connectTimeoutMs))
        return -1;
    const int answerMs = answerTimeoutMs < 0 ? connectTimeoutMs : answerTimeoutMs;
    // One deadline covers sending and receiving: of 500 ms, a send that waited 200 leaves 300 for
    // the answer. A negative answer timeout takes the connect timeout instead.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(answerMs, 0));
    const auto left = [&] {
        const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        return static_cast<int>(std::max<std::chrono::milliseconds::rep>(rest.count(), 0));
    };
    const std::string request = "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1:" + std::to_string(port) +
                                "\r\nConnection: close\r\n\r\n";
    for (std::size_t sent = 0; sent < request.size();) {
        // MSG_NOSIGNAL turns a connection closed by the peer into an error return; otherwise
        // SIGPIPE could end the program.
        const ssize_t n = ::send(socket.fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!waitFor(socket.fd, POLLOUT, left()))
                return -1;
            continue;
        }
        if (n <= 0)
            return -1;
        sent += static_cast<std::size_t>(n);
    }
    // Only the status line is wanted: "HTTP/1.1 302 Found".
    std::string answer;
    // Stops at the first line end, or from 1024 bytes on, so a peer that sends no line break
    // cannot grow the buffer without limit.
    while (answer.find('\n') == std::string::npos && answer.size() < 1024) {
        char buffer[256];
        const ssize_t n = ::recv(socket.fd, buffer, sizeof buffer, 0);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!waitFor(socket.fd, POLLIN, left()))
                return -1;
            continue;
        }
        // On a close or an error, what has arrived so far is still judged below.
        if (n <= 0)
            break;
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    // Twelve characters are the shortest useful answer: "HTTP/1.1 302".
    if (!answer.starts_with("HTTP/") || answer.size() < 12)
        return -1;
    const std::size_t blank = answer.find(' ');
    // The three digits after the blank must be there: with the blank at 8, the answer needs 8 + 4
    // = 12 characters.
    if (blank == std::string::npos || blank + 4 > answer.size())
        return -1;
    int status = 0;
    for (std::size_t i = blank + 1; i < blank + 4; ++i) {
        if (answer[i] < '0' || answer[i] > '9')
            return -1;
        // "302" builds up as 3, 30, 302.
        status = status * 10 + (answer[i] - '0');
    }
    return status;
}

} // namespace talvor::platform
