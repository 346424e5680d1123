#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace talvor {

// The Java sources a benchmark measures: the folder named on its command line, or java.base
// unpacked from the JDK 17 sources into a temporary folder. The temporary folder also holds the
// benchmark's own scratch files and is removed with this object.
class JavaBaseSources {
public:
    // `folder` empty: unpack java.base.
    explicit JavaBaseSources(const std::filesystem::path& folder);
    ~JavaBaseSources();
    JavaBaseSources(const JavaBaseSources&) = delete;
    JavaBaseSources& operator=(const JavaBaseSources&) = delete;

    // False when the folder could not be made or unpacked, or holds no .java file.
    bool ok() const { return !files_.empty(); }
    const std::filesystem::path& root() const { return root_; }
    // Scratch space for the benchmark (file lists, compiled drivers).
    const std::filesystem::path& workFolder() const { return work_; }
    // Every .java file below the root, sorted.
    const std::vector<std::filesystem::path>& files() const { return files_; }

private:
    std::filesystem::path work_;
    std::filesystem::path root_;
    std::vector<std::filesystem::path> files_;
};

// Runs a program to its end; its standard output goes to `output` when given. Answers whether it
// exited with status 0.
bool runBenchProgram(const std::vector<std::string>& argv, std::string* output = nullptr);

// Joda-Time's sources, an archive of the checkout's tests/corpora.
inline constexpr const char* kJodaCorpus = "joda-time-2.10.14.tar.xz";

// Unpacks the archive `name` of the checkout's tests/corpora into `into`; false when it is missing
// or did not unpack.
bool unpackCorpus(const std::string& name, const std::filesystem::path& into);

// Joda-Time's sources unpacked into `into`: the folder that holds src/main/java; nothing when the
// archive is missing or did not unpack.
std::optional<std::filesystem::path> unpackJodaCorpus(const std::filesystem::path& into);

// Those of the jars that Joda-Time's main and test sources compile against that are installed.
std::vector<std::string> jodaClassPath();

} // namespace talvor
