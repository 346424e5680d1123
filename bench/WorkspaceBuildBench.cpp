// Build Workspace as the frame runs it: three application projects of 1,000 generated Java files
// each, from the command (the queue's buildAll) through each project's javac, the end router and the
// queue's next step, to the third completion line in the build pane; beside the same three javac
// argument vectors (recorded from the build) run back to back through platform::Process. Output
// folders are emptied before every round, so that both compile everything. Also the longest step the
// UI thread took meanwhile (the command itself, or one batch of posted calls). Best and median of 5.
//
// usage: bench-workspace-build [--read-on-ui-thread] [JDK_HOME]
//   (default: the JDK that JDK discovery finds first; the option reads each built project's output
//   folder into the index on the UI thread, as before that read moved to the index's own thread)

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
#include "shell/ProcessEndRouter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace talvor {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kProjects = 3;
constexpr int kFilesPerProject = 1000;
constexpr int kRounds = 5;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The process runner, with the build pane's commands noted on the way.
class RecordingRunner : public ToolRunner {
public:
    explicit RecordingRunner(ToolRunner& runner) : runner_(runner) {}
    bool start(OutputPane pane, const CommandSpec& command) override {
        if (pane == OutputPane::Build)
            commands.push_back(command);
        return runner_.start(pane, command);
    }
    bool isRunning(OutputPane pane) const override { return runner_.isRunning(pane); }
    void stop(OutputPane pane) override { runner_.stop(pane); }
    bool writeInput(OutputPane pane, std::string_view text) override {
        return runner_.writeInput(pane, text);
    }
    void setEndListener(ToolEndListener* listener) override { runner_.setEndListener(listener); }
    void whenIdle(OutputPane pane, std::function<void()> then) override {
        runner_.whenIdle(pane, std::move(then));
    }

    std::vector<CommandSpec> commands;

private:
    ToolRunner& runner_;
};

void generate(const fs::path& root) {
    for (int p = 0; p < kProjects; ++p) {
        const fs::path src = root / ("project" + std::to_string(p)) / "src";
        for (int i = 0; i < kFilesPerProject; ++i) {
            const std::string package = "pkg" + std::to_string(i / 50);
            fs::create_directories(src / package);
            std::ofstream(src / package / ("C" + std::to_string(i) + ".java"))
                << "package " << package << ";\n\npublic class C" << i << " {\n    private int value = " << i
                << ";\n    public int value() { return value; }\n    public String text() { return \"C" << i
                << ":\" + value; }\n}\n";
        }
    }
}

void emptyOutputs(const fs::path& root) {
    for (int p = 0; p < kProjects; ++p) {
        std::error_code ignored;
        fs::remove_all(root / ("project" + std::to_string(p)) / "output" / "classes", ignored);
    }
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t found = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++found;
    return found;
}

struct Stats {
    std::vector<double> values;
    double best() const { return *std::min_element(values.begin(), values.end()); }
    double median() const {
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
};

} // namespace

} // namespace talvor

int main(int argc, char** argv) {
    using namespace talvor;
    std::string jdkHome;
    // The index's read of each built project's output folder on the UI thread, as it was before it
    // moved to the index's own thread: the figure to compare the longest step with.
    bool readOnUiThread = false;
    if (argc > 1 && std::string(argv[1]) == "--read-on-ui-thread") {
        readOnUiThread = true;
        --argc;
        ++argv;
    }
    if (argc > 1) {
        jdkHome = argv[1];
    } else if (const std::optional<JdkLayout> found = findFirstJdk()) {
        jdkHome = found->home;
    } else {
        std::cerr << "no JDK found (JAVA_HOME, javac on PATH, /usr/lib/jvm, /opt)\n";
        return 1;
    }
    const fs::path root = fs::temp_directory_path() / ("talvor-bench-wsbuild-" + std::to_string(getpid()));
    generate(root);

    ProfileRegistry profiles;
    AdmCompiler* jdk = profiles.addCompilerForJdkHome(jdkHome);
    if (jdk == nullptr) {
        std::cerr << jdkHome << " is no JDK home\n";
        return 1;
    }
    profiles.setDefaultCompiler(jdk);
    bench::QuietPrompter prompts;
    ProjectServices services(profiles, prompts);
    platform::PostedCallQueue ui;
    OutputTabHost host(nullptr);
    ProcessToolRunner processes(host, ui);
    RecordingRunner runner(processes);
    ProjectBuilder builder(runner, host, prompts);
    builder.setPromptForBuild(false);
    ProjectTaskActions actions(builder);
    services.output = &host;
    services.tools = &runner;
    if (!readOnUiThread)
        services.ui = &ui; // as the frame: the index reads each built project's classes on its own thread
    services.taskActions = &actions;
    AdmWorkspace workspace(services);
    for (int p = 0; p < kProjects; ++p) {
        const fs::path folder = root / ("project" + std::to_string(p));
        std::unique_ptr<AdmProject> project = std::make_unique<AdmAppProject>(services);
        project->setFullPath((folder / ("project" + std::to_string(p) + ".cpj")).string());
        project->setOutputPath((folder / "output").string());
        project->addSourceRoot((folder / "src").string());
        workspace.addProject(project, p == 0);
    }
    ProcessEndRouter ends(host, builder, nullptr,
                          ProcessEndRouter::Frame{[] { return false; }, [&] { return &workspace; }, [] {}});
    runner.setEndListener(&ends);

    const std::string completed = ">Build Process Completed";
    Stats ours;
    Stats peer;
    Stats longestStep;
    Stats settled;
    for (int round = 0; round < kRounds; ++round) {
        // Build Workspace, as the command does it after the save.
        emptyOutputs(root);
        builder.waitForBackup(60000);
        host.clear(OutputPane::Build);
        runner.commands.clear();
        double longest = 0;
        const auto start = Clock::now();
        workspace.tasks().buildAll();
        longest = msSince(start);
        while (count(host.pane(OutputPane::Build).text(), completed) < kProjects && msSince(start) < 600000) {
            const auto step = Clock::now();
            if (ui.runPending() > 0)
                longest = std::max(longest, msSince(step));
            else
                usleep(200);
        }
        const double build = msSince(start);
        if (count(host.pane(OutputPane::Build).text(), completed) < kProjects ||
            runner.commands.size() != kProjects) {
            std::cerr << "the build did not complete:\n" << host.pane(OutputPane::Build).text() << '\n';
            return 1;
        }
        // The last project's index read ends the step; the UI thread still takes posted calls meanwhile.
        while (runner.isRunning(OutputPane::Build) || workspace.tasks().isStepInFlight()) {
            const auto step = Clock::now();
            if (ui.runPending() > 0)
                longest = std::max(longest, msSince(step));
            else
                usleep(200);
        }
        settled.values.push_back(msSince(start));
        ours.values.push_back(build);
        longestStep.values.push_back(longest);

        // The same three javac argument vectors, back to back.
        emptyOutputs(root);
        builder.waitForBackup(60000);
        for (const CommandSpec& command : runner.commands) {
            if (!command.workingFolder.empty())
                fs::create_directories(command.workingFolder);
        }
        const auto peerStart = Clock::now();
        for (const CommandSpec& command : runner.commands) {
            platform::Process process;
            platform::Process::Options options;
            options.argv = command.argv;
            options.environmentOverlay = command.envOverlay;
            options.workingFolder = command.workingFolder;
            if (!process.start(options)) {
                std::cerr << "javac did not start: " << process.errorText() << '\n';
                return 1;
            }
            std::string output, errors;
            while (process.readAvailable(output, errors, 1000) != platform::Process::ReadResult::Finished) {
            }
            process.wait(600000);
        }
        peer.values.push_back(msSince(peerStart));
    }
    builder.waitForBackup(60000);
    std::printf("output folders read into the index %s\n",
                readOnUiThread ? "on the UI thread" : "on the index's own thread");
    std::printf("Build Workspace, %d projects of %d files: best %.0f ms, median %.0f ms\n", kProjects,
                kFilesPerProject, ours.best(), ours.median());
    std::printf("to the queue idle (the last project's index read done): best %.0f ms, median %.0f ms\n",
                settled.best(), settled.median());
    std::printf("the same %d javac argvs back to back:   best %.0f ms, median %.0f ms\n", kProjects,
                peer.best(), peer.median());
    std::printf("ratio: best %.3f, median %.3f\n", ours.best() / peer.best(), ours.median() / peer.median());
    std::printf("longest UI-thread step meanwhile: best %.1f ms, median %.1f ms, worst %.1f ms\n",
                longestStep.best(), longestStep.median(),
                *std::max_element(longestStep.values.begin(), longestStep.values.end()));
    std::error_code ignored;
    fs::remove_all(root, ignored);
    return 0;
}
