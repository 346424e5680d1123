// talvor-jsym [--tab N] [--summary] [--jdk HOME] FILE...: runs the Java parse driver over each file
// and prints its package, imports and every type with kind, modifier bits, position, extent, type
// parameters, supertypes and members, then the file's error lists as "line:column message".
// With --summary only one line for all files: "files N, types T, members M, errors E".
// With --jdk the classes of that JDK become the bootstrap class path before the first parse, so
// imports resolve against them.

#include "classpath/BootstrapLoader.h"
#include "classpath/PackageManager.h"
#include "core/JdkDiscovery.h"
#include "parsers/java/JavaSourceFile.h"
#include "parsers/java/SourceSymbolDump.h"
#include "platform/SingleLock.h"
#include "symbols/ClassInfo.h"
#include "symbols/SymbolsLockState.h"
#include "tools/ToolArguments.h"

#include <antlr/ANTLRException.hpp>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Totals {
    long files = 0;
    long types = 0;
    long members = 0;
    long errors = 0;
};

bool parseOne(const std::string& path, int tabWidth, bool summary, Totals& totals) {
    JavaSourceFile file;
    file.setPath(String(std::filesystem::absolute(path).string()));
    try {
        file.parseFile(tabWidth, nullptr, 0);
    } catch (const antlr::ANTLRException& e) {
        std::cerr << "talvor-jsym: " << path << ": " << e.toString() << '\n';
        return false;
    } catch (const std::exception& e) {
        std::cerr << "talvor-jsym: " << path << ": " << e.what() << '\n';
        return false;
    }
    ++totals.files;
    totals.errors += static_cast<long>(file.errors.size() + file.expressionErrors.size());
    for (const auto& symbol : file.classes.symbols()) {
        if (const auto* cls = dynamic_cast<const ClassInfo*>(symbol.get())) {
            ++totals.types;
            totals.members += cls->fieldTable.count() + cls->methodTable.count();
        }
    }
    if (!summary)
        std::cout << "== " << path << '\n' << SourceSymbolDump::dump(file);
    return true;
}

int usage() {
    std::cerr << "usage: talvor-jsym [--tab N] [--summary] [--jdk HOME] FILE...\n";
    return 2;
}

constexpr std::uint32_t kLoadTimeoutMs = 300000;

// Loads the JDK's class archives as the bootstrap class path and waits for the load.
bool loadJdk(const std::string& home) {
    const std::optional<talvor::JdkLayout> layout = talvor::describeJdkHome(home);
    if (!layout || layout->classArchives.empty()) {
        std::cerr << "talvor-jsym: " << home << ": not a JDK home with class archives\n";
        return false;
    }
    PathList paths;
    for (const std::string& archive : layout->classArchives)
        paths.push_back(String(archive).value());
    BootstrapLoader::global().setBootstrapClassPath(paths);
    if (!PackageManager::core().waitForThreads(kLoadTimeoutMs)) {
        std::cerr << "talvor-jsym: " << home << ": the bootstrap classes did not load in time\n";
        return false;
    }
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    if (!writing.isLocked() || !PackageManager::core().findPackage(String("java.lang"))) {
        std::cerr << "talvor-jsym: " << home << ": no java.lang among the bootstrap classes\n";
        return false;
    }
    std::cerr << "talvor-jsym: bootstrap classes from " << layout->classArchives.size() << " archives of " << home
              << '\n';
    return true;
}

} // namespace

int main(int argc, char** argv) {
    ToolArguments arguments({"--summary"}, {"--tab", "--jdk"});
    const auto tabWidth = arguments.parse(argc, argv) ? arguments.positiveInt("--tab", 8) : std::nullopt;
    if (!tabWidth)
        return usage();
    const bool summary = arguments.has("--summary");
    const std::optional<std::string> jdkHome = arguments.value("--jdk");
    if (jdkHome && !loadJdk(*jdkHome)) {
        shutdownPackageIndex(kLoadTimeoutMs);
        return 1;
    }
    Totals totals;
    bool allParsed = true;
    for (const std::string& path : arguments.files())
        allParsed = parseOne(path, *tabWidth, summary, totals) && allParsed;
    if (summary) {
        std::cout << "files " << totals.files << ", types " << totals.types << ", members " << totals.members
                  << ", errors " << totals.errors << '\n';
    }
    if (jdkHome)
        shutdownPackageIndex(kLoadTimeoutMs);
    return allParsed ? 0 : 1;
}
