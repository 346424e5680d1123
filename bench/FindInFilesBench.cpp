// Find in Files over java.base (3,102 files, 49 MB, warm cache): plain text, case-insensitive and a
// regular expression, through the search engine and its worker into the results model as the IDE
// runs it, beside ripgrep on one thread and GNU grep printing the same lines through a pipe, in one
// run; best of three. Reports the total, the time to the first result line, MB/s, the longest step
// on the UI thread, and the match counts beside ripgrep's --count-matches. Then Replace All x -> xx
// over 200 files (written safely) beside sed -i on copies of the same files.
//
// usage: bench-find-in-files [FOLDER]   (default: java.base unpacked from the JDK's src.zip)

#include "bench/BenchTiming.h"
#include "bench/JavaBaseSources.h"
#include "bench/QuietPrompter.h"
#include "editors/search/ProjectTargetProvider.h"
#include "editors/search/SearchUtil.h"
#include "platform/PostedCallQueue.h"
#include "project/model/AdmAppProject.h"
#include "project/model/ProjectServices.h"
#include "project/settings/ProfileRegistry.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace talvor {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The figures of one search, times in seconds. A firstLine of 0 also means that no result line has
// been seen yet, which the callback in findInFiles relies on.
struct Run {
    double seconds = 0;
    double firstLine = 0;
    double longestUiStep = 0;
    std::size_t matches = 0;
};

// One Find in Files as the IDE runs it: the worker posts, the UI thread writes into the model.
Run findInFiles(AdmProject& project, bench::QuietPrompter& prompter, const FindOptions& options) {
    Run run;
    ProjectTargetProvider provider({&project});
    platform::PostedCallQueue uiThread;
    Clock::time_point start;
    bool headerSeen = false;
    // The first text the model reports is taken as the header and only sets headerSeen; the second
    // sets firstLine, and later ones leave it alone because it is no longer 0. The lambda holds
    // references to run, start and headerSeen, so they are declared before the model.
    SearchResultsModel pane([&](std::string_view) {
        if (headerSeen && run.firstLine == 0)
            run.firstLine = secondsSince(start);
        headerSeen = true;
    });
    // The engine gets the queue that this thread drains below. The model is therefore written
    // here, on the thread that plays the UI thread, and the search advances only while the loop
    // keeps running posted calls.
    SearchUtil engine(provider, prompter, pane, &uiThread);
    start = Clock::now();
    engine.prepareSearch(options);
    engine.findInFiles();
    const auto drain = [&] {
        const Clock::time_point step = Clock::now();
        // A round in which no posted call ran is left out of longestUiStep.
        const bool ran = uiThread.waitAndRunPending(20) > 0;
        if (ran)
            run.longestUiStep = std::max(run.longestUiStep, secondsSince(step) - 0.0);
    };
    while (engine.searching())
        drain();
    // Calls may still be queued when the loop ends. Joining up with the worker first and then
    // running what is left puts the last results into the model before the clock stops and the
    // matches are counted.
    engine.waitForWorker();
    uiThread.runPending();
    run.seconds = secondsSince(start);
    for (const OutputSearchLine& record : pane.records())
        run.matches += record.kind == OutputSearchLine::kMatch ? 1 : 0;
    return run;
}

// Adds up ripgrep's per-file counts: "/src/A.java:3" and "/src/B.java:4" give 7. The last colon is
// the one that splits, since a path may hold colons itself. A line without a colon is read as a
// bare number, the form ripgrep uses when it searches a single file. Empty output gives 0, and a
// line with no number there makes std::stoul throw.
std::size_t sumCounts(const std::string& output) {
    std::size_t total = 0;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t colon = line.rfind(':');
        total += std::stoul(colon == std::string::npos ? line : line.substr(colon + 1));
    }
    return total;
}

// The output is captured and dropped, so the time includes producing and passing on the result
// lines, as the engine's time includes filling its model.
double bestOfProgram(const std::vector<std::string>& argv) {
    return bench::bestSeconds([&] {
        std::string output;
        runBenchProgram(argv, &output);
    });
}

} // namespace

} // namespace talvor

using namespace talvor;

int main(int argc, char** argv) {
    JavaBaseSources sources(argc > 1 ? fs::path(argv[1]) : fs::path());
    if (!sources.ok())
        return 1;
    const std::string root = sources.root().string();
    std::uintmax_t bytes = 0;
    for (const fs::path& file : sources.files())
        bytes += fs::file_size(file);
    ProfileRegistry profiles;
    bench::QuietPrompter prompter;
    ProjectServices services(profiles, prompter);
    AdmAppProject project(services);
    project.setFullPath((sources.workFolder() / "bench.cpj").string());
    project.addSourceRoot(root);
    project.listRootFolders();
    std::cout << sources.files().size() << " files, " << bytes / (1024 * 1024) << " MB\n";

    // One query spelled for three programs. The rg arguments serve twice, for the timed search and
    // for the match count, so both use the same pattern.
    struct Case {
        const char* name;
        FindOptions options;
        std::vector<std::string> rg;   // after "rg"
        std::vector<std::string> grep; // after "grep"
    };
    FindOptions plain;
    plain.findText = "String";
    plain.matchCase = true;
    FindOptions caseless;
    caseless.findText = "exception";
    FindOptions regex;
    // Matches whole words such as "IllegalStateException", but not a bare "Exception", because a
    // capital letter must come before that part. The rg form below writes the word edges as \b
    // instead of \< and \>.
    regex.findText = "\\<[A-Z][A-Za-z]*Exception\\>";
    regex.regularExpression = true;
    regex.matchCase = true;
    const std::vector<Case> cases = {
        {"plain", plain, {"-F", "String"}, {"-F", "String"}},
        {"case-insensitive", caseless, {"-i", "-F", "exception"}, {"-i", "-F", "exception"}},
        {"regex", regex, {"\\b[A-Z][A-Za-z]*Exception\\b"}, {"-E", "\\<[A-Z][A-Za-z]*Exception\\>"}},
    };
    std::cout << std::fixed << std::setprecision(1);
    for (const Case& c : cases) {
        findInFiles(project, prompter, c.options); // warm the cache
        // The whole Run of the fastest round is kept, so the first-line time, longest step and
        // match count belong to the same search as the total. The huge starting time lets the
        // first round win.
        Run best;
        best.seconds = 1e9;
        for (int i = 0; i < 3; ++i) {
            const Run run = findInFiles(project, prompter, c.options);
            if (run.seconds < best.seconds)
                best = run;
        }
        // With -uu ripgrep also searches ignored and hidden files, so its file set is not cut down
        // by ignore rules. The pattern arguments go after these options and the folder goes last.
        std::vector<std::string> rg = {"rg", "-j1", "-uu", "-n", "--column"};
        rg.insert(rg.end(), c.rg.begin(), c.rg.end());
        rg.push_back(root);
        // This counts matches, not lines: a line holding "String" twice adds 2, which makes the
        // sum comparable with the engine's match records.
        std::vector<std::string> count = {"rg", "-j1", "-uu", "--count-matches"};
        count.insert(count.end(), c.rg.begin(), c.rg.end());
        count.push_back(root);
        std::vector<std::string> grep = {"grep", "-rn"};
        grep.insert(grep.end(), c.grep.begin(), c.grep.end());
        grep.push_back(root);
        const double rgSeconds = bestOfProgram(rg);
        const double grepSeconds = bestOfProgram(grep);
        std::string counts;
        runBenchProgram(count, &counts);
        const std::size_t rgMatches = sumCounts(counts);
        // Stream precision stays set until changed, so the ratios switch to two decimals and the
        // end of the statement goes back to one for the next case.
        std::cout << c.name << ": " << best.matches << " matches (rg --count-matches " << rgMatches << ")\n"
                  << "  talvor " << best.seconds * 1000 << " ms (first line " << best.firstLine * 1000
                  << " ms, " << bytes / best.seconds / (1024 * 1024) << " MB/s, longest UI-thread step "
                  << best.longestUiStep * 1000 << " ms)\n"
                  << "  rg -j1 " << rgSeconds * 1000 << " ms, grep -rn " << grepSeconds * 1000
                  << " ms; talvor/rg " << std::setprecision(2) << best.seconds / rgSeconds << ", talvor/grep "
                  << best.seconds / grepSeconds << std::setprecision(1) << '\n';
    }

    // Replace All over 200 files: our copies and sed's copies of the same files.
    const fs::path ours = sources.workFolder() / "replace-ours";
    const fs::path theirs = sources.workFolder() / "replace-sed";
    // The g flag makes sed replace every x on a line instead of the first alone. Replaced text is
    // not scanned again, so "axxb" becomes "axxxxb".
    std::vector<std::string> sed = {"sed", "-i", "s/x/xx/g"};
    for (std::size_t i = 0; i < 200 && i < sources.files().size(); ++i) {
        // Copies are named by index, "0.java", "1.java" and so on, because files from different
        // packages can share a name and would overwrite each other in one flat folder.
        const std::string name = std::to_string(i) + ".java";
        fs::create_directories(ours);
        fs::create_directories(theirs);
        // Overwriting puts the original text back if a copy is already there, so both sides start
        // from the same content.
        fs::copy_file(sources.files()[i], ours / name, fs::copy_options::overwrite_existing);
        fs::copy_file(sources.files()[i], theirs / name, fs::copy_options::overwrite_existing);
        sed.push_back((theirs / name).string());
    }
    AdmAppProject replaceProject(services);
    replaceProject.setFullPath((sources.workFolder() / "replace.cpj").string());
    replaceProject.addSourceRoot(ours.string());
    replaceProject.listRootFolders();
    ProjectTargetProvider provider({&replaceProject});
    SearchResultsModel pane([](std::string_view) {});
    // No queue is passed here, unlike in findInFiles, so there is nothing to drain: replaceAll()
    // returns the number of replacements directly.
    SearchUtil engine(provider, prompter, pane);
    FindOptions replace;
    replace.findText = "x";
    replace.matchCase = true;
    replace.replaceText = "xx";
    // The clock starts after the copying and the project setup, so it covers only preparing the
    // search and replacing. The sed time includes starting its process, once for all files.
    const Clock::time_point start = Clock::now();
    engine.prepareSearch(replace);
    const int replaced = engine.replaceAll();
    const double replaceSeconds = secondsSince(start);
    const Clock::time_point sedStart = Clock::now();
    runBenchProgram(sed);
    const double sedSeconds = secondsSince(sedStart);
    std::cout << "Replace All x -> xx in 200 files: " << replaced << " replaced in " << replaceSeconds * 1000
              << " ms (on the UI thread), sed -i " << sedSeconds * 1000 << " ms; talvor/sed "
              << std::setprecision(2) << replaceSeconds / sedSeconds << '\n';
    return 0;
}
