// Probing a server of this machine: a listener of the test's own on a free loopback port answers
// one request with the status line it is given, or not at all.

#include "platform/LoopbackProbe.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace talvor::platform {
namespace {

// Listens on a free port; each accepted connection reads the request and, unless `silent`, gets
// `answer`. The request last read is kept.
class OneShotServer {
public:
    // Port 0 lets the system pick a free port, which getsockname then reads back. The socket
    // already listens before the thread starts, so a probe made right after construction waits in
    // the queue instead of being refused.
    explicit OneShotServer(std::string answer, bool silent = false)
        : answer_(std::move(answer)), silent_(silent) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(fd_, 4), 0);
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~OneShotServer() {
        // The order matters: the flag ends the loops, shutdown wakes a blocked accept4 with an
        // error, and only after the join is the descriptor closed, so the thread never uses a
        // number that has been given to something else.
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        thread_.join();
        ::close(fd_);
    }
    int port() const { return port_; }
    std::string request() const {
        // The serving thread writes the request, so the copy is made under the same lock.
        std::lock_guard lock(mutex_);
        return request_;
    }

private:
    void serve() {
        while (!stop_) {
            const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                return;
            char buffer[1024];
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            // A prober that only connects and closes sends nothing, and the request kept from
            // before stays as it is.
            if (n > 0) {
                std::lock_guard lock(mutex_);
                request_.assign(buffer, static_cast<std::size_t>(n));
            }
            // The silent wait lasts at most 30 times 20 ms, about 600 ms, which outlasts the 200
            // ms limit of the test that uses it. When answering, MSG_NOSIGNAL keeps a prober that
            // has already gone from ending the test program with SIGPIPE.
            if (silent_) {
                // Holds the connection without a word until the prober gives up.
                for (int i = 0; i < 30 && !stop_; ++i)
                    ::usleep(20000);
            } else {
                ::send(client, answer_.data(), answer_.size(), MSG_NOSIGNAL);
            }
            ::close(client);
        }
    }

    std::string answer_;
    bool silent_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::string request_;
    std::thread thread_;
};

TEST(LoopbackProbeTest, TheStatusLineOfOneRequestIsRead) {
    struct Case {
        const char* answer;
        int status;
    };
    const Case cases[] = {
        {"HTTP/1.1 302 Found\r\nLocation: /shop/\r\n\r\n", 302},
        {"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", 404},
        {"HTTP/1.0 200 OK\r\n\r\nhello", 200},
        {"SSH-2.0-OpenSSH_9.2\r\n", -1},
        {"", -1},
    };
    for (const Case& c : cases) {
        OneShotServer server(c.answer);
        EXPECT_TRUE(loopbackAccepts(server.port(), 1000)) << c.answer;
        EXPECT_EQ(loopbackHttpStatus(server.port(), "/shop", 2000), c.status) << c.answer;
        // The request is stored before the answer is sent or the connection closed, so it can be
        // read once the probe has returned.
        EXPECT_EQ(server.request().substr(0, 15), "GET /shop HTTP/") << c.answer;
    }
}

TEST(LoopbackProbeTest, NoAnswerRefusalsAndBadPathsGiveNoStatus) {
    {
        OneShotServer silent("", true);
        EXPECT_EQ(loopbackHttpStatus(silent.port(), "/shop", 200), -1);
    }
    int closedPort = 0;
    {
        OneShotServer gone("HTTP/1.1 200 OK\r\n\r\n");
        // Only the number outlives this block; the listener is closed at its end, which leaves a
        // port that refuses connections.
        closedPort = gone.port();
    }
    EXPECT_FALSE(loopbackAccepts(closedPort, 500));
    EXPECT_EQ(loopbackHttpStatus(closedPort, "/shop", 500), -1);
    OneShotServer server("HTTP/1.1 200 OK\r\n\r\n");
    // This server would answer 200 to whatever it received, so -1 here comes from the path being
    // turned down. The last path would otherwise add a header line of its own to the request.
    for (const char* path : {"", "shop", "/a b", "/a\r\nHost: x"})
        EXPECT_EQ(loopbackHttpStatus(server.port(), path, 500), -1) << path;
    for (const int port : {0, -1, 65536})
        EXPECT_EQ(loopbackHttpStatus(port, "/", 100), -1) << port;
}

} // namespace
} // namespace talvor::platform
