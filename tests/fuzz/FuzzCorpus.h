#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace talvor {

// The seed corpora of the fuzz targets: the files of tests/fuzz/corpus/<target>/ (a file named
// *.hex holds its bytes as hex digits, whitespace ignored) and, for Java and project files, the
// fixtures of their tests.
struct FuzzSeed {
    std::string name;
    std::string bytes;
};

// The targets, by the names of their corpus folders: "classfile", "jar", "java", "javastyle",
// "project" (whose seeds are the project fixtures), "workspace" (the workspace fixtures).
const std::vector<std::string>& fuzzTargetNames();

// The seeds of `target` under the source tree `sourceRoot`, sorted by name. A missing folder or an
// unreadable or malformed seed throws std::runtime_error naming the file.
std::vector<FuzzSeed> loadFuzzSeeds(const std::string& target, const std::filesystem::path& sourceRoot);

} // namespace talvor
