#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// One running program per user. The first start holds an exclusive lock on a file in the runtime
// folder (the kernel drops it with its holder, so a killed program leaves nothing that blocks the
// next start) and listens on a UNIX socket beside it; a later start hands its paths over that socket
// and ends. Runs before the toolkit: no display is needed to hand over.
namespace talvor::platform {

// What a later start asks of the first: bring the window up, then open the paths in order.
struct HandOver {
    std::vector<std::string> paths;
    // How many more paths the later start was given than one hand-over takes.
    std::size_t dropped = 0;
};

class SingleInstance {
public:
    // At most this many paths travel in one message; a message beyond kMaxMessageBytes is refused.
    static constexpr std::size_t kMaxPaths = 100;
    static constexpr std::size_t kMaxMessageBytes = 1 << 20;

    // `folder`: where the lock and the socket live (made private, 0700, when missing).
    explicit SingleInstance(std::filesystem::path folder);
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    // Stops listening; the first instance removes its socket and lock file.
    ~SingleInstance();

    // Takes the lock: true when this is the first instance. False as well when the folder cannot be
    // used; error() then says why (and isFirst() stays false).
    bool tryBecomeFirst();
    bool isFirst() const { return lockFd_ >= 0; }

    // A later instance: sends the paths (the first kMaxPaths of them) and waits for the first to
    // confirm. False when no first instance answered within the time given.
    // `dropped`: paths the start was given beyond those, which the first is told of by their count.
    bool handOver(const std::vector<std::string>& paths, int timeoutMs = 3000, std::size_t dropped = 0);

    // The first instance: accepts hand-overs on a thread of its own and calls `receiver` there for
    // each well-formed message from a peer of the same user. False when the socket cannot be made.
    bool listen(std::function<void(HandOver)> receiver);
    // Ends the listener thread (waits for it).
    void stopListening();
    // The first instance is ending: later hand-overs get no answer, so that their start waits for
    // it to go and then opens its paths itself. Any thread; returns at once.
    void refuseHandOvers() { refusing_ = true; }

    std::filesystem::path lockPath() const { return folder_ / "instance.lock"; }
    std::filesystem::path socketPath() const { return folder_ / "instance.sock"; }
    const std::string& error() const { return error_; }

    // The wire form: a header line, then each path ended by a NUL byte, then, when paths beyond
    // kMaxPaths were left out, "+" and their count ended by a NUL byte. Exposed for tests.
    static std::string encode(const std::vector<std::string>& paths, std::size_t dropped = 0);
    // False for anything malformed: a wrong header, a path without its NUL, an empty or relative
    // path, more than kMaxPaths paths, a count that is not the last entry, more than
    // kMaxMessageBytes bytes.
    static bool decode(const std::string& message, HandOver& out);

private:
    void serve();
    void serveOne(int client);

    std::filesystem::path folder_;
    int lockFd_ = -1;
    int listenFd_ = -1;
    int wakeFd_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> refusing_{false};
    std::function<void(HandOver)> receiver_;
    std::thread listener_;
    std::string error_;
};

} // namespace talvor::platform
