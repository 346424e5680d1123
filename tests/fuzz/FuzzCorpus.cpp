/*
 * Collects the seeds of a fuzz target from its corpus folder and, for some targets, from the test
 * fixtures. Each folder is walked recursively, each accepted file is read as raw bytes, and files
 * ending in .hex are decoded from digits to bytes. The combined list is sorted by name before it
 * is returned, and a missing folder or bad seed ends the load with an exception.
 */
#include "FuzzCorpus.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace talvor {

namespace fs = std::filesystem;

namespace {

std::string readWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read seed " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Pairs up digits across whitespace, so a byte may even be split over two lines; the path serves
// only the error messages.
std::string decodeHex(const std::string& text, const fs::path& path) {
    std::string bytes;
    // The first digit of a pair waiting for its second, or -1 when none waits; 0 is a valid digit
    // and cannot mean none.
    int high = -1;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c)) != 0)
            continue;
        if (std::isxdigit(static_cast<unsigned char>(c)) == 0)
            throw std::runtime_error("not a hex digit in seed " + path.string());
        // The check above leaves only 0-9 and a-f in either case, so this gives 0 to 15: "4A"
        // yields 4 and 10, stored as 4 * 16 + 10 = 74.
        const int digit =
            std::isdigit(static_cast<unsigned char>(c)) != 0 ? c - '0' : std::tolower(c) - 'a' + 10;
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<char>(high * 16 + digit));
            high = -1;
        }
    }
    if (high >= 0)
        throw std::runtime_error("odd number of hex digits in seed " + path.string());
    return bytes;
}

// Every regular file under `folder` whose name ends in `extension` (any when empty).
void addFolder(const fs::path& folder, const fs::path& root, const std::string& extension,
               std::vector<FuzzSeed>& seeds) {
    if (!fs::is_directory(folder))
        throw std::runtime_error("no seed folder " + folder.string());
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        const fs::path& path = entry.path();
        if (!extension.empty() && path.extension() != extension)
            continue;
        const std::string text = readWhole(path);
        // The name is relative to the source root with forward slashes, so it does not depend on
        // where the tree lies.
        seeds.push_back({path.lexically_relative(root).generic_string(),
                         path.extension() == ".hex" ? decodeHex(text, path) : text});
    }
}

} // namespace

const std::vector<std::string>& fuzzTargetNames() {
    static const std::vector<std::string> names{"classfile", "jar",      "java",   "javastyle", "project",
                                                "search",    "settings", "taglib", "web",       "workspace"};
    return names;
}

std::vector<FuzzSeed> loadFuzzSeeds(const std::string& target, const fs::path& sourceRoot) {
    std::vector<FuzzSeed> seeds;
    // Required for every target, even one that also takes fixtures: without this folder the load
    // throws.
    addFolder(sourceRoot / "tests/fuzz/corpus" / target, sourceRoot, "", seeds);
    if (target == "java")
        addFolder(sourceRoot / "tests/fixtures/java", sourceRoot, ".java", seeds);
    if (target == "javastyle")
        addFolder(sourceRoot / "tests/fixtures/editing", sourceRoot, ".java", seeds);
    if (target == "web")
        addFolder(sourceRoot / "tests/fixtures/web", sourceRoot, "", seeds);
    if (target == "project")
        addFolder(sourceRoot / "tests/fixtures/project", sourceRoot, "", seeds);
    if (target == "workspace") {
        addFolder(sourceRoot / "tests/fixtures/project", sourceRoot, ".cws", seeds);
        addFolder(sourceRoot / "tests/fixtures/project", sourceRoot, ".cwi", seeds);
    }
    // Directory iteration has no specified order; sorting keeps the replay's seeded mutations and
    // the exporter's file numbers the same from run to run.
    std::sort(seeds.begin(), seeds.end(),
              [](const FuzzSeed& a, const FuzzSeed& b) { return a.name < b.name; });
    return seeds;
}

} // namespace talvor
