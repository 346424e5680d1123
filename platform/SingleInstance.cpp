/*
 * Lets one process per folder hold a file lock and receive file paths from later starts over a
 * Unix socket. The process that wins tryBecomeFirst calls listen, which starts a thread running
 * serve; one that loses calls handOver, which sends its paths and waits for "ok\n". encode and
 * decode define the message both sides share. Since the thread sleeps in poll without a time-out,
 * stopListening wakes it through an eventfd and joins it before closing the descriptors.
 */
#include "platform/SingleInstance.h"

#include "platform/SystemError.h"
#include "platform/UserFolders.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace talvor::platform {

namespace {

constexpr char kHeader[] = "talvor-open 1\n";
// A peer that connects and says nothing does not hold the listener longer than this.
constexpr int kPeerReadTimeoutMs = 2000;

// Reads errno, so call it before anything else can change that.
std::string errnoText(const std::string& what) {
    return what + ": " + getSystemErrorText(errno);
}

bool fillAddress(const std::filesystem::path& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const std::string text = path.string();
    // The terminating null must fit too: with Linux's 108-byte sun_path, 107 characters pass and
    // 108 are refused.
    if (text.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return true;
}

// The kernel supplies the peer's user id, so nothing the peer sends affects the answer. A failed
// query counts as another user.
bool peerIsSameUser(int fd) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) {
        return false;
    }
    return credentials.uid == getuid();
}

bool waitFor(int fd, short events, int timeoutMs) {
    pollfd one{fd, events, 0};
    int result;
    do {
        result = poll(&one, 1, timeoutMs);
    } while (result < 0 && errno == EINTR);
    // poll also returns for an error or hang-up alone, which counts as not ready.
    return result > 0 && (one.revents & events) != 0;
}

// Reads until the peer shuts its side, the limit is passed or the time is up; false on the last two.
bool readAll(int fd, std::string& out, std::size_t limit, int timeoutMs) {
    // One deadline covers all the reads, so a peer sending a byte at a time cannot stretch the
    // wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    char buffer[4096];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                .count();
        if (left <= 0 || !waitFor(fd, POLLIN, static_cast<int>(left))) {
            return false;
        }
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got == 0) {
            return true;
        }
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN) {
                continue;
            }
            return false;
        }
        out.append(buffer, static_cast<std::size_t>(got));
        // Checked after appending, so out can pass the limit by up to one buffer before the read
        // is given up.
        if (out.size() > limit) {
            return false;
        }
    }
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // Without MSG_NOSIGNAL, a peer that has closed its side would raise SIGPIPE, which by
        // default ends the process; this way send fails with EPIPE.
        const ssize_t put = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return true;
}

} // namespace

SingleInstance::SingleInstance(std::filesystem::path folder) : folder_(std::move(folder)) {}

SingleInstance::~SingleInstance() {
    // The thread uses the socket and receiver_, so it must end before either goes.
    stopListening();
    if (lockFd_ >= 0) {
        // Removed while still locked, so no later start takes over a socket path being deleted.
        ::unlink(socketPath().c_str());
        ::unlink(lockPath().c_str());
        ::close(lockFd_);
    }
}

// When another process holds the lock, the result is false and error_ stays as it was; the other
// failures set it.
bool SingleInstance::tryBecomeFirst() {
    if (lockFd_ >= 0) {
        return true;
    }
    if (!UserFolders::createPrivate(folder_)) {
        error_ = "cannot use the folder " + folder_.string();
        return false;
    }
    // A holder that removes the file at exit may do so between our open and our lock: then the lock
    // we got is on a file nobody else sees, so check that the path still names our file.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // O_CLOEXEC matters for the lock too: a flock lasts while any copy of the descriptor is
        // open, so a program started from here could otherwise keep it.
        const int fd = ::open(lockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            error_ = errnoText("cannot open " + lockPath().string());
            return false;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const bool held = errno == EWOULDBLOCK;
            if (!held) {
                error_ = errnoText("cannot lock " + lockPath().string());
            }
            ::close(fd);
            return false;
        }
        struct stat opened {};
        struct stat named {};
        // Inode numbers are unique only within one device, so both are compared. If the path is
        // gone, stat fails and the next attempt creates a new file.
        if (::fstat(fd, &opened) == 0 && ::stat(lockPath().c_str(), &named) == 0 &&
            opened.st_ino == named.st_ino && opened.st_dev == named.st_dev) {
            // The descriptor stays open from here on, because closing it would release the lock.
            lockFd_ = fd;
            return true;
        }
        ::close(fd);
    }
    error_ = "the lock file keeps changing: " + lockPath().string();
    return false;
}

// The paths "/a" and "/b" with dropped 3 become the header, then "/a", "/b" and "+3", each ended
// by a null byte.
std::string SingleInstance::encode(const std::vector<std::string>& paths, std::size_t dropped) {
    std::string message = kHeader;
    const std::size_t count = std::min(paths.size(), kMaxPaths);
    for (std::size_t i = 0; i < count; ++i) {
        message += paths[i];
        message += '\0';
    }
    // Paths cut here join those the caller already dropped: kMaxPaths + 2 paths with dropped 3 end
    // in "+5".
    dropped += paths.size() - count;
    if (dropped > 0) {
        message += '+' + std::to_string(dropped);
        message += '\0';
    }
    return message;
}

bool SingleInstance::decode(const std::string& message, HandOver& out) {
    out.paths.clear();
    const std::string_view header = kHeader;
    if (message.size() > kMaxMessageBytes || message.compare(0, header.size(), header) != 0) {
        return false;
    }
    out.dropped = 0;
    std::size_t at = header.size();
    while (at < message.size()) {
        const std::size_t end = message.find('\0', at);
        // A count is accepted only as the last entry; a '+' entry anywhere else fails the '/' test
        // below.
        const bool count = end != std::string::npos && message[at] == '+' && end + 1 == message.size();
        if (count) {
            const std::string digits = message.substr(at + 1, end - at - 1);
            const auto [rest, error] =
                std::from_chars(digits.data(), digits.data() + digits.size(), out.dropped);
            // The digits must be used up to the end without overflow, so "+12x" and a lone "+" are
            // refused.
            if (digits.empty() || error != std::errc() || rest != digits.data() + digits.size()) {
                out.paths.clear();
                out.dropped = 0;
                return false;
            }
            return true;
        }
        // An entry without its closing null means a cut-off message. Such a message is refused
        // whole, as is one with an empty entry, a path not starting with '/', or too many paths.
        if (end == std::string::npos || end == at || message[at] != '/' || out.paths.size() == kMaxPaths) {
            out.paths.clear();
            return false;
        }
        out.paths.push_back(message.substr(at, end - at));
        at = end + 1;
    }
    // A message of just the header is valid and carries no paths.
    return true;
}

bool SingleInstance::handOver(const std::vector<std::string>& paths, int timeoutMs, std::size_t dropped) {
    sockaddr_un address{};
    if (!fillAddress(socketPath(), address)) {
        error_ = "socket path too long: " + socketPath().string();
        return false;
    }
    const std::string message = encode(paths, dropped);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The first instance may hold the lock and not listen yet: try again until the time is up.
    for (;;) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            error_ = errnoText("socket");
            return false;
        }
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            bool confirmed = false;
            // Checked before sending, so the paths do not reach another user's process.
            if (!peerIsSameUser(fd)) {
                error_ = "the program listening on " + socketPath().string() + " runs as another user";
            } else if (writeAll(fd, message) && ::shutdown(fd, SHUT_WR) == 0) {
                std::string answer;
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                      deadline - std::chrono::steady_clock::now())
                                      .count();
                // The answer gets at least 500 ms even if connecting used up the time. The result
                // is ignored because the listener closes the connection only after its receiver
                // returns: time may run out with "ok\n" already read.
                readAll(fd, answer, 16, static_cast<int>(std::max<long long>(left, 500)));
                confirmed = answer == "ok\n";
                if (!confirmed) {
                    error_ = "the running program did not confirm the hand-over";
                }
            } else {
                error_ = errnoText("cannot send to " + socketPath().string());
            }
            ::close(fd);
            // Once connected there is no second try, since the paths may have arrived even without
            // a confirmation.
            return confirmed;
        }
        error_ = errnoText("cannot connect to " + socketPath().string());
        ::close(fd);
        // Tested after the attempt, so a zero time-out still tries once.
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

bool SingleInstance::listen(std::function<void(HandOver)> receiver) {
    if (lockFd_ < 0 || listener_.joinable()) {
        error_ = "listen needs the lock and no listener";
        return false;
    }
    sockaddr_un address{};
    if (!fillAddress(socketPath(), address)) {
        error_ = "socket path too long: " + socketPath().string();
        return false;
    }
    // Holding the lock, any socket file left is a dead holder's.
    ::unlink(socketPath().c_str());
    listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) {
        error_ = errnoText("socket");
        return false;
    }
    // Leaves the socket file with mode 0600 (0777 without 0177). The umask belongs to the whole
    // process, so it is put back right after bind.
    const mode_t oldMask = ::umask(0177);
    const bool bound = ::bind(listenFd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::umask(oldMask);
    if (!bound || ::listen(listenFd_, 8) != 0) {
        error_ = errnoText("cannot listen on " + socketPath().string());
        ::close(listenFd_);
        listenFd_ = -1;
        return false;
    }
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0) {
        error_ = errnoText("eventfd");
        ::close(listenFd_);
        listenFd_ = -1;
        return false;
    }
    // Both are set before the thread starts, because serve and serveOne read them.
    receiver_ = std::move(receiver);
    stopping_ = false;
    listener_ = std::thread([this] { serve(); });
    return true;
}

// Must not be called from the receiver: that runs on the listener thread, which cannot join
// itself.
void SingleInstance::stopListening() {
    if (listener_.joinable()) {
        stopping_ = true;
        const std::uint64_t one = 1;
        // The eventfd stays readable once written, so the wake is not lost if the thread has yet
        // to reach poll.
        [[maybe_unused]] const ssize_t written = ::write(wakeFd_, &one, sizeof one);
        listener_.join();
    }
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        listenFd_ = -1;
    }
    if (wakeFd_ >= 0) {
        ::close(wakeFd_);
        wakeFd_ = -1;
    }
}

void SingleInstance::serve() {
    while (!stopping_) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if (stopping_ || (fds[1].revents & POLLIN) != 0) {
            return;
        }
        if ((fds[0].revents & POLLIN) == 0) {
            continue;
        }
        const int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            continue;
        }
        try {
            // Clients are served one at a time; while a receiver runs, further connections wait in
            // the socket's queue.
            serveOne(client);
        } catch (...) {
            // A receiver's failure ends this hand-over, not the listener.
        }
        ::close(client);
    }
}

void SingleInstance::serveOne(int client) {
    if (!peerIsSameUser(client)) {
        return;
    }
    std::string message;
    HandOver handOver;
    // A refused or malformed message gets no answer, so the sender's handOver reports it as
    // unconfirmed.
    if (refusing_ || !readAll(client, message, kMaxMessageBytes, kPeerReadTimeoutMs) ||
        !decode(message, handOver)) {
        return;
    }
    // Sent before the receiver runs: "ok" says the message arrived and was decoded, not that the
    // receiver succeeded.
    writeAll(client, "ok\n");
    if (receiver_) {
        receiver_(std::move(handOver));
    }
}

} // namespace talvor::platform
