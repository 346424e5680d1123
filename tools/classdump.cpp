// talvor-classdump [--summary] PATH...: reads every class of the given jar, zip or jmod archives,
// class folders and class files through the class-file reader and prints each class's source-like
// declaration text. With --summary only one line: "classes N, failed F, fields X, methods Y".
// talvor-classdump --bootstrap JDK_HOME: loads that JDK's class archives as the bootstrap classes
// of the package index, then every package of them, and prints the same line and "seconds S".
// Exits with 1 when any class failed, 2 on a usage error.

#include "classpath/BootstrapLoader.h"
#include "classpath/ClassFileReader.h"
#include "classpath/JarReader.h"
#include "classpath/PackageIndexCensus.h"
#include "classpath/PackageManager.h"
#include "core/FileUtils.h"
#include "core/JdkDiscovery.h"
#include "core/Throwable.h"
#include "platform/SingleLock.h"
#include "symbols/ClassInfo.h"
#include "symbols/SymbolsLockState.h"
#include "tools/ToolArguments.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace talvor {

namespace {

struct Totals {
    long classes = 0;
    long failed = 0;
    long fields = 0;
    long methods = 0;
};

void readClass(std::istream& in, const std::string& where, bool summary, Totals& totals) {
    antlr_improved::RefCount<ClassInfo> cls;
    try {
        parseClassFile(in, cls);
    } catch (Throwable* failure) {
        std::cerr << "talvor-classdump: " << where << ": " << stringToStdString(failure->getMessage())
                  << '\n';
        deleteObject(failure);
        ++totals.failed;
        return;
    }
    if (!cls) {
        std::cerr << "talvor-classdump: " << where << ": not a class file\n";
        ++totals.failed;
        return;
    }
    ++totals.classes;
    totals.fields += cls->fieldTable.count();
    totals.methods += cls->methodTable.count();
    if (!summary)
        std::cout << "== " << where << '\n' << stringToStdString(cls->getDeclarationText(0));
}

void readArchive(const std::string& path, bool summary, Totals& totals) {
    JarReader reader{String(path)};
    if (!reader.open()) {
        std::cerr << "talvor-classdump: cannot open archive " << path << '\n';
        ++totals.failed;
        return;
    }
    for (; (reader.getStatus() & JarReader::noCurrentEntry) == 0; reader.goToNextEntry()) {
        const std::string name = reader.getCurrentEntryNameBytes();
        if (!std::string_view(name).ends_with(".class"))
            continue;
        const std::string where = path + "!" + name;
        bool parsed = false;
        const bool read = reader.readCurrentEntryStream([&](std::istream& in) {
            readClass(in, where, summary, totals);
            parsed = true;
        });
        if (!read && parsed) {
            // The class was counted, but its entry is damaged (size or checksum).
            --totals.classes;
            ++totals.failed;
            std::cerr << "talvor-classdump: " << where << ": damaged archive entry\n";
        } else if (!read) {
            ++totals.failed;
            std::cerr << "talvor-classdump: " << where << ": cannot read archive entry\n";
        }
    }
    reader.close();
}

void readClassFile(const std::string& path, bool summary, Totals& totals) {
    std::string bytes;
    std::string error;
    if (!talvor::readRegularFile(path, bytes, &error)) {
        std::cerr << "talvor-classdump: " << error << '\n';
        ++totals.failed;
        return;
    }
    std::istringstream in(std::move(bytes));
    readClass(in, path, summary, totals);
}

void readFolder(const std::filesystem::path& folder, bool summary, Totals& totals) {
    std::vector<std::string> files;
    std::error_code error;
    // Symbolic links to folders are not followed, so a link loop ends.
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_regular_file(error) && it->path().extension() == ".class")
            files.push_back(it->path().string());
    }
    if (error) {
        std::cerr << "talvor-classdump: cannot list " << folder.string() << ": " << error.message() << '\n';
        ++totals.failed;
    }
    std::sort(files.begin(), files.end());
    for (const std::string& file : files)
        readClassFile(file, summary, totals);
}

void readPath(const std::string& path, bool summary, Totals& totals) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (std::filesystem::is_directory(status)) {
        readFolder(path, summary, totals);
    } else if (std::string_view(path).ends_with(".class")) {
        readClassFile(path, summary, totals);
    } else if (!std::filesystem::is_regular_file(status)) {
        // A device or a pipe would be read (or waited on) as an archive.
        std::cerr << "talvor-classdump: " << path << ": "
                  << (std::filesystem::exists(status) ? "not a regular file" : "No such file or directory")
                  << '\n';
        ++totals.failed;
    } else {
        readArchive(path, summary, totals);
    }
}

int usage() {
    std::cerr << "usage: talvor-classdump [--summary] JAR|ZIP|JMOD|FOLDER|CLASS...\n"
                 "       talvor-classdump --bootstrap JDK_HOME\n";
    return 2;
}

void printTotals(const Totals& totals) {
    std::cout << "classes " << totals.classes << ", failed " << totals.failed << ", fields " << totals.fields
              << ", methods " << totals.methods << '\n';
}

// The bootstrap load of the JDK home as the IDE runs it, then a load of every core package.
int loadBootstrap(const std::string& home) {
    // Generous: a whole JDK loads in about a minute on a slow machine.
    constexpr std::uint32_t kWaitMs = 30U * 60U * 1000U;
    const std::optional<talvor::JdkLayout> layout = talvor::describeJdkHome(home);
    if (!layout) {
        std::cerr << "talvor-classdump: " << home << " is no JDK home (no bin/javac)\n";
        return 1;
    }
    PathList paths;
    for (const std::string& archive : layout->classArchives)
        paths.push_back(String(archive).value());

    const auto start = std::chrono::steady_clock::now();
    BootstrapLoader::global().setBootstrapClassPath(paths);
    PackageManager& core = PackageManager::core();
    bool finished = core.getCorePackagesReady().wait(kWaitMs) && core.waitForThreads(kWaitMs);
    if (finished) {
        core.loadEveryPackage();
        finished = core.waitForThreads(kWaitMs);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!finished)
        std::cerr << "talvor-classdump: the load of " << home << " did not end in time\n";

    const PackageIndexCensus census = PackageIndexCensus::of(core);
    Totals totals;
    totals.classes = census.classes;
    totals.failed = census.unread;
    totals.fields = census.fields;
    totals.methods = census.methods;
    printTotals(totals);
    std::cout << "seconds " << seconds << '\n';
    shutdownPackageIndex(kWaitMs);
    return finished && totals.failed == 0 ? 0 : 1;
}

} // namespace

} // namespace talvor

using namespace talvor;

int main(int argc, char** argv) {
    ToolArguments arguments({"--summary", "--bootstrap"}, {});
    if (!arguments.parse(argc, argv))
        return usage();
    const bool summary = arguments.has("--summary");
    const std::vector<std::string>& paths = arguments.files();
    if (arguments.has("--bootstrap"))
        return paths.size() == 1 ? loadBootstrap(paths.front()) : usage();

    Totals totals;
    {
        // The reader's callers hold the model's write lock.
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        for (const std::string& path : paths)
            readPath(path, summary, totals);
    }
    if (summary)
        printTotals(totals);
    return totals.failed == 0 ? 0 : 1;
}
