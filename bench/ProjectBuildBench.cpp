// Build Project as the frame runs it, with the backup copy: from the command (the builder's compile:
// the sources collected, the command made and started in the build pane) through javac, the end
// router, the backup copy of the classes into backupBuild and the index's read of the output folder;
// beside the same javac argument vector (recorded from the build) without the options the program gives
// javac's virtual machine ("-J..."), that is javac with the program's own compile flags as a user types
// it, run alone through platform::Process, the two taking turns in one run; the CPU time of javac in
// each (every thread of its JVM, as the reaped child's). Three projects: JUnit 4's sources (tests/corpora,
// hamcrest on the class path), Joda-Time's main and test sources (tests/corpora, joda-convert and JUnit 4 on
// the class path) and a generated project of 3,000 files. Before every round one source changes, as between
// two builds of a working day; then rounds with nothing changed (F7 again). First builds (empty output and
// backup folders before each) are measured apart, in turns too, with their phases. Best and median of
// the rounds.
//
// usage: bench-project-build [--rounds N] [--first-only] [--watch] [--only junit|joda|generated] [JDK_HOME]

#include "bench/JavaBaseSources.h"
#include "bench/QuietPrompter.h"
#include "core/JdkDiscovery.h"
#include "platform/PostedCallQueue.h"
#include "platform/Process.h"
#include "project/build/ProcessToolRunner.h"
#include "project/build/ProjectBuilder.h"
#include "project/build/ProjectTaskActions.h"
#include "project/model/AdmAppProject.h"
#include "project/model/AdmCompiler.h"
#include "project/model/ProjectServices.h"
#include "project/output/OutputTabHost.h"
#include "project/settings/ProfileRegistry.h"
#include "project/workspace/AdmWorkspace.h"
#include "project/workspace/CZemitDirectoryChangeHandler.h"
#include "project/workspace/InotifyFolderWatcher.h"
#include "shell/ProcessEndRouter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace talvor {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kGeneratedFiles = 3000;
constexpr const char* kHamcrest = "/usr/share/java/hamcrest.jar";
constexpr const char* kCorpus = "junit4-71c33ce.tar.xz";

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// CPU time of this process, every thread, children not counted.
double processCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// CPU time of this process's reaped children (javac, through its JVM's every thread).
double childrenCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// CPU time of each live thread of this process, by "tid name".
std::map<std::string, double> threadCpuMs() {
    std::map<std::string, double> threads;
    std::error_code error;
    for (const fs::directory_entry& task : fs::directory_iterator("/proc/self/task", error)) {
        const std::string stat = readText(task.path() / "stat");
        const std::size_t open = stat.find('('), close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos)
            continue;
        std::istringstream fields(stat.substr(close + 2));
        std::string field;
        double ticks = 0;
        for (int i = 3; i <= 15 && fields >> field; ++i) {
            if (i == 14 || i == 15)
                ticks += std::atof(field.c_str());
        }
        threads[task.path().filename().string() + " " + stat.substr(open + 1, close - open - 1)] =
            ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    return threads;
}

// The process runner, with the build pane's last command noted and the time its end reached the UI
// thread.
class RecordingRunner : public ToolRunner, public ToolEndListener {
public:
    explicit RecordingRunner(ToolRunner& runner) : runner_(runner) {}
    bool start(OutputPane pane, const CommandSpec& command) override {
        if (pane == OutputPane::Build) {
            threadsAtStart = threadCpuMs();
            last = command;
            started = Clock::now();
        }
        return runner_.start(pane, command);
    }
    bool isRunning(OutputPane pane) const override { return runner_.isRunning(pane); }
    void stop(OutputPane pane) override { runner_.stop(pane); }
    bool writeInput(OutputPane pane, std::string_view text) override {
        return runner_.writeInput(pane, text);
    }
    void setEndListener(ToolEndListener* listener) override {
        listener_ = listener;
        runner_.setEndListener(listener != nullptr ? this : nullptr);
    }
    void toolEnded(const ToolEnd& end) override {
        if (end.pane == OutputPane::Build) {
            ended = Clock::now();
            cpuAtEnd = processCpuMs();
            threadsAtEnd = threadCpuMs();
        }
        listener_->toolEnded(end);
    }
    void whenIdle(OutputPane pane, std::function<void()> then) override {
        runner_.whenIdle(pane, std::move(then));
    }
    bool endWithoutTool(OutputPane pane, const ToolEnd& end) override {
        if (!runner_.endWithoutTool(pane, end))
            return false;
        if (pane == OutputPane::Build)
            ++withoutJavac;
        return true;
    }

    CommandSpec last;
    Clock::time_point started;
    Clock::time_point ended;
    double cpuAtEnd = 0;
    int withoutJavac = 0; // builds that found nothing changed
    std::map<std::string, double> threadsAtStart, threadsAtEnd;

private:
    ToolRunner& runner_;
    ToolEndListener* listener_ = nullptr;
};

void writeText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// 3,000 classes in 60 packages, each using its neighbour, so that javac resolves across files.
void generateProject(const fs::path& src) {
    for (int i = 0; i < kGeneratedFiles; ++i) {
        const std::string package = "pkg" + std::to_string(i / 50);
        const int next = (i + 1) % kGeneratedFiles;
        const std::string other = "pkg" + std::to_string(next / 50) + ".C" + std::to_string(next);
        std::ostringstream text;
        text << "package " << package << ";\n\nimport java.util.ArrayList;\nimport java.util.List;\n\n"
             << "public class C" << i << " {\n    private int value = " << i << ";\n"
             << "    private final List<String> names = new ArrayList<String>();\n"
             << "    public int value() { return value; }\n"
             << "    public String text() { return \"C" << i << ":\" + value + names.size(); }\n"
             << "    public int sum(" << other << " o) { return value + (o == null ? 0 : o.value()); }\n"
             << "    public static class Inner { int k = " << i << "; }\n}\n";
        writeText(src / package / ("C" + std::to_string(i) + ".java"), text.str());
    }
}

// JUnit 4's main sources from the corpus beside the checkout; the one call hamcrest 2.2 refuses
// gets a cast (javac refuses it alike).
std::optional<fs::path> unpackJunit(const fs::path& into) {
    if (!unpackCorpus(kCorpus, into))
        return std::nullopt;
    const fs::path sources = into / "junit4" / "src" / "main" / "java";
    const fs::path matchers = sources / "org" / "junit" / "matchers" / "JUnitMatchers.java";
    std::string text = readText(matchers);
    const std::string call = "return CoreMatchers.everyItem(elementMatcher);";
    const std::size_t at = text.find(call);
    if (at == std::string::npos)
        return std::nullopt;
    text.replace(at, call.size(), "return (Matcher) CoreMatchers.everyItem(elementMatcher);");
    writeText(matchers, text);
    return into / "junit4";
}

struct Stats {
    std::vector<double> values;
    double best() const { return values.empty() ? 0 : *std::min_element(values.begin(), values.end()); }
    double median() const {
        if (values.empty())
            return 0;
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
};

void printStats(const char* label, const Stats& stats, int decimals) {
    std::printf("    %-44s %7.*f / %7.*f ms\n", label, decimals, stats.best(), decimals, stats.median());
}

// With `watch`, the project folders are watched as the frame watches them: the kernel's reports of
// what javac writes reach the project's items on the UI thread (the tree's widgets not included).
struct Bed {
    explicit Bed(bool watch)
        : services(profiles, prompts), host(nullptr), processes(host, ui), runner(processes),
          builder(runner, host, prompts), actions(builder),
          ends(host, builder, nullptr,
               ProcessEndRouter::Frame{[] { return false; }, [this] { return workspace.get(); }, [] {}}),
          changes([this] {
              std::vector<AdmProject*> projects;
              for (const auto& project : workspace->getProjects())
                  projects.push_back(project.get());
              return projects;
          }),
          watcher(ui, [this](const platform::FolderChange& change) {
              ++changesSeen;
              changes.handle(change);
          }) {
        services.output = &host;
        services.tools = &runner;
        services.ui = &ui; // as the frame: the index reads the built classes on its own thread
        services.taskActions = &actions;
        if (watch)
            services.folderWatcher = &watcher;
        builder.setPromptForBuild(false);
        runner.setEndListener(&ends);
        workspace = std::make_unique<AdmWorkspace>(services);
    }
    ~Bed() {
        watcher.unwatchAll();
        services.folderWatcher = nullptr;
    }

    ProfileRegistry profiles;
    bench::QuietPrompter prompts;
    ProjectServices services;
    platform::PostedCallQueue ui;
    OutputTabHost host;
    ProcessToolRunner processes;
    RecordingRunner runner;
    ProjectBuilder builder;
    ProjectTaskActions actions;
    ProcessEndRouter ends;
    std::unique_ptr<AdmWorkspace> workspace;
    CZemitDirectoryChangeHandler changes;
    InotifyFolderWatcher watcher;
    long changesSeen = 0;
};

struct Round {
    double javacStarted = 0; // the sources collected, the command made, javac forked
    double javacEnded = 0;   // javac's end reached the UI thread
    double completed = 0;    // the completion line in the build pane
    double backedUp = 0;     // the backup copy ended
    double indexed = 0;      // the index's read of the output folder ended
    double cpu = 0;          // CPU time of this process (every thread, javac not counted) meanwhile
    double cpuToEnd = 0;     // ... of which until javac's end reached the UI thread
    double javacCpu = 0;     // CPU time of javac (the reaped child)
};

// One Build Project, timed until the copy and the index's read have ended; nothing when it failed.
std::optional<Round> buildOnce(Bed& bed, AdmProject& project) {
    const std::string completed = ">Build Process Completed";
    bed.builder.waitForBackup(600000);
    bed.host.clear(OutputPane::Build);
    Round round;
    const double childrenAtStart = childrenCpuMs();
    const double cpuAtStart = processCpuMs();
    const auto start = Clock::now();
    if (!bed.builder.compile(project))
        return std::nullopt;
    bool backedUp = false;
    for (;;) {
        const bool ran = bed.ui.runPending() > 0;
        const bool done = bed.host.pane(OutputPane::Build).text().find(completed) != std::string::npos;
        if (done && round.completed == 0)
            round.completed = msSince(start);
        if (done && !backedUp && bed.builder.waitForBackup(0)) {
            backedUp = true;
            round.backedUp = msSince(start);
        }
        if (done && backedUp && !bed.builder.waitsForIndex() && !bed.runner.isRunning(OutputPane::Build)) {
            round.indexed = msSince(start);
            round.cpu = processCpuMs() - cpuAtStart;
            round.cpuToEnd = bed.runner.cpuAtEnd - cpuAtStart;
            round.javacCpu = childrenCpuMs() - childrenAtStart;
            round.javacStarted =
                std::chrono::duration<double, std::milli>(bed.runner.started - start).count();
            round.javacEnded = std::chrono::duration<double, std::milli>(bed.runner.ended - start).count();
            break;
        }
        if (!done && !bed.runner.isRunning(OutputPane::Build) && msSince(start) > 1000 &&
            bed.host.pane(OutputPane::Build).text().find(">Build Process Failed") != std::string::npos) {
            std::cerr << bed.host.pane(OutputPane::Build).text() << '\n';
            return std::nullopt;
        }
        if (msSince(start) > 600000)
            return std::nullopt;
        // Asleep until a call is posted, as the frame's loop: waking to look would take CPU from javac
        // on a loaded machine. The backup copy's end posts nothing: once javac is done, it is looked at
        // each millisecond.
        if (!ran && !done)
            bed.ui.waitAndRunPending(100);
        else if (!ran && !backedUp)
            bed.builder.waitForBackup(1);
        else if (!ran)
            bed.ui.waitAndRunPending(100);
    }
    return round;
}

// javac alone: its wall time and its CPU time (every thread of its JVM).
struct Alone {
    double wall = -1;
    double cpu = 0;
};

// The output folder of javac alone, beside the project's output folder, outside the watched folders:
// javac alone writing the project's classes would make each next build find its output changed.
std::string peerClasses(const std::string& classes) {
    return (fs::path(classes).parent_path().parent_path() / "javac-alone").string();
}

// The peer: the build's javac command as a user types it, with the program's compile flags but
// without the options the program gives javac's virtual machine ("-J..."), into its own output folder.
Alone javacAlone(const CommandSpec& command, const std::string& classes) {
    std::error_code ignored;
    fs::create_directories(peerClasses(classes), ignored); // as the build makes its own
    const double childrenAtStart = childrenCpuMs();
    const auto start = Clock::now();
    platform::Process process;
    platform::Process::Options options;
    for (std::string argument : command.argv) {
        if (argument.starts_with("-J"))
            continue;
        const std::string alone = peerClasses(classes);
        for (std::size_t at = argument.find(classes); at != std::string::npos;
             at = argument.find(classes, at + alone.size()))
            argument.replace(at, classes.size(), alone);
        options.argv.push_back(argument);
    }
    options.environmentOverlay = command.envOverlay;
    options.workingFolder = command.workingFolder;
    if (!process.start(options)) {
        std::cerr << "javac did not start: " << process.errorText() << '\n';
        return {};
    }
    std::string output, errors;
    while (process.readAvailable(output, errors, 1000) != platform::Process::ReadResult::Finished) {
    }
    process.wait(600000);
    return {msSince(start), childrenCpuMs() - childrenAtStart};
}

// A source edited between builds: a constant of one file, so that its class changes.
void touchOneSource(const fs::path& file, int round) {
    std::string text = readText(file);
    const std::string mark = "/* round */";
    const std::size_t at = text.find(mark);
    const std::string line =
        mark + " static final int ROUND_" + std::to_string(round) + " = " + std::to_string(round) + ";\n";
    if (at == std::string::npos) {
        const std::size_t close = text.rfind('}');
        text.insert(close, line);
    } else {
        text.replace(at, text.find('\n', at) + 1 - at, line);
    }
    writeText(file, text);
}

// Build Project and the same javac argv alone, rounds of both.
struct Turns {
    Stats completed, backedUp, indexed, peer;
    Stats ourJavacCpu, peerCpu; // javac's CPU time in the build and alone
};

// `rounds` rounds of Build Project and javac alone taking turns (ours first in even rounds, javac
// first in odd ones), `beforeRound` run at the start of each; nothing when a build failed (told as
// the `what` it was in).
std::optional<Turns> buildInTurns(Bed& bed, AdmProject& project, int rounds, const char* what,
                                  const std::function<void(int)>& beforeRound) {
    Turns turns;
    for (int round = 0; round < rounds; ++round) {
        beforeRound(round);
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == (round % 2 == 0)) {
                const std::optional<Round> ours = buildOnce(bed, project);
                if (!ours) {
                    std::printf("  %s %d: the build failed\n", what, round);
                    return std::nullopt;
                }
                turns.completed.values.push_back(ours->completed);
                turns.backedUp.values.push_back(ours->backedUp);
                turns.indexed.values.push_back(ours->indexed);
                turns.ourJavacCpu.values.push_back(ours->javacCpu);
            } else {
                bed.builder.waitForBackup(600000);
                const Alone alone = javacAlone(bed.runner.last, project.getClassesDir());
                turns.peer.values.push_back(alone.wall);
                turns.peerCpu.values.push_back(alone.cpu);
            }
        }
    }
    return turns;
}

void printTurns(const Turns& turns) {
    printStats("Build Project to the completion line", turns.completed, 0);
    printStats("... and the backup copy ended", turns.backedUp, 0);
    printStats("... and the index's read ended", turns.indexed, 0);
    printStats("the same javac argv alone", turns.peer, 0);
    printStats("javac's CPU in the build", turns.ourJavacCpu, 0);
    printStats("javac's CPU alone", turns.peerCpu, 0);
    std::printf("    javac's CPU in the build over alone: best %.3f, median %.3f\n",
                turns.ourJavacCpu.best() / turns.peerCpu.best(),
                turns.ourJavacCpu.median() / turns.peerCpu.median());
}

void measure(const std::string& name, const fs::path& folder, const std::vector<fs::path>& sourceRoots,
             const std::vector<std::string>& classPath, const fs::path& edited, const std::string& jdkHome,
             int rounds, bool firstOnly, bool watch) {
    Bed bed(watch);
    bed.profiles.setDefaultCompiler(bed.profiles.addCompilerForJdkHome(jdkHome));
    std::unique_ptr<AdmProject> owned = std::make_unique<AdmAppProject>(bed.services);
    owned->setFullPath((folder / (name + ".cpj")).string());
    owned->setOutputPath((folder / "output").string());
    for (const fs::path& root : sourceRoots)
        owned->addSourceRoot(root.string());
    for (const std::string& entry : classPath)
        owned->addClasspathEntry(entry);
    AdmProject& project = *owned;
    bed.workspace->addProject(owned, true);
    if (watch) {
        // As after an earlier build: the output folder is there when the project is opened.
        fs::create_directories(folder / "output");
        project.listRootFolders();
        project.watchRootFolders();
    }

    std::size_t files = 0;
    for (const fs::path& root : sourceRoots)
        files += ProjectBuilder::collectJavaSources(root.string()).size();
    std::printf("\n%s: %zu Java files\n", name.c_str(), files);
    // First builds: empty output and backup folders before each, ours and javac alone taking turns
    // (javac first in odd rounds, so that neither always meets the page cache the other left).
    const auto emptyFolders = [&folder] {
        std::error_code ignored;
        fs::remove_all(folder / "output", ignored);
        fs::remove_all(folder / "backupBuild", ignored);
        fs::remove_all(folder / "javac-alone", ignored);
        ::sync(); // the removal's writes are not left to the next build
    };
    Stats firstStarted, firstRun, firstAfter, firstBackedUp, firstIndexed, firstPeer, firstCpu, firstPeerCpu;
    for (int round = 0; round < rounds; ++round) {
        for (int turn = 0; turn < 2; ++turn) {
            emptyFolders();
            if ((turn == 0) == (round % 2 == 0)) {
                const std::optional<Round> first = buildOnce(bed, project);
                if (!first) {
                    std::printf("  the first build failed\n");
                    return;
                }
                for (const auto& [thread, ms] : bed.runner.threadsAtEnd) {
                    const auto before = bed.runner.threadsAtStart.find(thread);
                    const double used = ms - (before == bed.runner.threadsAtStart.end() ? 0 : before->second);
                    if (used >= 20)
                        std::printf("    thread %s: %.0f ms of CPU while javac ran\n", thread.c_str(), used);
                }
                firstStarted.values.push_back(first->javacStarted);
                firstRun.values.push_back(first->javacEnded - first->javacStarted);
                firstAfter.values.push_back(first->backedUp - first->javacEnded);
                firstBackedUp.values.push_back(first->backedUp);
                firstIndexed.values.push_back(first->indexed);
                firstCpu.values.push_back(first->javacCpu);
                std::printf(
                    "  first build %d: javac started %.0f ms, ended %.0f, completion line %.0f, backup "
                    "copied %.0f, index read %.0f; this process's CPU %.0f ms (%.0f to javac's end), "
                    "javac's %.0f ms; %ld folder changes handled in all\n",
                    round, first->javacStarted, first->javacEnded, first->completed, first->backedUp,
                    first->indexed, first->cpu, first->cpuToEnd, first->javacCpu, bed.changesSeen);
            } else {
                const Alone alone = javacAlone(bed.runner.last, project.getClassesDir());
                firstPeer.values.push_back(alone.wall);
                firstPeerCpu.values.push_back(alone.cpu);
                std::printf("  javac alone into an empty folder %d: %.0f ms, CPU %.0f ms\n", round,
                            alone.wall, alone.cpu);
            }
        }
    }
    std::printf("  first builds into empty output and backup folders, %d rounds (best / median):\n", rounds);
    printStats("to javac started (sources, command, fork)", firstStarted, 1);
    printStats("javac started to its end on the UI thread", firstRun, 0);
    printStats("javac's end to the backup copy ended", firstAfter, 1);
    printStats("Build Project with the backup copy", firstBackedUp, 0);
    printStats("... and the index's read ended", firstIndexed, 0);
    printStats("the same javac argv alone", firstPeer, 0);
    printStats("javac's CPU in the build", firstCpu, 0);
    printStats("javac's CPU alone", firstPeerCpu, 0);
    std::printf(
        "    first-build ratio with the backup copy: best %.3f, median %.3f; javac's CPU in the build "
        "over alone: best %.3f, median %.3f\n",
        firstBackedUp.best() / firstPeer.best(), firstBackedUp.median() / firstPeer.median(),
        firstCpu.best() / firstPeerCpu.best(), firstCpu.median() / firstPeerCpu.median());
    if (firstOnly)
        return;
    // The rounds below start from a built project.
    emptyFolders();
    if (!buildOnce(bed, project)) {
        std::printf("  the build failed\n");
        return;
    }

    const std::optional<Turns> changed =
        buildInTurns(bed, project, rounds, "round", [&edited](int round) { touchOneSource(edited, round); });
    if (!changed)
        return;
    std::printf("  %d rounds, one source changed before each (best / median):\n", rounds);
    printTurns(*changed);
    std::printf(
        "    ratio with the backup copy: best %.3f, median %.3f (to the completion line %.3f / %.3f)\n",
        changed->backedUp.best() / changed->peer.best(), changed->backedUp.median() / changed->peer.median(),
        changed->completed.best() / changed->peer.best(),
        changed->completed.median() / changed->peer.median());

    // F7 again with nothing changed since the last build, in turns with javac alone.
    const std::optional<Turns> same = buildInTurns(bed, project, rounds, "unchanged round", [](int) {});
    if (!same)
        return;
    std::printf("  %d rounds, nothing changed since the last build (best / median); %d of all builds ran no "
                "javac:\n",
                rounds, bed.runner.withoutJavac);
    printTurns(*same);
    std::printf("    unchanged ratio with the backup copy: best %.3f, median %.3f\n",
                same->backedUp.best() / same->peer.best(), same->backedUp.median() / same->peer.median());
}

} // namespace

} // namespace talvor

int main(int argc, char** argv) {
    using namespace talvor;
    int rounds = 5;
    bool firstOnly = false;
    bool watch = false;
    std::string only; // empty: every project
    std::string jdkHome;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--rounds" && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--first-only")
            firstOnly = true;
        else if (arg == "--watch")
            watch = true;
        else if (arg == "--only" && i + 1 < argc)
            only = argv[++i];
        else
            jdkHome = arg;
    }
    if (jdkHome.empty()) {
        if (const std::optional<JdkLayout> found = findFirstJdk())
            jdkHome = found->home;
    }
    if (jdkHome.empty()) {
        std::cerr << "no JDK found (JAVA_HOME, javac on PATH, /usr/lib/jvm, /opt)\n";
        return 1;
    }
    if (ProfileRegistry probe; probe.addCompilerForJdkHome(jdkHome) == nullptr) {
        std::cerr << jdkHome << " is no JDK home\n";
        return 1;
    }
    const fs::path root = fs::temp_directory_path() / ("talvor-bench-pbuild-" + std::to_string(getpid()));
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf("JDK %s, %d rounds\n", jdkHome.c_str(), rounds);

    const auto wanted = [&only](const std::string& name) { return only.empty() || only == name; };
    if (!wanted("junit")) {
    } else if (const std::optional<fs::path> junit = unpackJunit(root / "junit")) {
        if (fs::exists(kHamcrest)) {
            const fs::path sources = *junit / "src" / "main" / "java";
            measure("JUnit4", *junit, {sources}, {kHamcrest}, sources / "org" / "junit" / "Assert.java",
                    jdkHome, rounds, firstOnly, watch);
        } else {
            std::printf("\nJUnit 4: %s is not installed, skipped\n", kHamcrest);
        }
    } else {
        std::printf("\nJUnit 4: the corpus %s was not found beside the checkout, skipped\n", kCorpus);
    }

    if (!wanted("joda")) {
    } else if (const std::optional<fs::path> joda = unpackJodaCorpus(root / "joda")) {
        const fs::path main = *joda / "src" / "main" / "java";
        measure("Joda-Time", *joda, {main, *joda / "src" / "test" / "java"}, jodaClassPath(),
                main / "org" / "joda" / "time" / "DateTimeConstants.java", jdkHome, rounds, firstOnly, watch);
    } else {
        std::printf("\nJoda-Time: the corpus %s was not found beside the checkout, skipped\n", kJodaCorpus);
    }

    if (wanted("generated")) {
        const fs::path generated = root / "generated";
        generateProject(generated / "src");
        measure("Generated", generated, {generated / "src"}, {}, generated / "src" / "pkg0" / "C0.java",
                jdkHome, rounds, firstOnly, watch);
    }

    std::error_code ignored;
    fs::remove_all(root, ignored);
    return 0;
}
