// The bootstrap load of a whole JDK as the IDE runs it: from setBootstrapClassPath until the core
// packages are ready (the archives' entry names scanned), then until every class of them is read
// (every package loaded through the package index), beside the floor of only inflating the same
// class entries in the same run. Meanwhile a probe thread takes the write lock every few
// milliseconds, as the user interface does for every symbol access, and records how long it had
// to wait: the longest wait is the longest single hold of the lock by the loaders, what the user
// would feel.
//
// usage: bench-bootstrap-load [JDK_HOME]   (default: the JDK 17)

#include "classpath/BootstrapLoader.h"
#include "classpath/JarReader.h"
#include "classpath/PackageIndexCensus.h"
#include "classpath/PackageManager.h"
#include "core/JdkDiscovery.h"

#include "LockProbe.h"
#include "bench/BenchMemory.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace talvor {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kWaitMs = 30U * 60U * 1000U;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// What the process does after main returns: the static owners of the model go.
Clock::time_point mainReturned;

void reportProcessExit() {
    std::cout << "process exit after main returned: " << secondsSince(mainReturned) * 1000.0 << " ms"
              << std::endl;
}

std::int64_t heapBytes() {
    return static_cast<std::int64_t>(bench::heapBytes());
}

long peakResidentMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

struct InflateFloor {
    long entries = 0;
    std::uint64_t bytes = 0;
    double seconds = 0;
};

// Inflates every class entry of the archives and throws the bytes away.
InflateFloor inflateClassEntries(const std::vector<std::string>& archives) {
    InflateFloor floor;
    const auto start = Clock::now();
    std::vector<char> buffer(1 << 16);
    for (const std::string& archive : archives) {
        JarReader reader{String(archive)};
        if (!reader.open())
            continue;
        for (bool more = (reader.getStatus() & JarReader::noCurrentEntry) == 0; more;
             more = (reader.goToNextEntry(), (reader.getStatus() & JarReader::noCurrentEntry) == 0)) {
            if (!reader.getCurrentEntryNameBytes().ends_with(".class"))
                continue;
            const bool read = reader.readCurrentEntryStream([&](std::istream& in) {
                while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0)
                    floor.bytes += static_cast<std::uint64_t>(in.gcount());
            });
            floor.entries += read ? 1 : 0;
        }
        reader.close();
    }
    floor.seconds = secondsSince(start);
    return floor;
}

} // namespace

} // namespace talvor

using namespace talvor;

int main(int argc, char** argv) {
    const std::optional<talvor::JdkLayout> layout =
        argc > 1 ? talvor::describeJdkHome(argv[1]) : talvor::findFirstJdk();
    if (!layout) {
        std::cerr << (argc > 1 ? argv[1] : "no JDK found (JAVA_HOME, javac on PATH, /usr/lib/jvm, /opt)")
                  << (argc > 1 ? " is no JDK home\n" : "\n");
        return 2;
    }
    // Registered before any static owner of the model exists, so it runs after they are destroyed.
    std::atexit(reportProcessExit);
    PathList paths;
    for (const std::string& archive : layout->classArchives)
        paths.push_back(String(archive).value());

    const InflateFloor floor = inflateClassEntries(layout->classArchives);
    PackageManager& core = PackageManager::core();
    const std::int64_t heapBefore = heapBytes();

    LockProbe probe(std::chrono::milliseconds(5));
    const auto start = Clock::now();
    BootstrapLoader::global().setBootstrapClassPath(paths);
    bool finished = core.getCorePackagesReady().wait(kWaitMs);
    const double readySeconds = secondsSince(start);
    const PackageIndexCensus scanned = PackageIndexCensus::of(core);
    const std::int64_t heapScanned = heapBytes();
    probe.setPhase(LockProbe::kLoad);
    finished = finished && core.waitForThreads(kWaitMs);
    const std::size_t queued = finished ? core.loadEveryPackage() : 0;
    finished = finished && core.waitForThreads(kWaitMs);
    const double loadSeconds = secondsSince(start);
    probe.stop();

    const PackageIndexCensus loaded = PackageIndexCensus::of(core);
    const std::int64_t heapLoaded = heapBytes();
    const auto exitStart = Clock::now();
    const bool joined = shutdownPackageIndex(kWaitMs);
    const double exitSeconds = secondsSince(exitStart);

    const auto perSecond = [](double count, double seconds) { return static_cast<long>(count / seconds); };
    std::cout << "JDK " << layout->home << ": " << paths.size() << " archives, " << floor.entries
              << " class entries, " << floor.bytes / (1024 * 1024) << " MB inflated\n"
              << "inflate only: " << floor.seconds << " s, " << perSecond(floor.entries, floor.seconds)
              << " classes/s\n"
              << "to corePackagesReady: " << readySeconds << " s (" << scanned.packages << " packages, "
              << scanned.entries << " class entries, " << perSecond(scanned.entries, readySeconds)
              << " entries/s), " << (heapScanned - heapBefore) / std::max<std::int64_t>(scanned.entries, 1)
              << " bytes/entry; ratio to inflate time " << readySeconds / floor.seconds << '\n'
              << "to every class loaded: " << loadSeconds << " s (" << queued << " packages queued, "
              << loaded.classes << " classes, " << loaded.unread << " unread, " << loaded.fields
              << " fields, " << loaded.methods << " methods, " << perSecond(loaded.classes, loadSeconds)
              << " classes/s)"
              << "; ratio to inflate time " << loadSeconds / floor.seconds << '\n'
              << "heap: " << (heapLoaded - heapBefore) / (1024 * 1024) << " MB, "
              << (heapLoaded - heapBefore) / std::max<std::int64_t>(loaded.classes, 1)
              << " bytes/class; peak resident " << peakResidentMb() << " MB\n"
              << "write lock, longest wait of a probe every " << probe.interval().count() << " ms: scan "
              << probe.longestMs(LockProbe::kScan) << " ms (p99 "
              << probe.percentileMs(LockProbe::kScan, 0.99) << " ms, " << probe.probes(LockProbe::kScan)
              << " probes), load " << probe.longestMs(LockProbe::kLoad) << " ms (p99 "
              << probe.percentileMs(LockProbe::kLoad, 0.99) << " ms, " << probe.probes(LockProbe::kLoad)
              << " probes)\n"
              << "exit with every class loaded: " << exitSeconds * 1000.0 << " ms"
              << (joined ? "" : ", NOT joined") << '\n';
    mainReturned = Clock::now();
    return finished && joined && loaded.unread == 0 ? 0 : 1;
}
