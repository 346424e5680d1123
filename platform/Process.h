#pragma once

#include <atomic>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace talvor::platform {

// One child program, started from an argument vector (never through a shell) in a process group of
// its own, so that stop() also ends whatever the child started. Its standard output and standard error
// come back through pipes; every other descriptor of this process stays closed in the child. Unless
// told otherwise, the child ends with this program however that ends, a kill included.
//
// Reading, feeding standard input and waiting belong to one thread (the runner's); stop(),
// signalGroup(), queueInput() and closeInput() may be called from any thread.
class Process {
public:
    struct Options {
        // argv[0] is the program: a path, or a bare name looked up on PATH.
        std::vector<std::string> argv;
        // "NAME=value" entries; no value means the child inherits this process's environment.
        std::optional<std::vector<std::string>> environment;
        // Variables set or replaced over that environment for this child only (this process's own
        // environment never changes). A name that is empty or holds '=' makes start() fail.
        std::map<std::string, std::string> environmentOverlay;
        // Empty: the child starts in this process's current folder.
        std::string workingFolder;
        // Send standard error into the output pipe, so both arrive interleaved as the child wrote them.
        bool mergeErrorIntoOutput = false;
        // False: the child writes to this process's standard output and error instead of pipes.
        bool captureOutput = true;
        // The child's standard input is a pipe fed through queueInput(); else it reads /dev/null.
        bool pipeInput = false;
        // The system kills the child when the thread that started it ends: with this program, however
        // it ends (start it from a thread that lives as long as the child should). False for what is
        // handed to the desktop (a browser opened for the user), which outlives this program.
        bool endWithParent = true;
    };

    struct ExitStatus {
        bool exited = false; // the child has ended and was reaped
        int exitCode = -1;   // valid when it ended by exit()
        int signal = 0;      // non-zero when a signal ended it
        bool succeeded() const { return exited && signal == 0 && exitCode == 0; }
    };

    enum class ReadResult {
        Data,      // something arrived (or nothing yet); the streams are still open
        Finished,  // both streams reached their end
        TimedOut,  // readToEnd: the time ran out first
        Truncated, // readToEnd: the byte limit was reached first
        Failed     // not started, or reading failed
    };

    Process() = default;
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // Starts the child; false with errorText() when it could not be started.
    bool start(const Options& options);
    const std::string& errorText() const { return error_; }
    pid_t pid() const { return pid_; }

    // Waits up to timeoutMs for output and appends what arrived; meanwhile writes queued input as the
    // child takes it, and returns early when input is queued. Finished once both output pipes are at
    // their end.
    ReadResult readAvailable(std::string& output, std::string& errors, int timeoutMs);
    // Reads until both pipes end, the time runs out, or output and errors together hold maxBytes.
    ReadResult readToEnd(std::string& output, std::string& errors, int timeoutMs, std::size_t maxBytes);

    // Waits up to timeoutMs for the child to end and reaps it; true when it has ended.
    bool wait(int timeoutMs);
    bool isRunning();
    ExitStatus exitStatus();

    // Any thread: bytes for the child's standard input, written by the reading thread without ever
    // blocking on a child that does not read. False when there is no open input pipe.
    bool queueInput(std::string_view bytes);
    // Any thread: the child sees the end of its input once what was queued is written.
    void closeInput();

    // Any thread: sends the signal to the child's whole group; false when no child was started.
    bool signalGroup(int signal);

    // Asks the whole group to end (SIGTERM), and kills what is left after graceMs (SIGKILL).
    // Reaps the child when it ended within the grace time.
    void stop(int graceMs = 500);

    // Asks the group of every child still running that ends with this program to end (SIGTERM) and
    // kills what is left after graceMs: for an end that cannot go its usual way (the display gone).
    // Takes no lock, so that such a handler may call it at any moment.
    static void endAllGroups(int graceMs);

private:
    bool reapIfEnded();
    void closePipes();
    void feedInput(bool writable);
    void wake();

    std::atomic<pid_t> pid_ = -1;
    int outputFd_ = -1;
    int errorFd_ = -1;
    int inputFd_ = -1;          // our end of the child's standard input (non-blocking)
    int wakeFds_[2] = {-1, -1}; // queueInput() and closeInput() wake a waiting reader
    std::mutex inputMutex_;     // guards the three fields below
    std::string pendingInput_;
    bool inputOpen_ = false;
    bool inputClosing_ = false;
    std::string error_;
    std::mutex stateMutex_; // guards status_ against a stop() from another thread
    ExitStatus status_;
};

} // namespace talvor::platform
