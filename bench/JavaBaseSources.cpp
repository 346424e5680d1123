/*
 * Gives benchmarks their Java sources and runs the outside programs that unpack them. The
 * constructor makes a scratch folder, fills it from the JDK's source archive unless a folder was
 * named, and lists the .java files found. Failures are not thrown from these steps but printed,
 * and leave the file list empty, which is what ok() reports.
 */
#include "bench/JavaBaseSources.h"

#include "core/JdkDiscovery.h"
#include "platform/Process.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <system_error>

namespace talvor {

namespace fs = std::filesystem;

namespace {

constexpr int kWaitMs = 30 * 60 * 1000;

} // namespace

bool runBenchProgram(const std::vector<std::string>& argv, std::string* output) {
    platform::Process process;
    platform::Process::Options options;
    options.argv = argv;
    options.captureOutput = output != nullptr;
    if (!process.start(options)) {
        std::cerr << argv[0] << ": " << process.errorText() << '\n';
        return false;
    }
    // Read to the end before waiting: a program blocked on a full pipe would never exit. Errors
    // are captured on this path and echoed up to 2000 characters.
    if (output != nullptr) {
        std::string errors;
        process.readToEnd(*output, errors, kWaitMs, 64 << 20);
        if (!errors.empty())
            std::cerr << errors.substr(0, 2000);
    }
    process.wait(kWaitMs);
    return process.exitStatus().succeeded();
}

bool unpackCorpus(const std::string& name, const fs::path& into) {
    const fs::path archive = fs::path(TALVOR_BENCH_SOURCE_DIR).parent_path() / "tests" / "corpora" / name;
    if (!fs::exists(archive))
        return false;
    std::error_code error;
    fs::create_directories(into, error);
    return runBenchProgram({"tar", "-xJf", archive.string(), "-C", into.string()});
}

std::optional<fs::path> unpackJodaCorpus(const fs::path& into) {
    if (!unpackCorpus(kJodaCorpus, into))
        return std::nullopt;
    std::error_code error;
    // The archive's top folder is recognised by the src/main/java inside it, so its name does not
    // matter. A folder that cannot be read gives an empty loop and no result.
    for (const fs::directory_entry& entry : fs::directory_iterator(into, error))
        if (fs::exists(entry.path() / "src" / "main" / "java"))
            return entry.path();
    return std::nullopt;
}

std::vector<std::string> jodaClassPath() {
    std::vector<std::string> jars;
    for (const char* jar : {"/usr/share/java/joda-convert.jar", "/usr/share/java/junit4.jar",
                            "/usr/share/java/hamcrest-core.jar"})
        if (fs::exists(jar))
            jars.emplace_back(jar);
    return jars;
}

JavaBaseSources::JavaBaseSources(const fs::path& folder) {
    // mkdtemp replaces the six X in place, so it needs a writable string.
    std::string pattern = (fs::temp_directory_path() / "talvor-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::cerr << "cannot make a temporary folder\n";
        return;
    }
    // Set before the steps that can fail, so the destructor removes the folder after a failed
    // unpack too.
    work_ = pattern;
    if (folder.empty()) {
        const std::optional<talvor::JdkLayout> jdk = talvor::findFirstJdk();
        if (!jdk || jdk->sourceArchive.empty() || !jdk->sourcesHaveModulePrefix) {
            std::cerr
                << "no JDK with a modular src.zip found (JAVA_HOME, javac on PATH, /usr/lib/jvm, /opt)\n";
            return;
        }
        if (!runBenchProgram({"unzip", "-q", jdk->sourceArchive, "java.base/*", "-d", work_.string()}))
            return;
        root_ = work_ / "java.base";
    } else {
        root_ = folder;
    }
    std::error_code error;
    for (fs::recursive_directory_iterator it(root_, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file() && it->path().extension() == ".java")
            files_.push_back(it->path());
    // Directory order is unspecified; sorting gives each run the same sequence of files.
    std::sort(files_.begin(), files_.end());
    if (files_.empty())
        std::cerr << "no .java files below " << root_.string() << '\n';
}

JavaBaseSources::~JavaBaseSources() {
    std::error_code ignored;
    // Only the scratch folder is removed, never a folder named by the caller.
    if (!work_.empty())
        fs::remove_all(work_, ignored);
}

} // namespace talvor
