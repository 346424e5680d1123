// Page recognition throughput over the JDK's API pages held in memory: the markup and script
// recognisers with the tag tree (one thread, then all cores), the whole page parse driver with how
// long each parse holds the database write mutex, beside reading the same bytes and beside
// `xmllint --html --noout` on the same files, in one run, with the ratios. Then the script lexer
// over jquery.js and jquery-ui.js.
//
// usage: bench-web-parser [API_FOLDER]   (default: the API pages openjdk-17-doc installs)

#include "parsers/java/TAdvNode.h"
#include "parsers/web/ES3Lexer.hpp"
#include "parsers/web/HtmlTagTree.h"
#include "parsers/web/WebLexerInput.h"
#include "platform/Process.h"
#include "sourcemodel/HtmlSource.h"
#include "sourcemodel/PageParse.h"

#include "bench/BenchTiming.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace talvor {

namespace fs = std::filesystem;

using bench::bestSeconds;
using bench::readFile;

namespace {

// Files handed to one xmllint process: 1,000 files make three runs, of 400, 400 and 200. Batches
// keep the argument vector bounded while spreading the cost of starting a process over many files.
constexpr std::size_t kXmllintBatch = 400;

// Runs a program from its argument vector, its output read and dropped.
bool runQuietly(const std::vector<std::string>& argv) {
    platform::Process process;
    platform::Process::Options options;
    options.argv = argv;
    options.captureOutput = true;
    if (!process.start(options)) {
        std::cerr << argv[0] << ": " << process.errorText() << '\n';
        return false;
    }
    std::string output;
    std::string errors;
    process.readToEnd(output, errors, 600000, 256 << 20);
    process.wait(600000);
    // Only the exited flag is tested and no exit code, so a program that ends by itself but
    // reports complaints about its input still counts as run.
    return process.exitStatus().exited;
}

// Guards the list while hold times are being added. The main function reads the list without the
// lock, after it has taken the observer away.
std::mutex holdsMutex;
std::vector<double> holds; // seconds

void noteHold(std::chrono::steady_clock::duration held) {
    const std::lock_guard<std::mutex> lock(holdsMutex);
    holds.push_back(std::chrono::duration<double>(held).count());
}

// Takes a copy, because it sorts the values. The index is capped at the last element: with ten
// values, 0.5 picks index 5, and 1.0 gives 10, capped to 9, the maximum. An empty list gives 0.
double percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t at =
        std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())));
    return values[at];
}

// Parses every step-th page from the first on, so callers can share the pages without a queue:
// with a step of 4, thread 1 takes pages 1, 5, 9 and so on. A first of 0 and a step of 1 cover all
// pages. The step must not be 0, or the loop would not advance.
std::size_t parsePages(const std::vector<std::string>& pages, std::size_t first, std::size_t step) {
    std::size_t tags = 0;
    for (std::size_t i = first; i < pages.size(); i += step) {
        HtmlTagTree tree;
        PageParse::run(pages[i], "page.html", 8, tree);
        tree.buildHierarchy();
        tags += tree.tagsByLine.size();
    }
    return tags;
}

void lexScript(const fs::path& path) {
    const std::string text = readFile(path);
    // An empty file is reported like a missing one, and the benchmark goes on without it.
    if (text.empty()) {
        std::printf("%s: missing\n", path.c_str());
        return;
    }
    long long tokens = 0;
    int errors = 0;
    const double seconds = bestSeconds([&] {
        antlr::LexerSharedInputState state = WebLexerInput::make(text);
        ES3Lexer lexer(state);
        lexer.setErrorOutput(nullptr);
        // Set back within the timed work, so a repeated pass does not add to the count of the one
        // before. The end-of-file token is not counted.
        tokens = 0;
        while (lexer.nextToken()->getType() != antlr::Token::EOF_TYPE)
            ++tokens;
        errors = lexer.errorCount();
    });
    std::printf("ES3Lexer %-28s: %8.3f s  %8.1f MB/s  (%lld tokens, %d errors)\n", path.filename().c_str(),
                seconds, static_cast<double>(text.size()) / seconds / 1e6, tokens, errors);
}

} // namespace

} // namespace talvor

using namespace talvor;

int main(int argc, char** argv) {
    const fs::path folder =
        argc > 1 ? fs::path(argv[1]) : fs::path("/usr/share/doc/openjdk-17-jre-headless/api");
    std::vector<fs::path> files;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives no files and leads to the message
    // below instead of an exception. An error during the walk ends it, and the files found so far
    // are kept.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file() && it->path().extension() == ".html")
            files.push_back(it->path());
    // Directory order is unspecified; sorting gives the threads' shares and the xmllint batches
    // the same files from run to run.
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::cerr << "no .html files below " << folder.string() << " (install openjdk-17-doc)\n";
        return 1;
    }
    // The pages are held in memory so that the parse times contain no file reading, which is timed
    // separately.
    std::vector<std::string> pages;
    double bytes = 0;
    for (const fs::path& file : files) {
        pages.push_back(readFile(file));
        bytes += static_cast<double>(pages.back().size());
    }
    const double megabytes = bytes / 1e6;

    // Collects results of the timed work and goes into the exit status, so the compiler cannot
    // drop that work as unused.
    std::size_t sink = 0;
    const double readSeconds = bestSeconds([&] {
        for (const fs::path& file : files)
            sink += readFile(file).size();
    });

    std::size_t tags = 0;
    const double oneSeconds = bestSeconds([&] { tags = parsePages(pages, 0, 1); });

    // hardware_concurrency may answer 0 when the number is unknown, which would start no thread at
    // all.
    const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
    const double allSeconds = bestSeconds([&] {
        std::vector<std::thread> threads;
        std::atomic<std::size_t> total{0};
        // The thread number is captured by value because the loop goes on changing it; the rest is
        // captured by reference and outlives the threads, which are joined within the same call.
        for (unsigned t = 0; t < cores; ++t)
            threads.emplace_back([&, t] { total += parsePages(pages, t, cores); });
        for (std::thread& thread : threads)
            thread.join();
        sink += total.load();
    });

    // Set only around the driver's pass, so the list holds the times of that pass alone.
    HtmlSource::setWriteHoldObserver(&noteHold);
    // The models stay alive past the timing, which keeps their destruction out of it and lets the
    // tag trees be examined afterwards.
    std::vector<std::unique_ptr<HtmlSource>> models;
    const auto driverStart = std::chrono::steady_clock::now();
    for (const std::string& page : pages) {
        models.push_back(std::make_unique<HtmlSource>());
        std::istringstream in(page);
        models.back()->parseStream(in, "page.html", 8, nullptr, 0, 0);
    }
    const double driverSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - driverStart).count();
    HtmlSource::setWriteHoldObserver(nullptr);
    std::size_t closedHtml = 0;
    for (const auto& model : models) {
        const HtmlTagTree& tree = *model->getTagTree();
        const auto html = tree.tagsByName.find("html");
        // A page without an html tag, or whose html tag has no end line above 0, is left out; the
        // count is printed beside the number of pages for comparison.
        if (html != tree.tagsByName.end() && TAdvNode::from(html->second)->getEndLine() > 0)
            ++closedHtml;
    }

    bool xmllintOk = true;
    const double xmllintSeconds = bestSeconds([&] {
        for (std::size_t at = 0; at < files.size(); at += kXmllintBatch) {
            std::vector<std::string> argv{"xmllint", "--html", "--noout"};
            for (std::size_t i = at; i < std::min(files.size(), at + kXmllintBatch); ++i)
                argv.push_back(files[i].string());
            // The call stands on the left of the && so that the remaining batches still run after
            // a failure; the other way round they would be skipped and the time would come out too
            // short. One failure keeps the flag false.
            xmllintOk = runQuietly(argv) && xmllintOk;
        }
    });

    const auto rate = [&](double seconds) { return megabytes / seconds; };
    std::printf("pages %zu, %.1f MB, tags %zu, html elements closed %zu\n", files.size(), megabytes, tags,
                closedHtml);
    std::printf("read bytes            : %8.3f s  %8.1f MB/s\n", readSeconds, rate(readSeconds));
    std::printf("recognisers, 1 thread : %8.3f s  %8.1f MB/s\n", oneSeconds, rate(oneSeconds));
    std::printf("recognisers, %2u threads: %7.3f s  %8.1f MB/s\n", cores, allSeconds, rate(allSeconds));
    std::printf("whole driver, 1 thread: %8.3f s  %8.1f MB/s\n", driverSeconds, rate(driverSeconds));
    std::printf("write-mutex hold per file: p50 %.1f us, p99 %.1f us, max %.1f us\n",
                percentile(holds, 0.5) * 1e6, percentile(holds, 0.99) * 1e6, percentile(holds, 1.0) * 1e6);
    std::printf("xmllint --html --noout: %8.3f s  %8.1f MB/s%s\n", xmllintSeconds, rate(xmllintSeconds),
                xmllintOk ? "" : "  (xmllint failed to run)");
    // All rates share the same number of megabytes, so a ratio of rates is the inverse ratio of
    // the times: 2 s against 4 s for xmllint gives 4 / 2 = 2.00.
    std::printf("recognisers (1 thread) MB/s / xmllint MB/s : %.2f\n", xmllintSeconds / oneSeconds);
    std::printf("recognisers (1 thread) MB/s / read MB/s    : %.2f\n", readSeconds / oneSeconds);

    lexScript("/usr/share/javascript/jquery/jquery.js");
    lexScript("/usr/share/javascript/jquery-ui/jquery-ui.js");
    // Success needs xmllint to have run in all batches; a missing script file does not change the
    // status.
    return sink > 0 && xmllintOk ? 0 : 1;
}
