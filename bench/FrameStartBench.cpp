// The program's start beside the toolkit's floor and beside another GTK editor, in one run on one
// X display (xvfb-run -a). Two figures per program, alternating order, best and median of the rounds:
// - exec to the first idle after the window was shown: `talvor --bench` prints "shown-ms" there, and
//   its memory and exits once the JDK's classes are indexed; the bare frame (`bench-bare-frame --exit`)
//   prints "ready" at its first idle and exits; peak resident memory from the child's usage at its exit;
// - exec to a viewable top-level window of the child's pid (_NET_WM_PID, polled every millisecond),
//   for talvor, the bare frame and geany alike; peak resident memory (VmHWM) then.
// Each program gets a fresh HOME and XDG folders; talvor opens its sample (copied in on the first
// round) with the JDK it finds, as a first start without a path does. Then:
// - the same first idle without a JDK (the JDK folders hidden by a private mount, JAVA_HOME empty),
//   where unprivileged namespaces allow it;
// - CPU time in 10 idle seconds after the window is shown, talvor beside the bare frame;
// - the hand-over: a second talvor given a workspace file, from its exec until the running one's
//   title names the document that workspace opens.
// With --sample [--rounds N] [--against PROGRAM] it runs only the starts with the sample beside geany's
// viewable window (and beside another build of talvor, in alternating order: a change compared with
// the program before it in one run on a shared machine), and prints the median of every phase and of
// the CPU time used until the first idle (the UI thread's and the whole process's).
#include "support/X11ErrorsIgnored.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace talvor {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 7;
constexpr auto kTimeout = std::chrono::seconds(60);

struct Child {
    pid_t pid = -1;
    int output = -1;
};

Child spawn(const std::vector<std::string>& argv, const std::map<std::string, std::string>& environment) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
        for (const auto& [name, value] : environment)
            setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(pipeFds[1]);
    fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
    return {pid, pipeFds[0]};
}

// The top-level windows whose _NET_WM_PID is the child's.
std::vector<Window> topLevelWindowsOf(Display* display, pid_t pid) {
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<Window> windows;
    const testsupport::X11ErrorsIgnored vanishedWindows(display);
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
        return windows;
    for (unsigned i = 0; i < count; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                               &items, &after, &data) != Success ||
            data == nullptr)
            continue;
        if (items == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid)
            windows.push_back(children[i]);
        XFree(data);
    }
    XFree(children);
    return windows;
}

bool viewableWindowOf(Display* display, pid_t pid) {
    const testsupport::X11ErrorsIgnored vanishedWindows(display);
    for (const Window window : topLevelWindowsOf(display, pid)) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable &&
            attributes.width > 600)
            return true;
    }
    return false;
}

long peakKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    }
    return 0;
}

void endChild(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 500; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Whether a top-level window of the child has a title (_NET_WM_NAME, else WM_NAME) starting with
// `prefix`; the toolkit keeps hidden top-levels of its own beside the frame.
bool titleStartsWith(Display* display, pid_t pid, const std::string& prefix) {
    const Atom nameAtom = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const testsupport::X11ErrorsIgnored vanishedWindows(display);
    for (const Window window : topLevelWindowsOf(display, pid)) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        std::string title;
        if (XGetWindowProperty(display, window, nameAtom, 0, 1024, False, utf8, &type, &format, &items,
                               &after, &data) == Success &&
            data != nullptr) {
            title.assign(reinterpret_cast<char*>(data), items);
            XFree(data);
        } else if (char* name = nullptr; XFetchName(display, window, &name) != 0 && name != nullptr) {
            title = name;
            XFree(name);
        }
        if (title.rfind(prefix, 0) == 0)
            return true;
    }
    return false;
}

// User and system CPU time the process has used so far, in milliseconds.
double cpuMs(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long user = 0;
    unsigned long long system = 0;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int number = 3; number <= 15 && fields >> field; ++number) {
        if (number == 14)
            user = std::stoull(field);
        if (number == 15)
            system = std::stoull(field);
    }
    return static_cast<double>(user + system) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Polls until the condition holds or the time is up; answers the milliseconds taken.
std::optional<double> waitUntil(const std::function<bool()>& condition, std::chrono::seconds limit) {
    const auto start = Clock::now();
    while (Clock::now() - start < limit) {
        if (condition())
            return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        usleep(1000);
    }
    return std::nullopt;
}

struct Sample {
    double ms = 0;
    long peakKb = 0;
    std::string output;
};

// Exec until the child prints a line starting with `ready`, then until it exits by itself.
std::optional<Sample> untilFirstIdle(const std::vector<std::string>& argv,
                                     const std::map<std::string, std::string>& environment,
                                     const std::string& ready) {
    const auto start = Clock::now();
    Child child = spawn(argv, environment);
    if (child.pid < 0)
        return std::nullopt;
    std::string output;
    std::optional<double> ms;
    // The figure is the arrival of the ready line; what the child prints after it (the memory, once the
    // JDK's classes are indexed) is read until it ends.
    while (Clock::now() - start < kTimeout) {
        pollfd waiting{child.output, POLLIN, 0};
        poll(&waiting, 1, 100);
        char buffer[4096];
        ssize_t got = 0;
        while ((got = read(child.output, buffer, sizeof buffer)) > 0)
            output.append(buffer, static_cast<std::size_t>(got));
        if (!ms && output.find(ready) != std::string::npos)
            ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (got == 0)
            break;
    }
    int status = 0;
    rusage usage{};
    const auto waitStart = Clock::now();
    while (wait4(child.pid, &status, WNOHANG, &usage) == 0) {
        if (Clock::now() - waitStart > std::chrono::seconds(20)) {
            endChild(child.pid);
            close(child.output);
            return std::nullopt;
        }
        usleep(5000);
    }
    close(child.output);
    if (!ms)
        return std::nullopt;
    return Sample{*ms, usage.ru_maxrss, output};
}

// Exec until a viewable window of the child is in X; the child is ended then.
std::optional<Sample> untilViewable(Display* display, const std::vector<std::string>& argv,
                                    const std::map<std::string, std::string>& environment) {
    const auto start = Clock::now();
    Child child = spawn(argv, environment);
    if (child.pid < 0)
        return std::nullopt;
    std::optional<Sample> sample;
    while (Clock::now() - start < kTimeout) {
        char buffer[4096];
        while (read(child.output, buffer, sizeof buffer) > 0) {
        }
        if (viewableWindowOf(display, child.pid)) {
            sample = Sample{std::chrono::duration<double, std::milli>(Clock::now() - start).count(),
                            peakKb(child.pid)};
            break;
        }
        if (waitpid(child.pid, nullptr, WNOHANG) == child.pid) {
            close(child.output);
            return std::nullopt;
        }
        usleep(1000);
    }
    endChild(child.pid);
    close(child.output);
    return sample;
}

std::map<std::string, std::string> freshHome(const fs::path& home) {
    for (const char* sub : {"config", "state", "data", "cache", "run"})
        fs::create_directories(home / sub);
    fs::permissions(home / "run", fs::perms::owner_all, fs::perm_options::replace);
    return {{"HOME", home.string()},
            {"XDG_CONFIG_HOME", (home / "config").string()},
            {"XDG_STATE_HOME", (home / "state").string()},
            {"XDG_DATA_HOME", (home / "data").string()},
            {"XDG_CACHE_HOME", (home / "cache").string()},
            {"XDG_RUNTIME_DIR", (home / "run").string()},
            {"NO_AT_BRIDGE", "1"}};
}

struct Figures {
    std::vector<double> ms;
    long peakKb = 0;
    // The program's own lines of its median-like round (the last one added).
    std::string output;
    void add(const std::optional<Sample>& sample) {
        if (!sample)
            return;
        ms.push_back(sample->ms);
        peakKb = std::max(peakKb, sample->peakKb);
        output = sample->output;
        outputs.push_back(sample->output);
    }
    // Every round's own lines.
    std::vector<std::string> outputs;
    double best() const { return ms.empty() ? 0 : *std::min_element(ms.begin(), ms.end()); }
    double median() const {
        if (ms.empty())
            return 0;
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
};

void print(const char* what, const Figures& figures, int rounds = kRounds) {
    std::printf("%-40s best %8.1f ms  median %8.1f ms  peak %7.1f MB  (%zu of %d rounds)\n", what,
                figures.best(), figures.median(), static_cast<double>(figures.peakKb) / 1024.0,
                figures.ms.size(), rounds);
}

// The median of each phase of talvor's log over the rounds, in the order the phases end.
void printPhaseMedians(const char* what, const std::vector<std::string>& outputs) {
    std::vector<std::string> order;
    std::map<std::string, std::vector<double>> times;
    for (const std::string& output : outputs) {
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("phase ", 0) != 0)
                continue;
            // "phase NAME MS (at END_MS)": the name may hold spaces; the time is the field before "(".
            const std::size_t open = line.find(" (at");
            if (open == std::string::npos)
                continue;
            std::istringstream head(line.substr(6, open - 6));
            std::vector<std::string> words{std::istream_iterator<std::string>(head),
                                           std::istream_iterator<std::string>()};
            if (words.size() < 3)
                continue;
            std::string name;
            for (std::size_t i = 0; i + 2 < words.size(); ++i)
                name += (name.empty() ? "" : " ") + words[i];
            if (times.find(name) == times.end())
                order.push_back(name);
            times[name].push_back(std::atof(words[words.size() - 2].c_str()));
        }
    }
    // The CPU time of the UI thread and of the process until the first idle: the work done, which
    // the machine's load moves far less than the wall time.
    for (const std::string& output : outputs) {
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);)
            for (const char* cpu : {"ui-cpu-ms ", "process-cpu-ms "})
                if (line.rfind(cpu, 0) == 0) {
                    const std::string name = std::string(cpu).substr(0, std::strlen(cpu) - 1);
                    if (times.find(name) == times.end())
                        order.push_back(name);
                    times[name].push_back(std::atof(line.c_str() + std::strlen(cpu)));
                }
    }
    std::printf("%s, median over %zu rounds:\n", what, outputs.size());
    for (const std::string& name : order) {
        std::vector<double>& ms = times[name];
        std::sort(ms.begin(), ms.end());
        std::printf("  %-22s %7.1f ms  (best %6.1f)\n", name.c_str(), ms[ms.size() / 2], ms.front());
    }
}

bool haveProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string rest = path != nullptr ? path : "";
    for (std::size_t at = 0; at <= rest.size();) {
        const std::size_t end = std::min(rest.find(':', at), rest.size());
        if (access((fs::path(rest.substr(at, end - at)) / name).c_str(), X_OK) == 0)
            return true;
        at = end + 1;
    }
    return false;
}

fs::path sampleWorkspace(const std::map<std::string, std::string>& home) {
    for (const auto& entry :
         fs::recursive_directory_iterator(home.at("HOME"), fs::directory_options::skip_permission_denied))
        if (entry.path().filename() == "Hello.cws")
            return entry.path();
    return {};
}

// --sample: talvor's first idle with the sample (and another build's, alternating) beside geany's
// viewable window.
int sampleOnly(Display* display, const fs::path& root, int rounds, const std::string& against) {
    const auto ours = freshHome(root / "talvor");
    const auto other = freshHome(root / "against");
    const auto geanyHome = freshHome(root / "geany");
    const bool geany = haveProgram("geany");
    // The first start copies the sample and fills the page cache: not counted.
    untilFirstIdle({TALVOR_PROGRAM, "--bench"}, ours, "shown-ms");
    if (!against.empty())
        untilFirstIdle({against, "--bench"}, other, "shown-ms");
    const fs::path hello = sampleWorkspace(ours);
    const fs::path otherHello = against.empty() ? fs::path() : sampleWorkspace(other);
    if (hello.empty() || (!against.empty() && otherHello.empty())) {
        std::cerr << "the sample was not copied in\n";
        return 1;
    }
    Figures oursIdle;
    Figures otherIdle;
    Figures geanyShown;
    for (int round = 0; round < rounds; ++round) {
        const auto runOurs = [&] {
            oursIdle.add(untilFirstIdle({TALVOR_PROGRAM, "--bench", hello.string()}, ours, "shown-ms"));
        };
        const auto runOther = [&] {
            if (!against.empty())
                otherIdle.add(untilFirstIdle({against, "--bench", otherHello.string()}, other, "shown-ms"));
        };
        if (round % 2 == 0) {
            runOurs();
            runOther();
        } else {
            runOther();
            runOurs();
        }
        if (geany)
            geanyShown.add(untilViewable(
                display, {"geany", "--new-instance", "--config=" + (root / "geany/cfg").string()},
                geanyHome));
    }
    print("talvor --bench Hello.cws (sample, JDK)", oursIdle, rounds);
    if (!against.empty())
        print("the other build, the same", otherIdle, rounds);
    if (geany)
        print("geany's viewable window", geanyShown, rounds);
    if (geany && geanyShown.best() > 0) {
        std::printf(
            "ratio talvor's first idle with the sample / geany's viewable window: best %.2f, median %.2f\n",
            oursIdle.best() / geanyShown.best(), oursIdle.median() / geanyShown.median());
        if (!against.empty())
            std::printf("ratio the other build's / geany's viewable window: best %.2f, median %.2f\n",
                        otherIdle.best() / geanyShown.best(), otherIdle.median() / geanyShown.median());
    }
    printPhaseMedians("talvor's start phases", oursIdle.outputs);
    if (!against.empty())
        printPhaseMedians("the other build's start phases", otherIdle.outputs);
    std::error_code error;
    fs::remove_all(root, error);
    return 0;
}

} // namespace

} // namespace talvor

int main(int argc, char** argv) {
    using namespace talvor;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::cerr << "bench-frame-start needs an X display: run it under xvfb-run -a\n";
        return 1;
    }
    const fs::path root = fs::temp_directory_path() / ("talvor-frame-start-" + std::to_string(getpid()));
    bool sample = false;
    int sampleRounds = kRounds;
    std::string against;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--sample") {
            sample = true;
        } else if (arg == "--rounds" && i + 1 < argc) {
            sampleRounds = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--against" && i + 1 < argc) {
            against = argv[++i];
        } else {
            std::cerr << "usage: bench-frame-start [--sample [--rounds N] [--against PROGRAM]]\n";
            return 2;
        }
    }
    if (sample) {
        const int status = sampleOnly(display, root, sampleRounds, against);
        XCloseDisplay(display);
        return status;
    }
    const auto ours = freshHome(root / "talvor");
    const auto bare = freshHome(root / "bare");
    const auto geanyHome = freshHome(root / "geany");
    const bool geany = haveProgram("geany");

    Figures oursIdle;
    Figures bareIdle;
    Figures oursShown;
    Figures bareShown;
    Figures geanyShown;
    // The first start copies the sample and fills the page cache: not counted.
    untilFirstIdle({TALVOR_PROGRAM, "--bench"}, ours, "shown-ms");
    untilFirstIdle({TALVOR_BARE_FRAME, "--exit"}, bare, "ready");
    // Later starts show the start page; the sample's workspace given as the argument shows it again.
    const fs::path helloCws = sampleWorkspace(ours);
    Figures sampleIdle;
    for (int round = 0; round < kRounds; ++round) {
        if (!helloCws.empty())
            sampleIdle.add(untilFirstIdle({TALVOR_PROGRAM, "--bench", helloCws.string()}, ours, "shown-ms"));
        // Alternating order, so that neither always runs after the other.
        if (round % 2 == 0) {
            oursIdle.add(untilFirstIdle({TALVOR_PROGRAM, "--bench"}, ours, "shown-ms"));
            bareIdle.add(untilFirstIdle({TALVOR_BARE_FRAME, "--exit"}, bare, "ready"));
        } else {
            bareIdle.add(untilFirstIdle({TALVOR_BARE_FRAME, "--exit"}, bare, "ready"));
            oursIdle.add(untilFirstIdle({TALVOR_PROGRAM, "--bench"}, ours, "shown-ms"));
        }
        oursShown.add(untilViewable(display, {TALVOR_PROGRAM}, ours));
        bareShown.add(untilViewable(display, {TALVOR_BARE_FRAME}, bare));
        if (geany)
            geanyShown.add(untilViewable(
                display, {"geany", "--new-instance", "--config=" + (root / "geany/cfg").string()},
                geanyHome));
    }
    std::printf("exec to first idle after show:\n");
    print("  talvor --bench (start page, JDK)", oursIdle);
    print("  talvor --bench Hello.cws (sample, JDK)", sampleIdle);
    print("  bench-bare-frame --exit", bareIdle);
    if (bareIdle.best() > 0)
        std::printf("  ratio talvor / bare frame: best %.2f, median %.2f\n",
                    oursIdle.best() / bareIdle.best(), oursIdle.median() / bareIdle.median());
    std::printf("exec to a viewable window in X:\n");
    print("  talvor (sample, JDK)", oursShown);
    print("  bench-bare-frame", bareShown);
    if (geany)
        print("  geany", geanyShown);
    else
        std::printf("  geany: not installed (scripts/setup.sh installs it)\n");
    if (bareShown.best() > 0)
        std::printf("  ratio talvor / bare frame: best %.2f, median %.2f\n",
                    oursShown.best() / bareShown.best(), oursShown.median() / bareShown.median());
    if (geany && geanyShown.best() > 0) {
        std::printf("  ratio talvor / geany: best %.2f, median %.2f\n", oursShown.best() / geanyShown.best(),
                    oursShown.median() / geanyShown.median());
        std::printf(
            "  ratio talvor's first idle with the sample / geany's viewable window: best %.2f, median "
            "%.2f\n",
            sampleIdle.best() / geanyShown.best(), sampleIdle.median() / geanyShown.median());
    }
    // Where the start spends its time: the program's own phases, of its last round with the sample.
    std::printf("talvor's start phases (last round with the sample):\n");
    std::istringstream lines(sampleIdle.output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("phase ", 0) == 0 || line.rfind("memory ", 0) == 0 ||
            line.rfind("jdk-indexed-ms ", 0) == 0)
            std::printf("  %s\n", line.c_str());
    printPhaseMedians("talvor's start phases with the sample", sampleIdle.outputs);

    // Without a JDK: a private mount hides the JDK folders from discovery.
    auto noJdk = freshHome(root / "nojdk");
    noJdk["JAVA_HOME"] = "";
    const std::vector<std::string> hidden = {
        "unshare",
        "--user",
        "--map-root-user",
        "--mount",
        "sh",
        "-c",
        "mount -t tmpfs none /usr/lib/jvm && mount -t tmpfs none /opt && exec \"$0\" --bench",
        TALVOR_PROGRAM};
    Figures noJdkIdle;
    if (haveProgram("unshare") && untilFirstIdle(hidden, noJdk, "shown-ms")) {
        for (int round = 0; round < kRounds; ++round)
            noJdkIdle.add(untilFirstIdle(hidden, noJdk, "shown-ms"));
        std::printf("exec to first idle after show without a JDK:\n");
        print("  talvor --bench (sample, no JDK)", noJdkIdle);
        if (oursIdle.best() > 0)
            std::printf("  ratio without / with the JDK: best %.2f\n", noJdkIdle.best() / oursIdle.best());
    } else {
        std::printf("without a JDK: not measured (no unprivileged mount namespace here)\n");
    }

    // CPU in 10 idle seconds, 2 s after the window is viewable.
    const auto idleCpu = [&](const std::vector<std::string>& argv,
                             const std::map<std::string, std::string>& environment) -> std::optional<double> {
        Child child = spawn(argv, environment);
        if (child.pid < 0)
            return std::nullopt;
        std::optional<double> used;
        if (waitUntil([&] { return viewableWindowOf(display, child.pid); }, std::chrono::seconds(60))) {
            sleep(2);
            const double before = cpuMs(child.pid);
            sleep(10);
            used = cpuMs(child.pid) - before;
        }
        endChild(child.pid);
        close(child.output);
        return used;
    };
    const std::optional<double> oursCpu = idleCpu({TALVOR_PROGRAM}, ours);
    const std::optional<double> bareCpu = idleCpu({TALVOR_BARE_FRAME}, bare);
    std::printf("CPU in 10 idle seconds after the window is shown: talvor %.0f ms, bare frame %.0f ms\n",
                oursCpu.value_or(-1), bareCpu.value_or(-1));

    // The hand-over: the running program opens the workspace a second start was given.
    std::vector<double> handOvers;
    if (!helloCws.empty()) {
        const fs::path other = root / "Other";
        fs::copy(helloCws.parent_path(), other, fs::copy_options::recursive);
        fs::rename(other / "Hello.cws", other / "Other.cws");
        // The title names the document in front: the other workspace shows Other.java.
        fs::copy_file(other / "src/Hello.java", other / "src/Other.java");
        if (fs::exists(other / "Hello.cwi")) {
            std::ifstream in(other / "Hello.cwi");
            std::string layout((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (std::size_t at = layout.find("Hello.java"); at != std::string::npos;
                 at = layout.find("Hello.java", at))
                layout.replace(at, 5, "Other");
            std::ofstream(other / "Other.cwi") << layout;
            fs::remove(other / "Hello.cwi");
        }
        Child first = spawn({TALVOR_PROGRAM}, ours);
        if (first.pid >= 0 &&
            waitUntil([&] { return viewableWindowOf(display, first.pid); }, std::chrono::seconds(60))) {
            sleep(2);
            for (int round = 0; round < kRounds; ++round) {
                const bool toOther = round % 2 == 0;
                const fs::path workspace = toOther ? other / "Other.cws" : helloCws;
                const std::string name = toOther ? "Other" : "Hello";
                const auto start = Clock::now();
                Child second = spawn({TALVOR_PROGRAM, workspace.string()}, ours);
                const std::optional<double> named =
                    waitUntil([&] { return titleStartsWith(display, first.pid, name + ".java "); },
                              std::chrono::seconds(30));
                if (named)
                    handOvers.push_back(
                        std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                if (second.pid >= 0) {
                    if (!waitUntil([&] { return waitpid(second.pid, nullptr, WNOHANG) == second.pid; },
                                   std::chrono::seconds(10)))
                        endChild(second.pid);
                    close(second.output);
                }
                usleep(500000);
            }
        }
        if (first.pid >= 0) {
            endChild(first.pid);
            close(first.output);
        }
    }
    if (handOvers.empty()) {
        std::printf(
            "hand-over: not measured (the running program's title never named the workspace's document)\n");
    } else {
        std::sort(handOvers.begin(), handOvers.end());
        std::printf("hand-over, exec of the second start until the first's title names the workspace's "
                    "document: best "
                    "%.1f ms, "
                    "median %.1f ms (%zu of %d)\n",
                    handOvers.front(), handOvers[handOvers.size() / 2], handOvers.size(), kRounds);
    }

    XCloseDisplay(display);
    std::error_code error;
    fs::remove_all(root, error);
    return 0;
}
