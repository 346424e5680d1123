#include "platform/Process.h"

#include "platform/Clock.h"
#include "platform/SystemError.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace talvor::platform {

namespace {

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

// The groups of the running children that end with this program, for endAllGroups(): a fixed
// table of atomics, so that a handler that may not lock (the display gone) can walk it.
constexpr std::size_t kGroupSlots = 256;
std::array<std::atomic<pid_t>, kGroupSlots> liveGroups{};

void rememberGroup(pid_t group) {
    for (std::atomic<pid_t>& slot : liveGroups) {
        pid_t empty = 0;
        if (slot.compare_exchange_strong(empty, group))
            return;
    }
    // More than the table holds: the parent-death signal still ends the child itself.
}

void forgetGroup(pid_t group) {
    for (std::atomic<pid_t>& slot : liveGroups) {
        pid_t held = group;
        if (slot.compare_exchange_strong(held, 0))
            return;
    }
}

bool isExecutableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The program a bare name stands for, looked up on this process's PATH as the shell does; a name
// with a '/' is taken as it is. Empty with the error when there is none.
std::string programPath(const std::string& name, int& error) {
    if (name.find('/') != std::string::npos)
        return name;
    const char* path = std::getenv("PATH");
    std::string_view folders = path != nullptr ? path : "/bin:/usr/bin";
    error = ENOENT;
    for (;;) {
        const std::size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        const std::string candidate = (folder.empty() ? std::string(".") : std::string(folder)) + "/" + name;
        if (isExecutableFile(candidate))
            return candidate;
        if (::access(candidate.c_str(), F_OK) == 0)
            error = EACCES;
        if (colon == std::string_view::npos)
            return {};
        folders.remove_prefix(colon + 1);
    }
}

// What the child does between its start and exec. It shares this program's memory meanwhile, with the
// starting thread held: only plain system calls, nothing that allocates or locks; a failure is
// written to `report` as its errno and ends the child.
struct ChildSetup {
    int input = -1; // -1: /dev/null
    int output = -1;
    int errors = -1;
    int report = -1;
    pid_t parent = 0;
    bool endWithParent = true;
    const char* folder = nullptr;
    const char* program = nullptr;
    char** argv = nullptr;
    char** envp = nullptr;
};

[[noreturn]] void failInChild(int report, int error) {
    [[maybe_unused]] const ssize_t written = ::write(report, &error, sizeof error);
    ::_exit(127);
}

// Makes `from` the child's descriptor `to`, open across the exec.
bool placeDescriptor(int from, int to) {
    if (from == to)
        return ::fcntl(to, F_SETFD, 0) == 0; // dup2 would leave its close-on-exec mark
    return ::dup2(from, to) == to;
}

[[noreturn]] void runChild(const ChildSetup& setup) {
    // Its own group, so that Stop (and this program's end) reaches what it starts.
    ::setpgid(0, 0);
    if (setup.endWithParent) {
        // Ended when the thread that started it ends: with this program, however it ends.
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0)
            failInChild(setup.report, errno);
        if (::getppid() != setup.parent)
            ::_exit(127); // this program ended already
    }
    // No handler of ours may run here on the shared memory once the mask opens: every handled
    // signal goes back to its default, as the exec would do; those that this program ignores for
    // itself and a child must not, too.
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    for (int number = 1; number < NSIG; ++number) {
        struct sigaction current {};
        if (::sigaction(number, nullptr, &current) == 0 && current.sa_handler != SIG_DFL &&
            current.sa_handler != SIG_IGN)
            ::sigaction(number, &standard, nullptr);
    }
    for (int number : {SIGPIPE, SIGTERM, SIGINT, SIGHUP, SIGQUIT})
        ::sigaction(number, &standard, nullptr);
    int input = setup.input;
    if (input < 0 && (input = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) < 0)
        failInChild(setup.report, errno);
    if (!placeDescriptor(input, 0) || (setup.output >= 0 && !placeDescriptor(setup.output, 1)) ||
        (setup.errors >= 0 && !placeDescriptor(setup.errors, 2)))
        failInChild(setup.report, errno);
    // Close-on-exec covers our own descriptors; this also covers any a library opened without it.
    // The report pipe closes by its own mark when the exec succeeds.
    if (setup.report > 3)
        ::syscall(SYS_close_range, 3U, static_cast<unsigned>(setup.report - 1), 0U);
    ::syscall(SYS_close_range, static_cast<unsigned>(setup.report + 1), ~0U, 0U);
    if (setup.folder != nullptr && ::chdir(setup.folder) != 0)
        failInChild(setup.report, errno);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve(setup.program, setup.argv, setup.envp);
    failInChild(setup.report, errno);
}

// The child borrows this program's memory until its exec, as a vfork, so the start costs the same for
// a program of any size, where a fork copied the page tables of all of it. Alone in its frame, so that
// no caller's variable lives where the child runs.
[[gnu::noinline]] pid_t startChild(const ChildSetup& setup) {
    const pid_t child = ::vfork();
    if (child == 0)
        runChild(setup);
    return child;
}

} // namespace

void Process::endAllGroups(int graceMs) {
    std::array<pid_t, kGroupSlots> groups{};
    std::size_t count = 0;
    for (std::atomic<pid_t>& slot : liveGroups)
        if (const pid_t group = slot.load(); group > 0)
            groups[count++] = group;
    for (std::size_t i = 0; i < count; ++i)
        ::kill(-groups[i], SIGTERM);
    // Members that end are reaped by their owners or, once this program is gone, by the system.
    const std::uint64_t deadline = monotonicMilliseconds() + static_cast<std::uint64_t>(std::max(graceMs, 0));
    for (;;) {
        bool anyLeft = false;
        for (std::size_t i = 0; i < count && !anyLeft; ++i)
            anyLeft = ::kill(-groups[i], 0) == 0;
        if (!anyLeft || monotonicMilliseconds() >= deadline)
            break;
        ::usleep(10000);
    }
    for (std::size_t i = 0; i < count; ++i)
        ::kill(-groups[i], SIGKILL);
}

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
    int lookupError = 0;
    const std::string program = programPath(options.argv.front(), lookupError);
    if (program.empty()) {
        error_ = options.argv.front() + ": " + getSystemErrorText(lookupError);
        closeAll();
        return false;
    }
    // The child tells through this pipe why it could not start; a successful exec closes it.
    int reportPipe[2] = {-1, -1};
    if (::pipe2(reportPipe, O_CLOEXEC) != 0) {
        error_ = getSystemErrorText(errno);
        closeAll();
        return false;
    }

    ChildSetup setup;
    setup.input = options.pipeInput ? inputPipe[0] : -1;
    setup.output = options.captureOutput ? outputPipe[1] : -1;
    setup.errors = options.captureOutput ? (options.mergeErrorIntoOutput ? outputPipe[1] : errorPipe[1]) : -1;
    setup.report = reportPipe[1];
    setup.parent = ::getpid();
    setup.endWithParent = options.endWithParent;
    setup.folder = options.workingFolder.empty() ? nullptr : options.workingFolder.c_str();
    setup.program = program.c_str();
    setup.argv = argvPointers.data();
    setup.envp = envp;

    // No handler of this program may run in the child before it is set up: every signal waits
    // until the child has reset them.
    sigset_t all;
    sigfillset(&all);
    sigset_t previous;
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    const pid_t child = startChild(setup);
    const int startError = errno;
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    closeFd(reportPipe[1]);
    closeFd(outputPipe[1]);
    closeFd(errorPipe[1]);
    closeFd(inputPipe[0]);
    if (child < 0) {
        error_ = getSystemErrorText(startError);
        closeFd(reportPipe[0]);
        closeAll();
        return false;
    }
    // The parent waits until the child has made its group and run its exec (or failed): a stop
    // right after the start reaches the group.
    int childError = 0;
    ssize_t got;
    do {
        got = ::read(reportPipe[0], &childError, sizeof childError);
    } while (got < 0 && errno == EINTR);
    closeFd(reportPipe[0]);
    if (got > 0) {
        int ignored = 0;
        while (::waitpid(child, &ignored, 0) < 0 && errno == EINTR) {
        }
        error_ = options.argv.front() + ": " + getSystemErrorText(childError);
        closeAll();
        return false;
    }
    if (options.endWithParent)
        rememberGroup(child);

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
    forgetGroup(pid_);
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
