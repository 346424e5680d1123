// The whole Java parse driver (lexer, parser, then under the database locks the tree parser that
// rebuilds the file's model and files its types in their package) over a tree of sources, with
// the JDK 17 loaded as the bootstrap class path as the IDE has it, beside the lexer and parser
// alone over the same files in the same run. Prints files and lines per second on one thread, the
// ratio of the two, and how long each parse held the database write mutex: what the user
// interface, which takes that mutex for every symbol access, would have to wait at worst.
//
// usage: bench-source-model [FOLDER]   (default: java.base from the JDK's src.zip, unpacked to a
//                                       temporary folder with unzip and removed afterwards)

#include "bench/BenchMemory.h"
#include "bench/BenchTiming.h"
#include "bench/JavaBaseSources.h"
#include "classpath/BootstrapLoader.h"
#include "classpath/PackageManager.h"
#include "core/JdkDiscovery.h"
#include "sourcemodel/JavaSourceFile.h"
#include "sourcemodel/JavaSourceParse.h"

#include <antlr/ANTLRException.hpp>

#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace talvor {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kWaitMs = 30U * 60U * 1000U;
constexpr int kTabWidth = 8;

// The write-mutex holds of the parses, in milliseconds, and the file each belongs to.
struct Hold {
    double ms;
    std::size_t file;
};
std::vector<Hold> holds;
std::size_t currentFile = 0;

void recordHold(Clock::duration held) {
    holds.push_back({std::chrono::duration<double, std::milli>(held).count(), currentFile});
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// This thread's minor page faults: on a virtual machine a fault on fresh memory can cost
// microseconds, so a pass that keeps what it allocates pays for its bytes a second time.
long threadMinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// The lines of the files (reading them also fills the page cache).
long long countLines(const std::vector<fs::path>& files) {
    long long lines = 0;
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        lines += std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n');
    }
    return lines;
}

bool loadBootstrap(const std::string& home) {
    const std::optional<talvor::JdkLayout> layout = talvor::describeJdkHome(home);
    if (!layout || layout->classArchives.empty()) {
        std::cerr << home << " is no JDK home with class archives\n";
        return false;
    }
    PathList paths;
    for (const std::string& archive : layout->classArchives)
        paths.push_back(String(archive).value());
    const auto start = Clock::now();
    BootstrapLoader::global().setBootstrapClassPath(paths);
    if (!PackageManager::core().getCorePackagesReady().wait(kWaitMs))
        return false;
    const double ready = secondsSince(start);
    // The loader's first packages are read before the parses start, so that they run alone.
    const bool loaded = PackageManager::core().waitForThreads(kWaitMs);
    std::cout << "JDK " << home << ": " << paths.size() << " archives, core packages ready in " << ready
              << " s, first packages loaded in " << secondsSince(start) << " s\n";
    return loaded;
}

double percentile(const std::vector<double>& sorted, double share) {
    return sorted.empty() ? 0
                          : sorted[static_cast<std::size_t>(share * static_cast<double>(sorted.size() - 1))];
}

struct Pass {
    double seconds = 0;
    double cpuSeconds = 0;
    long minorFaults = 0;
    double heapGrowthMb = 0;
    long long errors = 0;
    long failed = 0;
};

// The lexer and parser alone, reading each file from disk as the driver does.
Pass parseOnly(const std::vector<fs::path>& files) {
    Pass pass;
    const long faultsStart = threadMinorFaults();
    const std::size_t heapStart = bench::heapBytes();
    const auto start = Clock::now();
    const double cpuStart = bench::threadCpuSeconds();
    for (const fs::path& file : files) {
        try {
            std::ifstream in(file);
            pass.errors +=
                static_cast<long long>(JavaSourceParse::run(in, file.string(), kTabWidth).errors.size());
        } catch (const antlr::ANTLRException& e) {
            ++pass.failed;
            std::cerr << file.string() << ": " << e.toString() << '\n';
        }
    }
    pass.seconds = secondsSince(start);
    pass.cpuSeconds = bench::threadCpuSeconds() - cpuStart;
    pass.minorFaults = threadMinorFaults() - faultsStart;
    pass.heapGrowthMb = (static_cast<double>(bench::heapBytes()) - static_cast<double>(heapStart)) / 1e6;
    return pass;
}

// The whole driver, every model kept (filed in its package) as a project's open sources are.
Pass parseModels(const std::vector<fs::path>& files, std::vector<std::unique_ptr<JavaSourceFile>>& models) {
    Pass pass;
    const long faultsStart = threadMinorFaults();
    const std::size_t heapStart = bench::heapBytes();
    const auto start = Clock::now();
    const double cpuStart = bench::threadCpuSeconds();
    for (currentFile = 0; currentFile < files.size(); ++currentFile) {
        auto& model = models.emplace_back(std::make_unique<JavaSourceFile>());
        model->setPath(String(files[currentFile].string()));
        model->setPackageManager(&PackageManager::core());
        try {
            model->parseFile(kTabWidth, nullptr, 0);
            pass.errors += static_cast<long long>(model->errors.size());
        } catch (const std::exception& e) {
            ++pass.failed;
            std::cerr << files[currentFile].string() << ": " << e.what() << '\n';
        }
    }
    pass.seconds = secondsSince(start);
    pass.cpuSeconds = bench::threadCpuSeconds() - cpuStart;
    pass.minorFaults = threadMinorFaults() - faultsStart;
    pass.heapGrowthMb = (static_cast<double>(bench::heapBytes()) - static_cast<double>(heapStart)) / 1e6;
    return pass;
}

} // namespace

} // namespace talvor

using namespace talvor;

int main(int argc, char** argv) {
    const JavaBaseSources sources(argc > 1 ? fs::path(argv[1]) : fs::path());
    const std::optional<talvor::JdkLayout> jdk = talvor::findFirstJdk();
    if (!jdk)
        std::cerr << "no JDK found (JAVA_HOME, javac on PATH, /usr/lib/jvm, /opt)\n";
    if (!sources.ok() || !jdk || !loadBootstrap(jdk->home)) {
        shutdownPackageIndex(kWaitMs);
        return 1;
    }
    const std::vector<fs::path>& files = sources.files();
    const long long lines = countLines(files);
    std::cout << "files " << files.size() << ", lines " << lines << '\n';

    const Pass parsed = parseOnly(files);
    std::vector<std::unique_ptr<JavaSourceFile>> models;
    models.reserve(files.size());
    JavaSourceFile::setWriteHoldObserver(&recordHold);
    const Pass modelled = parseModels(files, models);
    JavaSourceFile::setWriteHoldObserver(nullptr);

    const auto dropStart = Clock::now();
    models.clear();
    const double dropSeconds = secondsSince(dropStart);
    const bool joined = shutdownPackageIndex(kWaitMs);

    std::vector<double> sorted;
    double heldTotal = 0;
    for (const Hold& hold : holds) {
        sorted.push_back(hold.ms);
        heldTotal += hold.ms;
    }
    std::sort(sorted.begin(), sorted.end());
    const auto worst = std::max_element(holds.begin(), holds.end(),
                                        [](const Hold& a, const Hold& b) { return a.ms < b.ms; });
    const auto report = [&](const char* name, const Pass& pass) {
        std::cout << name << ": " << pass.seconds << " s (CPU " << pass.cpuSeconds << " s), "
                  << static_cast<long>(files.size() / pass.seconds) << " files/s, "
                  << static_cast<long>(static_cast<double>(lines) / pass.seconds) << " lines/s, "
                  << pass.errors << " syntax errors, " << pass.failed << " failed; " << pass.minorFaults
                  << " minor page faults, heap grew " << pass.heapGrowthMb << " MB\n";
    };
    report("lexer and parser alone", parsed);
    report("whole driver", modelled);
    std::cout << "driver time / lexer and parser time " << modelled.seconds / parsed.seconds << " (CPU time "
              << modelled.cpuSeconds / parsed.cpuSeconds << ")\n"
              << "write mutex held per file (" << holds.size() << " holds): p50 " << percentile(sorted, 0.5)
              << " ms, p99 " << percentile(sorted, 0.99) << " ms, max "
              << (sorted.empty() ? 0 : sorted.back()) << " ms";
    if (worst != holds.end())
        std::cout << " (" << files[worst->file].lexically_relative(sources.root()).string() << ')';
    std::cout << "; all holds " << heldTotal / 1000.0 << " s, "
              << 100.0 * heldTotal / 1000.0 / modelled.seconds << "% of the driver time\n"
              << "dropping every model: " << dropSeconds << " s"
              << (joined ? "" : "; package index NOT joined") << '\n';
    return parsed.failed == 0 && modelled.failed == 0 && holds.size() == files.size() && joined ? 0 : 1;
}
