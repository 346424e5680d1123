// Class-file reading throughput over JDK archives, beside the floor of only inflating the same
// entries in the same run. Every class is read into a class symbol and kept (as the package index
// keeps them), so the peak resident size shows what the model of those classes costs; a pass that
// drops each class after reading it shows the reader's own cost.
//
// usage: bench-class-reader [JMOD|JAR...]   (default: every jmod of the JDK 17)

#include "classpath/ClassFileReader.h"
#include "classpath/JarReader.h"
#include "core/JdkDiscovery.h"
#include "core/Throwable.h"
#include "platform/SingleLock.h"
#include "symbols/ClassInfo.h"
#include "symbols/InternedPoolText.h"
#include "symbols/SymbolsLockState.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace talvor {

namespace fs = std::filesystem;

namespace {

bool isClassEntry(const std::string& name) {
    return name.size() > 6 && name.compare(name.size() - 6, 6, ".class") == 0;
}

// Calls `consume` with a stream over every class entry of every archive and the reader standing at
// the entry; answers the entry count.
long forEachClass(const std::vector<std::string>& archives,
                  const std::function<void(std::istream&, const JarReader&)>& consume) {
    long entries = 0;
    for (const std::string& path : archives) {
        JarReader reader{String(path)};
        if (!reader.open()) {
            std::cerr << "cannot open " << path << '\n';
            continue;
        }
        for (; (reader.getStatus() & JarReader::noCurrentEntry) == 0; reader.goToNextEntry()) {
            if (!isClassEntry(reader.getCurrentEntryNameBytes()))
                continue;
            if (reader.readCurrentEntryStream([&](std::istream& in) { consume(in, reader); }))
                ++entries;
        }
        reader.close();
    }
    return entries;
}

double seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

long peakResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

} // namespace talvor

using namespace talvor;

int main(int argc, char** argv) {
    std::vector<std::string> archives(argv + 1, argv + argc);
    if (archives.empty()) {
        const std::optional<talvor::JdkLayout> jdk = talvor::findFirstJdk();
        if (!jdk || !jdk->modular) {
            std::cerr << "no JDK with jmods found (JAVA_HOME, javac on PATH, /usr/lib/jvm, /opt)\n";
            return 1;
        }
        archives = jdk->classArchives;
        std::sort(archives.begin(), archives.end());
    }

    // The floor: inflate every class entry and throw the bytes away.
    long inflated = 0;
    const double inflateSeconds = seconds([&] {
        inflated = forEachClass(archives, [](std::istream& in, const JarReader&) {
            char buffer[16384];
            while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
            }
        });
    });
    const long residentBefore = peakResidentKb();

    std::vector<antlr_improved::RefCount<ClassInfo>> classes;
    long failed = 0;
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    // Each class read, and dropped (keep = false) or kept in `classes`.
    const auto readAll = [&](bool keep) {
        return seconds([&] {
            forEachClass(archives, [&](std::istream& in, const JarReader& reader) {
                antlr_improved::RefCount<ClassInfo> cls;
                try {
                    // As the package index reads them: the local-variable records stay in the archive.
                    const ClassFileOrigin origin{reader.getPath(), reader.getVersion().identity,
                                                 reader.getCurrentEntryNameBytes()};
                    parseClassFile(in, cls, &origin);
                } catch (Throwable* failure) {
                    deleteObject(failure);
                    ++failed;
                    return;
                }
                if (cls && keep) {
                    // Filing a class in its package releases its constant pool; so does keeping it here.
                    cls->setConstPool(antlr_improved::RefCount<Object>());
                    classes.push_back(cls);
                }
            });
        });
    };
    // Dropping each class keeps the global table small: the reader's own cost.
    const double dropSeconds = readAll(false);
    failed = 0;
    const double readSeconds = readAll(true);
    const long residentAfter = peakResidentKb();

    std::cout << "archives " << archives.size() << ", class entries " << inflated << ", classes read "
              << classes.size() << ", failed " << failed << '\n'
              << "inflate only: " << inflateSeconds << " s, " << static_cast<long>(inflated / inflateSeconds)
              << " classes/s\n"
              << "read and dropped: " << dropSeconds << " s, "
              << static_cast<long>(static_cast<double>(inflated) / dropSeconds) << " classes/s, "
              << dropSeconds / inflateSeconds << " x inflate time\n"
              << "read into symbols: " << readSeconds << " s, "
              << static_cast<long>(static_cast<double>(classes.size()) / readSeconds) << " classes/s\n"
              << "read time / inflate time: " << readSeconds / inflateSeconds << '\n'
              << "peak resident: " << residentBefore / 1024 << " MB after inflating, " << residentAfter / 1024
              << " MB with every class kept\n"
              << "class-file texts held once: " << InternedPoolText::count() << '\n';
    return failed == 0 ? 0 : 1;
}
