// Member completion after "." as the user meets it, with the JDK 17 loaded as the bootstrap class
// path: on a String local, on a java.util.HashMap field and on a project class that extends a JDK
// class. Each request finds the expression before the ".", resolves it, collects the members with
// those inherited and sorts them for display. Cold: the first request of each kind in the process
// (the classes it needs are read from the jmods on the way); warm: the same requests repeated.
// A probe thread takes the database write lock every millisecond meanwhile: its longest wait is
// the longest hold the completion imposes on the user interface. Peer: reading one class
// (java.util.HashMap) from java.base.jmod with the class-file reader, as a lazy load does.
//
// usage: bench-completion [ROUNDS]   (default 500 warm rounds per kind, 2 ms apart)

#include "bench/LockProbe.h"
#include "classpath/BootstrapLoader.h"
#include "classpath/ClassFileReader.h"
#include "classpath/JarReader.h"
#include "classpath/PackageManager.h"
#include "core/JdkDiscovery.h"
#include "core/Throwable.h"
#include "langservices/CodeAssistProbe.h"
#include "platform/SingleLock.h"
#include "sourcemodel/JavaSourceFile.h"
#include "symbols/ClassInfo.h"
#include "symbols/SymbolsLockState.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace talvor {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kWaitMs = 10U * 60U * 1000U;
constexpr int kTabWidth = 8;

const char* const kSource = "package app;\n"
                            "import java.util.HashMap;\n"
                            "class Probe extends java.util.ArrayList<String> {\n"
                            "    HashMap<String, Integer> map;\n"
                            "    void run(Probe other) {\n"
                            "        String s = \"x\";\n"
                            "        s.length();\n"
                            "        map.size();\n"
                            "        other.size();\n"
                            "    }\n"
                            "}\n";

struct Kind {
    const char* name;
    int line;
    int column; // just after the "."
};
const Kind kKinds[] = {
    {"String local", 7, 11},
    {"HashMap field", 8, 13},
    {"class extending ArrayList", 9, 15},
};

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double percentile(std::vector<double> values, double share) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1))];
}

// The peer: one class read from its jmod as a lazy load reads it (open, seek, inflate, parse).
double readOneClassMs(const std::string& jmod, const char* entry) {
    const auto start = Clock::now();
    JarReader reader{String(jmod)};
    antlr_improved::RefCount<ClassInfo> cls;
    if (reader.open() && PackageManager::seekClassEntry(reader, String(entry))) {
        reader.readCurrentEntryStream([&cls](std::istream& in) {
            try {
                parseClassFile(in, cls);
            } catch (Throwable* failure) {
                deleteObject(failure);
            }
        });
    }
    reader.close();
    const double ms = msSince(start);
    if (!cls)
        std::cerr << "could not read " << entry << " from " << jmod << '\n';
    return ms;
}

} // namespace

} // namespace talvor

using namespace talvor;

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 500;
    const auto loadStart = Clock::now();
    const std::optional<talvor::JdkLayout> jdk = talvor::findFirstJdk();
    if (!jdk) {
        std::cerr << "no JDK found (JAVA_HOME, javac on PATH, /usr/lib/jvm, /opt)\n";
        return 1;
    }
    if (!loadBootstrapJdk(jdk->home, kWaitMs)) {
        std::cerr << jdk->home << ": the bootstrap classes could not be loaded\n";
        return 1;
    }
    std::cout << jdk->home << " bootstrap classes ready (java.lang read) in " << msSince(loadStart)
              << " ms\n";

    PackageManager project;
    // Counted, as its owners hold it: a request's scope may hold the file by reference.
    const antlr_improved::RefCount<JavaSourceFile> held(new JavaSourceFile());
    JavaSourceFile& file = *held;
    file.setPackageManager(&project);
    file.setPath(String("/bench/app/Probe.java"));
    std::istringstream in(kSource);
    if (!file.parseStream(in, "Probe.java", kTabWidth, nullptr, 0, 0)) {
        std::cerr << "the probe source did not parse\n";
        return 1;
    }
    // The parse queues the imported packages for loading; the figures below are the completion's
    // own, so the loaders finish first.
    if (!project.waitForThreads(kWaitMs) || !PackageManager::core().waitForThreads(kWaitMs))
        return 1;
    std::vector<std::string> lines;
    std::istringstream text(kSource);
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    CodeAssistProbe probe(file, lines, kTabWidth);

    LockProbe lockProbe(std::chrono::milliseconds(1));
    std::vector<SymbolResultSet::Item> items;
    bool failed = false;
    lockProbe.setPhase(LockProbe::kScan);
    std::cout << "cold (first request of each kind):\n";
    for (const Kind& kind : kKinds) {
        const auto start = Clock::now();
        const bool listed = probe.memberList(kind.line, kind.column, items);
        const double ms = msSince(start);
        std::cout << "  " << kind.name << ": " << ms << " ms, " << items.size() << " members\n";
        failed = failed || !listed || items.empty();
    }
    lockProbe.setPhase(LockProbe::kLoad);
    std::vector<std::vector<double>> warm(std::size(kKinds));
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t k = 0; k < std::size(kKinds); ++k) {
            const auto start = Clock::now();
            probe.memberList(kKinds[k].line, kKinds[k].column, items);
            warm[k].push_back(msSince(start));
            // Keystrokes come apart: without a pause the unfair lock starves the probe, whose
            // wait then measures the loop rather than one request's hold.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    lockProbe.stop();

    std::vector<double> peer;
    const std::string baseJmod = jdk->home + "/jmods/java.base.jmod";
    for (int i = 0; i < 30; ++i)
        peer.push_back(readOneClassMs(baseJmod, "java/util/HashMap.class"));
    const double peerMs = percentile(peer, 0.5);

    std::cout << "warm (" << rounds << " requests each):\n";
    for (std::size_t k = 0; k < std::size(kKinds); ++k) {
        const double p50 = percentile(warm[k], 0.5);
        std::cout << "  " << kKinds[k].name << ": p50 " << p50 << " ms, p99 " << percentile(warm[k], 0.99)
                  << " ms, max " << percentile(warm[k], 1.0) << " ms; p50 / peer " << p50 / peerMs << '\n';
    }
    std::cout << "peer: java.util.HashMap read from java.base.jmod, median of 30: " << peerMs << " ms\n";
    std::cout << "longest write-lock wait of the probe: cold " << lockProbe.longestMs(LockProbe::kScan)
              << " ms, warm " << lockProbe.longestMs(LockProbe::kLoad) << " ms (p99 "
              << lockProbe.percentileMs(LockProbe::kLoad, 0.99) << " ms)\n";
    shutdownPackageIndex(kWaitMs);
    return failed ? 1 : 0;
}
