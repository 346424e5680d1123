// What the output panes and the run command cost the user:
// - output throughput: a tool writing 64 MB of text lines, read by the tool runner, decoded and
//   appended to the run pane's model on the UI thread, beside a plain read of the same child's pipe;
// - Run of an up-to-date 2,000-file project: the pre-run class check, the command and the start, to
//   the program's first line, beside starting the same argument vector directly.
//
// usage: bench-tool-runner [JDK_HOME]   (default: the JDK that JDK discovery finds first)

#include "bench/QuietPrompter.h"
#include "core/JdkDiscovery.h"
#include "platform/PostedCallQueue.h"
#include "platform/Process.h"
#include "project/build/ProcessToolRunner.h"
#include "project/build/ProjectBuilder.h"
#include "project/model/AdmAppProject.h"
#include "project/model/AdmAppRunProfile.h"
#include "project/model/AdmCompiler.h"
#include "project/model/ProjectServices.h"
#include "project/model/UserPrompter.h"
#include "project/output/OutputTabHost.h"
#include "project/settings/ProfileRegistry.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace talvor {

namespace fs = std::filesystem;

namespace {

// head cuts the endless stream from yes at exactly 67,108,864 bytes, which is 64 times 1,048,576,
// so the amount of text does not depend on the length of the line. Both halves of the throughput
// measurement run this same command.
constexpr const char* kWriter =
    "yes 'a line of tool output, as javac or a program writes it' | head -c 67108864";

// Times a single call of the work, on the steady clock, which a change of the system time does not
// move.
double seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Counts the ends of tools in whatever pane they ran. The count is not reset, so a wait for the
// next end has to ask for the present count plus one.
struct Ends : ToolEndListener {
    void toolEnded(const ToolEnd&) override { ++count; }
    int count = 0;
};

// Runs the UI queue until the pane's text holds `marker` or the tool ended `ends` times.
void pump(platform::PostedCallQueue& ui, const OutputTabHost& host, OutputPane pane,
          const std::string& marker, const Ends& ends, int endCount) {
    // With an empty marker only the count of ends stops the loop. With a marker, the count is the
    // second way out, for a program that ends without printing it. The whole text of the pane is
    // searched on each turn, so a marker left from an earlier run would end the wait at once.
    while (ends.count < endCount &&
           (marker.empty() || host.pane(pane).text().find(marker) == std::string::npos))
        ui.waitAndRunPending(20);
}

void throughput() {
    // The baseline covers starting the shell as well as reading its pipe, as the measurement
    // through the runner does.
    std::size_t plainBytes = 0;
    const double plain = seconds([&] {
        platform::Process process;
        platform::Process::Options options;
        options.argv = {"/bin/sh", "-c", kWriter};
        process.start(options);
        std::string output, errors;
        // The text is counted and dropped after each read, so the baseline does not pay for
        // holding 64 MB.
        while (process.readAvailable(output, errors, 1000) != platform::Process::ReadResult::Finished) {
            plainBytes += output.size();
            output.clear();
        }
        // Bytes delivered by the call that answers Finished do not pass through the loop body, so
        // they are added here.
        plainBytes += output.size();
        process.wait(10000);
    });
    platform::PostedCallQueue ui;
    Ends ends;
    OutputTabHost host(nullptr);
    ProcessToolRunner runner(host, ui);
    runner.setEndListener(&ends);
    // The clock stops only when the end of the tool has been delivered through the queue, which
    // this thread runs inside pump.
    const double pane = seconds([&] {
        CommandSpec command;
        command.argv = {"/bin/sh", "-c", kWriter};
        runner.start(OutputPane::Run, command);
        pump(ui, host, OutputPane::Run, "", ends, 1);
    });
    // Here a megabyte is 1 << 20 bytes, so the full output prints as 64. The pane's rate below
    // uses the size of the text the pane holds, while the ratio compares the two times: above 1
    // means that the runner took longer.
    const double mb = static_cast<double>(plainBytes) / (1 << 20);
    std::cout << "output " << mb << " MB: plain pipe read " << mb / plain
              << " MB/s, runner into the pane model "
              << host.pane(OutputPane::Run).text().size() / double(1 << 20) / pane << " MB/s, ratio "
              << pane / plain << '\n';
}

void runUpToDate(const std::string& jdkHome) {
    // The process id in the name keeps two benchmarks running at once out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("talvor-bench-run-" + std::to_string(::getpid()));
    fs::create_directories(folder / "src");
    // A hundred classes go to each of 20 packages: class 250 becomes src/p2/C250.java, in package
    // p2.
    for (int i = 0; i < 2000; ++i) {
        const fs::path package = folder / "src" / ("p" + std::to_string(i / 100));
        fs::create_directories(package);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, well before the compiler reads it.
        std::ofstream(package / ("C" + std::to_string(i) + ".java"))
            << "package p" << i / 100 << ";\npublic class C" << i << " { public int f() { return " << i
            << "; } }\n";
    }
    std::ofstream(folder / "src" / "Main.java")
        << "public class Main { public static void main(String[] a) { System.out.println(\"started\"); } }\n";

    ProfileRegistry profiles;
    AdmCompiler* jdk = profiles.addCompilerForJdkHome(jdkHome);
    if (jdk == nullptr) {
        std::cerr << jdkHome << " is no JDK home\n";
        return;
    }
    profiles.setDefaultCompiler(jdk);
    bench::QuietPrompter prompts;
    ProjectServices services(profiles, prompts);
    AdmAppProject project(services);
    project.setFullPath((folder / "bench.cpj").string());
    project.createDefaultRunProfile();
    project.setOutputPath((folder / "output").string());
    project.addSourceRoot((folder / "src").string());
    // The cast is to a reference, so a run profile of another type throws std::bad_cast instead of
    // giving a null pointer.
    auto& profile = dynamic_cast<AdmAppRunProfile&>(*project.getActiveRunProfile());
    profile.setMainClass("Main");

    platform::PostedCallQueue ui;
    Ends ends;
    OutputTabHost host(nullptr);
    ProcessToolRunner runner(host, ui);
    runner.setEndListener(&ends);
    ProjectBuilder builder(runner, host, prompts);
    // This first compile brings the project up to date for the rounds below; its time is printed
    // but is no part of the ratio.
    const double build = seconds([&] {
        builder.compile(project);
        pump(ui, host, OutputPane::Build, "", ends, 1);
    });
    std::cout << "compiled 2,001 files in " << build << " s\n";

    // The command is made once, outside the timed calls, so the direct start pays for neither the
    // class check nor the making of the command.
    const RunCommand direct = profile.getCommandLine(false, false);
    std::vector<double> viaRun, viaArgv;
    // The two ways alternate within a round, so a slow spell of the machine tends to touch both
    // and not just one.
    for (int round = 0; round < 5; ++round) {
        host.clear(OutputPane::Run);
        viaRun.push_back(seconds([&] {
            builder.execute(project, profile, false, false);
            pump(ui, host, OutputPane::Run, "started", ends, ends.count + 1);
        }));
        pump(ui, host, OutputPane::Run, "", ends, ends.count + 1);
        // The text of the run before contains "started", on which the next pump would return
        // immediately.
        host.clear(OutputPane::Run);
        viaArgv.push_back(seconds([&] {
            runner.start(OutputPane::Run, *direct.command);
            pump(ui, host, OutputPane::Run, "started", ends, ends.count + 1);
        }));
        pump(ui, host, OutputPane::Run, "", ends, ends.count + 1);
    }
    // Of five sorted times, index 2 is the median, so one slow round does not set the result.
    std::sort(viaRun.begin(), viaRun.end());
    std::sort(viaArgv.begin(), viaArgv.end());
    std::cout << "Run of the up-to-date project to the program's first line: median " << viaRun[2] * 1000
              << " ms; the same argv started directly: median " << viaArgv[2] * 1000 << " ms; ratio "
              << viaRun[2] / viaArgv[2] << '\n';
    // The overload with an error code does not throw, so a file that cannot be removed does not
    // end the benchmark after its results are printed.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

} // namespace

} // namespace talvor

using namespace talvor;

int main(int argc, char** argv) {
    std::string jdk;
    if (argc > 1) {
        jdk = argv[1];
    } else if (const std::optional<talvor::JdkLayout> found = talvor::findFirstJdk()) {
        jdk = found->home;
    } else {
        std::cerr << "no JDK found (JAVA_HOME, javac on PATH, /usr/lib/jvm, /opt)\n";
        return 1;
    }
    throughput();
    runUpToDate(jdk);
    return 0;
}
