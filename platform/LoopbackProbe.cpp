#include "platform/LoopbackProbe.h"

#include <arpa/inet.h>
#include <cerrno>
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

} // namespace

bool loopbackAccepts(int port, int timeoutMs) {
    if (port <= 0 || port > 65535)
        return false;
    SocketHandle socket{::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)};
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
    pollfd waiting{socket.fd, POLLOUT, 0};
    int ready;
    do {
        ready = ::poll(&waiting, 1, timeoutMs < 0 ? 0 : timeoutMs);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0)
        return false;
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(socket.fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return false;
    return error == 0;
}

} // namespace talvor::platform
