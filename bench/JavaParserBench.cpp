// Java parsing (lexer and parser, sources already in memory) over a tree of sources, in one run
// beside the JDK compiler's own parser (JavacTask.parse through JavacParseDriver, warm rounds in
// one virtual machine, sources in memory too) and beside ctags indexing the same files. Prints
// lines per second on one thread and on all cores, the memory that the trees of all files keep
// alive, and the time ratios.
//
// usage: bench-java-parser [FOLDER]   (default: java.base from the JDK's src.zip, unpacked to a
//                                      temporary folder with unzip)

#include "bench/BenchMemory.h"
#include "bench/JavaBaseSources.h"
#include "core/InternedText.h"
#include "sourcemodel/JavaSourceParse.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace talvor {

namespace fs = std::filesystem;

namespace {

constexpr int kRuns = 3;
constexpr int kJavacRounds = 10;
constexpr int kJavacColdRounds = 3;

struct Corpus {
    std::vector<fs::path> files;
    std::vector<std::string> texts;
    long long lines = 0;
    long long bytes = 0;
};

Corpus readCorpus(const std::vector<fs::path>& files) {
    Corpus corpus;
    corpus.files = files;
    for (const fs::path& file : corpus.files) {
        std::ifstream in(file, std::ios::binary);
        std::string& text =
            corpus.texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        corpus.lines += std::count(text.begin(), text.end(), '\n');
        corpus.bytes += static_cast<long long>(text.size());
    }
    return corpus;
}

JavaSourceParse parseText(const std::string& text) {
    return JavaSourceParse::runSource(text, "Bench.java");
}

double secondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double bestOf(int runs, const std::function<void()>& work) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i)
        best = std::min(best, secondsOf(work));
    return best;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::size_t countNodes(const NodeRef& first, std::size_t& ranged) {
    std::size_t count = 0;
    std::vector<NodeRef> pending{first};
    while (!pending.empty()) {
        NodeRef node = pending.back();
        pending.pop_back();
        for (; node; node = node->getNextSibling()) {
            ++count;
            if (node->isRanged())
                ++ranged;
            if (node->getFirstChild())
                pending.push_back(node->getFirstChild());
        }
    }
    return count;
}

struct TreeMemory {
    std::size_t retained = 0; // growth of the resident set
    // Growth of the allocator's own count; signed, as it moves in steps and the texts interned on
    // the way are taken off it.
    std::ptrdiff_t retainedHeap = 0;
    std::size_t nodes = 0;
    std::size_t residentAfterRelease = 0;
    std::size_t interned = 0;
    std::size_t rangedNodes = 0;
    std::size_t arenaUsed = 0;     // node bytes the trees' arenas handed out
    std::size_t arenaReserved = 0; // bytes of the arenas' pages
};

// The trees of all files kept alive at once, as an open project keeps them, measured in a child
// process: its heap has parsed nothing yet (an allocator keeps the pages of freed trees for reuse,
// which would hide what new trees take) and the parent's heap stays as the timed passes expect it.
// The resident set's growth counts what the allocator took from the system under any allocator;
// its own count says what it holds. Texts interned on the way stay for the process, shared by
// every later parse: not counted.
bool measureTreeMemory(const Corpus& corpus, TreeMemory& result) {
    int channel[2];
    if (::pipe(channel) != 0)
        return false;
    std::fflush(stdout); // the child must not print what the parent has buffered
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        ::close(channel[0]);
        TreeMemory memory;
        {
            std::vector<KeptNode> trees;
            trees.reserve(corpus.texts.size());
            const std::size_t resident = bench::residentBytes();
            const std::size_t heap = bench::heapBytes();
            const std::size_t internedBefore = InternedText::bytesHeld();
            for (const std::string& text : corpus.texts)
                trees.push_back(parseText(text).tree);
            memory.interned = InternedText::bytesHeld() - internedBefore;
            memory.retained = bench::residentBytes() - resident - memory.interned;
            memory.retainedHeap = static_cast<std::ptrdiff_t>(bench::heapBytes()) -
                                  static_cast<std::ptrdiff_t>(heap) -
                                  static_cast<std::ptrdiff_t>(memory.interned);
            for (const KeptNode& tree : trees) {
                memory.nodes += countNodes(tree, memory.rangedNodes);
                if (tree) {
                    memory.arenaUsed += tree.tree()->bytesUsed();
                    memory.arenaReserved += tree.tree()->bytesReserved();
                }
            }
            trees.clear();
            const std::size_t after = bench::residentBytes();
            memory.residentAfterRelease = after > resident ? after - resident : 0;
        }
        const bool written =
            ::write(channel[1], &memory, sizeof memory) == static_cast<ssize_t>(sizeof memory);
        ::_exit(written ? 0 : 1);
    }
    ::close(channel[1]);
    const bool read = ::read(channel[0], &result, sizeof result) == static_cast<ssize_t>(sizeof result);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return read && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct JavacRounds {
    std::vector<double> seconds;
    long long units = 0;
    long long errors = 0;
};

// Compiles the driver into `work` and runs its rounds over the files of `listFile`.
bool runJavacDriver(const fs::path& work, const fs::path& listFile, JavacRounds& result) {
    const fs::path classes = work / "driver-classes";
    fs::create_directories(classes);
    if (!runBenchProgram({"javac", "-d", classes.string(),
                          std::string(TALVOR_BENCH_SOURCE_DIR) + "/JavacParseDriver.java"}))
        return false;
    std::string output;
    if (!runBenchProgram({"java", "-Xss16m", "-cp", classes.string(), "JavacParseDriver",
                          std::to_string(kJavacRounds), listFile.string()},
                         &output))
        return false;
    std::istringstream lines(output);
    std::string word;
    int round = 0;
    double seconds = 0;
    long long units = 0;
    long long errors = 0;
    while (lines >> word >> round >> seconds >> units >> errors) {
        if (word != "round")
            return false;
        result.seconds.push_back(seconds);
        result.units = units;
        result.errors = errors;
    }
    return static_cast<int>(result.seconds.size()) == kJavacRounds;
}

} // namespace

} // namespace talvor

using namespace talvor;

int main(int argc, char** argv) {
    const JavaBaseSources sources(argc > 1 ? fs::path(argv[1]) : fs::path());
    if (!sources.ok())
        return 1;
    const fs::path& work = sources.workFolder();
    const Corpus corpus = readCorpus(sources.files());
    const fs::path listFile = work / "files.txt";
    {
        std::ofstream list(listFile);
        for (const fs::path& file : corpus.files)
            list << file.string() << '\n';
    }
    const double lines = static_cast<double>(corpus.lines);
    const double megabytes = static_cast<double>(corpus.bytes) / 1e6;
    std::printf("files %zu, lines %lld, bytes %lld; allocator %s\n", corpus.files.size(), corpus.lines,
                corpus.bytes, bench::mallocDescription().c_str());

    // Memory, before anything else parses.
    TreeMemory memory;
    const bool memoryOk = measureTreeMemory(corpus, memory);

    // One thread.
    long long syntaxErrors = 0;
    const double oneThread = bestOf(kRuns, [&] {
        syntaxErrors = 0;
        for (const std::string& text : corpus.texts)
            syntaxErrors += static_cast<long long>(parseText(text).errors.size());
    });

    // All cores: one parser per thread, the threads taking the next file of the shared list.
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    const double allCores = bestOf(kRuns, [&] {
        std::atomic<std::size_t> next{0};
        std::vector<std::thread> pool;
        for (unsigned t = 0; t < threads; ++t)
            pool.emplace_back([&] {
                for (std::size_t i = next++; i < corpus.texts.size(); i = next++)
                    parseText(corpus.texts[i]);
            });
        for (std::thread& thread : pool)
            thread.join();
    });

    // The JDK compiler's parser, warm.
    JavacRounds javac;
    const bool javacOk = runJavacDriver(work, listFile, javac);
    double javacMedian = 0;
    double javacBest = 0;
    if (javacOk) {
        const std::vector<double> warm(javac.seconds.begin() + kJavacColdRounds, javac.seconds.end());
        javacMedian = median(warm);
        javacBest = *std::min_element(warm.begin(), warm.end());
    }

    // ctags over the same files (it reads them from the page cache).
    bool ctagsOk = true;
    const double ctags = bestOf(kRuns, [&] {
        ctagsOk =
            runBenchProgram({"ctags", "--languages=Java", "-f", "/dev/null", "-L", listFile.string()}) &&
            ctagsOk;
    });

    std::printf("JavaParser, 1 thread     : %8.3f s  %10.0f lines/s  %6.1f MB/s  (%lld syntax errors)\n",
                oneThread, lines / oneThread, megabytes / oneThread, syntaxErrors);
    std::printf("JavaParser, %2u threads   : %8.3f s  %10.0f lines/s  %6.1f MB/s  (speed-up %.2f)\n", threads,
                allCores, lines / allCores, megabytes / allCores, oneThread / allCores);
    if (memoryOk) {
        const double n = static_cast<double>(memory.nodes);
        std::printf(
            "retained trees, resident : %8.1f MB  %6.0f bytes/line  %6.1f bytes/node  (%zu nodes; %.1f MB "
            "more resident after release than before; interned texts %.1f MB)\n",
            static_cast<double>(memory.retained) / 1e6, static_cast<double>(memory.retained) / lines,
            static_cast<double>(memory.retained) / n, memory.nodes,
            static_cast<double>(memory.residentAfterRelease) / 1e6,
            static_cast<double>(memory.interned) / 1e6);
        std::printf(
            "retained trees, heap     : %8.1f MB  %6.0f bytes/line  %6.1f bytes/node  (the allocator's own "
            "count; the trees' pages are outside it)\n",
            static_cast<double>(memory.retainedHeap) / 1e6, static_cast<double>(memory.retainedHeap) / lines,
            static_cast<double>(memory.retainedHeap) / n);
        std::printf(
            "retained trees, arenas   : %8.1f MB  %6.0f bytes/line  %6.1f bytes/node  (%.1f MB in their "
            "pages; %zu ranged nodes)\n",
            static_cast<double>(memory.arenaUsed) / 1e6, static_cast<double>(memory.arenaUsed) / lines,
            static_cast<double>(memory.arenaUsed) / n, static_cast<double>(memory.arenaReserved) / 1e6,
            memory.rangedNodes);
    } else {
        std::printf("retained trees           : failed\n");
    }
    if (javacOk) {
        std::printf(
            "javac parse, warm        : %8.3f s  %10.0f lines/s  (median of %d warm rounds; best %.3f s; "
            "first round %.3f s; %lld units, %lld errors)\n",
            javacMedian, lines / javacMedian, kJavacRounds - kJavacColdRounds, javacBest, javac.seconds[0],
            javac.units, javac.errors);
    } else {
        std::printf("javac parse              : failed\n");
    }
    std::printf("ctags                    : %8.3f s  %10.0f lines/s%s\n", ctags, lines / ctags,
                ctagsOk ? "" : "  (ctags failed)");
    if (javacOk)
        std::printf("parser time / javac warm parse time (1 thread) : %.2f\n", oneThread / javacMedian);
    std::printf("parser time / ctags time (1 thread)            : %.2f\n", oneThread / ctags);
    return javacOk && ctagsOk && memoryOk ? 0 : 1;
}
