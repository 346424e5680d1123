#include "platform/Process.h"

#include "platform/Clock.h"
#include "platform/SystemError.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace talvor::platform {

namespace {

// Owns the spawn attribute objects for the length of one start().
struct SpawnSetup {
    posix_spawn_file_actions_t actions{};
    posix_spawnattr_t attributes{};
    bool actionsReady = false;
    bool attributesReady = false;
    ~SpawnSetup() {
        if (actionsReady)
            posix_spawn_file_actions_destroy(&actions);
        if (attributesReady)
            posix_spawnattr_destroy(&attributes);
    }
};

std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

void closeFd(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

bool isValidVariableName(const std::string& name) {
    return !name.empty() && name.find('=') == std::string::npos && name.find('\0') == std::string::npos;
}

// The base environment with the overlay's names replaced or added, in the base's order.
std::vector<std::string> overlaidEnvironment(const std::vector<std::string>& base,
                                             const std::map<std::string, std::string>& overlay) {
    std::vector<std::string> result;
    result.reserve(base.size() + overlay.size());
    for (const std::string& entry : base) {
        const std::string name = entry.substr(0, entry.find('='));
        if (overlay.find(name) == overlay.end())
            result.push_back(entry);
    }
    for (const auto& [name, value] : overlay)
        result.push_back(name + "=" + value);
    return result;
}

std::vector<std::string> currentEnvironment() {
    std::vector<std::string> entries;
    for (char** entry = environ; entry && *entry; ++entry)
        entries.emplace_back(*entry);
    return entries;
}

// A write to a pipe whose reader is gone must give EPIPE, not end this program: SIGPIPE is held back
// in this thread for the write, and the one it raised is taken off again.
ssize_t writeWithoutSigpipe(int fd, const char* data, std::size_t size) {
    sigset_t pipeOnly;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &pipeOnly, &previous);
    sigset_t pendingBefore;
    sigpending(&pendingBefore);
    ssize_t written;
    do {
        written = ::write(fd, data, size);
    } while (written < 0 && errno == EINTR);
    const int savedErrno = errno;
    if (written < 0 && errno == EPIPE && !sigismember(&pendingBefore, SIGPIPE)) {
        const timespec noWait{0, 0};
        while (sigtimedwait(&pipeOnly, nullptr, &noWait) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = savedErrno;
    return written;
}

} // namespace

Process::~Process() {
    if (pid_ > 0 && isRunning())
        stop();
    if (pid_ > 0)
        wait(1000);
    closePipes();
}

bool Process::start(const Options& options) {
    error_.clear();
    if (pid_ > 0) {
        error_ = "a child is already running";
        return false;
    }
    if (options.argv.empty() || options.argv.front().empty()) {
        error_ = "no program to run";
        return false;
    }

    for (const auto& entry : options.environmentOverlay) {
        if (!isValidVariableName(entry.first)) {
            error_ = "invalid environment variable name \"" + entry.first + "\"";
            return false;
        }
    }
    closePipes(); // what a previous child left

    int outputPipe[2] = {-1, -1};
    int errorPipe[2] = {-1, -1};
    int inputPipe[2] = {-1, -1};
    int wakePipe[2] = {-1, -1};
    auto closeAll = [&] {
        for (int* fd : {&outputPipe[0], &outputPipe[1], &errorPipe[0], &errorPipe[1], &inputPipe[0],
                        &inputPipe[1], &wakePipe[0], &wakePipe[1]})
            closeFd(*fd);
    };
    const bool separateErrors = options.captureOutput && !options.mergeErrorIntoOutput;
    if ((options.captureOutput && ::pipe2(outputPipe, O_CLOEXEC) != 0) ||
        (separateErrors && ::pipe2(errorPipe, O_CLOEXEC) != 0) ||
        (options.pipeInput && ::pipe2(inputPipe, O_CLOEXEC) != 0) ||
        (options.pipeInput && ::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) ||
        (options.pipeInput && ::fcntl(inputPipe[1], F_SETFL, O_NONBLOCK) != 0)) {
        error_ = getSystemErrorText(errno);
        closeAll();
        return false;
    }

    SpawnSetup setup;
    int rc = posix_spawn_file_actions_init(&setup.actions);
    setup.actionsReady = rc == 0;
    if (rc == 0)
        rc = posix_spawnattr_init(&setup.attributes);
    setup.attributesReady = setup.actionsReady && rc == 0;
    const int childErrorEnd = options.mergeErrorIntoOutput ? outputPipe[1] : errorPipe[1];
    if (rc == 0 && options.pipeInput)
        rc = posix_spawn_file_actions_adddup2(&setup.actions, inputPipe[0], 0);
    else if (rc == 0)
        rc = posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
    if (rc == 0 && options.captureOutput)
        rc = posix_spawn_file_actions_adddup2(&setup.actions, outputPipe[1], 1);
    if (rc == 0 && options.captureOutput)
        rc = posix_spawn_file_actions_adddup2(&setup.actions, childErrorEnd, 2);
    // Close-on-exec covers our own descriptors; this also covers any a library opened without it.
    if (rc == 0)
        rc = posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3);
    if (rc == 0 && !options.workingFolder.empty())
        rc = posix_spawn_file_actions_addchdir_np(&setup.actions, options.workingFolder.c_str());
    if (rc == 0)
        rc = posix_spawnattr_setpgroup(&setup.attributes, 0);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGINT);
    sigset_t noneBlocked;
    sigemptyset(&noneBlocked);
    if (rc == 0)
        rc = posix_spawnattr_setsigdefault(&setup.attributes, &defaults);
    if (rc == 0)
        rc = posix_spawnattr_setsigmask(&setup.attributes, &noneBlocked);
    if (rc == 0)
        rc = posix_spawnattr_setflags(&setup.attributes,
                                      POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    if (rc != 0) {
        error_ = getSystemErrorText(rc);
        closeAll();
        return false;
    }

    std::vector<std::string> argv = options.argv;
    std::vector<char*> argvPointers = pointersTo(argv);
    std::vector<std::string> environment;
    std::vector<char*> environmentPointers;
    char** envp = environ;
    if (options.environment || !options.environmentOverlay.empty()) {
        environment = overlaidEnvironment(options.environment ? *options.environment : currentEnvironment(),
                                          options.environmentOverlay);
        environmentPointers = pointersTo(environment);
        envp = environmentPointers.data();
    }

    pid_t child = -1;
    rc = posix_spawnp(&child, argvPointers[0], &setup.actions, &setup.attributes, argvPointers.data(), envp);
    closeFd(outputPipe[1]);
    closeFd(errorPipe[1]);
    closeFd(inputPipe[0]);
    if (rc != 0) {
        error_ = options.argv.front() + ": " + getSystemErrorText(rc);
        closeAll();
        return false;
    }

    pid_ = child;
    outputFd_ = outputPipe[0];
    errorFd_ = errorPipe[0];
    {
        std::lock_guard inputLock(inputMutex_);
        inputFd_ = inputPipe[1];
        wakeFds_[0] = wakePipe[0];
        wakeFds_[1] = wakePipe[1];
        pendingInput_.clear();
        inputOpen_ = inputFd_ >= 0;
        inputClosing_ = false;
    }
    std::lock_guard lock(stateMutex_);
    status_ = ExitStatus{};
    return true;
}

Process::ReadResult Process::readAvailable(std::string& output, std::string& errors, int timeoutMs) {
    if (pid_ <= 0)
        return ReadResult::Failed;
    if (outputFd_ < 0 && errorFd_ < 0) {
        feedInput(false);
        return ReadResult::Finished;
    }
    feedInput(false);
    pollfd fds[4];
    std::string* sinks[2];
    int* owners[2];
    nfds_t count = 0;
    for (auto [fd, sink] : {std::pair{&outputFd_, &output}, std::pair{&errorFd_, &errors}}) {
        if (*fd < 0)
            continue;
        fds[count] = pollfd{*fd, POLLIN, 0};
        sinks[count] = sink;
        owners[count] = fd;
        ++count;
    }
    const nfds_t readers = count;
    if (wakeFds_[0] >= 0)
        fds[count++] = pollfd{wakeFds_[0], POLLIN, 0};
    bool wantWrite = false;
    {
        std::lock_guard lock(inputMutex_);
        wantWrite = inputFd_ >= 0 && !pendingInput_.empty();
    }
    const nfds_t writer = count;
    if (wantWrite)
        fds[count++] = pollfd{inputFd_, POLLOUT, 0};

    int ready = ::poll(fds, count, timeoutMs);
    if (ready < 0)
        return errno == EINTR ? ReadResult::Data : ReadResult::Failed;
    char buffer[16384];
    for (nfds_t i = 0; i < readers; ++i) {
        if (fds[i].revents == 0)
            continue;
        ssize_t got = ::read(*owners[i], buffer, sizeof buffer);
        if (got > 0)
            sinks[i]->append(buffer, static_cast<std::size_t>(got));
        else if (got == 0 || (errno != EINTR && errno != EAGAIN))
            closeFd(*owners[i]);
    }
    if (wakeFds_[0] >= 0) {
        while (::read(wakeFds_[0], buffer, sizeof buffer) > 0) {
        }
    }
    feedInput(wantWrite && fds[writer].revents != 0);
    if (outputFd_ < 0 && errorFd_ < 0) {
        // The child and its heirs are done with their output; nobody will read the input either.
        std::lock_guard lock(inputMutex_);
        closeFd(inputFd_);
        pendingInput_.clear();
        inputOpen_ = false;
        return ReadResult::Finished;
    }
    return ReadResult::Data;
}

void Process::feedInput(bool writable) {
    std::lock_guard lock(inputMutex_);
    if (inputFd_ < 0)
        return;
    if (writable || !pendingInput_.empty()) {
        while (!pendingInput_.empty()) {
            ssize_t written = writeWithoutSigpipe(inputFd_, pendingInput_.data(), pendingInput_.size());
            if (written > 0) {
                pendingInput_.erase(0, static_cast<std::size_t>(written));
                continue;
            }
            if (written < 0 && errno == EAGAIN)
                break;
            // The child closed its input (EPIPE) or the pipe failed: what is left cannot arrive.
            pendingInput_.clear();
            closeFd(inputFd_);
            inputOpen_ = false;
            return;
        }
    }
    if (inputClosing_ && pendingInput_.empty()) {
        closeFd(inputFd_);
        inputOpen_ = false;
    }
}

// Called with inputMutex_ held, so that the descriptor cannot close meanwhile; it never blocks.
void Process::wake() {
    if (wakeFds_[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] ssize_t ignored = ::write(wakeFds_[1], &byte, 1);
    }
}

bool Process::queueInput(std::string_view bytes) {
    {
        std::lock_guard lock(inputMutex_);
        if (!inputOpen_ || inputClosing_)
            return false;
        pendingInput_.append(bytes);
        wake();
    }
    return true;
}

void Process::closeInput() {
    {
        std::lock_guard lock(inputMutex_);
        if (!inputOpen_)
            return;
        inputClosing_ = true;
        wake();
    }
}

bool Process::signalGroup(int signal) {
    const pid_t leader = pid_;
    if (leader <= 0)
        return false;
    return ::kill(-leader, signal) == 0;
}

Process::ReadResult Process::readToEnd(std::string& output, std::string& errors, int timeoutMs,
                                       std::size_t maxBytes) {
    const std::uint64_t deadline =
        monotonicMilliseconds() + static_cast<std::uint64_t>(timeoutMs < 0 ? 0 : timeoutMs);
    const std::size_t startSize = output.size() + errors.size();
    for (;;) {
        const std::uint64_t now = monotonicMilliseconds();
        if (now >= deadline)
            return ReadResult::TimedOut;
        ReadResult result = readAvailable(output, errors, static_cast<int>(deadline - now));
        if (result != ReadResult::Data)
            return result;
        const std::size_t got = output.size() + errors.size() - startSize;
        if (got >= maxBytes) {
            // Give back exactly the bound, keeping the output stream's bytes first.
            std::size_t excess = got - maxBytes;
            std::size_t fromErrors = std::min(excess, errors.size());
            errors.resize(errors.size() - fromErrors);
            output.resize(output.size() - (excess - fromErrors));
            return ReadResult::Truncated;
        }
    }
}

bool Process::reapIfEnded() {
    std::lock_guard lock(stateMutex_);
    if (status_.exited)
        return true;
    if (pid_ <= 0)
        return false;
    int raw = 0;
    pid_t got;
    do {
        got = ::waitpid(pid_, &raw, WNOHANG);
    } while (got < 0 && errno == EINTR);
    if (got == 0)
        return false;
    status_.exited = true;
    if (got < 0)
        return true; // someone else reaped it: it has ended, the status is unknown
    if (WIFEXITED(raw))
        status_.exitCode = WEXITSTATUS(raw);
    else if (WIFSIGNALED(raw))
        status_.signal = WTERMSIG(raw);
    return true;
}

bool Process::wait(int timeoutMs) {
    if (pid_ <= 0)
        return false;
    const std::uint64_t deadline =
        monotonicMilliseconds() + static_cast<std::uint64_t>(timeoutMs < 0 ? 0 : timeoutMs);
    for (;;) {
        if (reapIfEnded())
            return true;
        const std::uint64_t now = monotonicMilliseconds();
        if (now >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min<std::uint64_t>(deadline - now, 5)));
    }
}

bool Process::isRunning() {
    return pid_ > 0 && !reapIfEnded();
}

Process::ExitStatus Process::exitStatus() {
    reapIfEnded();
    std::lock_guard lock(stateMutex_);
    return status_;
}

void Process::stop(int graceMs) {
    if (pid_ <= 0)
        return;
    // The child leads its own group, so the group id is its pid; members may outlive the leader.
    ::kill(-pid_, SIGTERM);
    wait(graceMs);
    ::kill(-pid_, SIGKILL);
    wait(graceMs);
}

void Process::closePipes() {
    closeFd(outputFd_);
    closeFd(errorFd_);
    std::lock_guard lock(inputMutex_);
    closeFd(inputFd_);
    closeFd(wakeFds_[0]);
    closeFd(wakeFds_[1]);
    pendingInput_.clear();
    inputOpen_ = false;
    inputClosing_ = false;
}

} // namespace talvor::platform
