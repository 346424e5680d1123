// Runs each fuzz target over its seed corpus and deterministic mutations of it, so that builds
// without libFuzzer exercise the targets too (and keep the regression seeds fixed).

#include "FuzzCorpus.h"
#include "FuzzTargets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace talvor {

namespace {

using Target = int (*)(const std::uint8_t*, std::size_t);

constexpr std::size_t kMutationsPerTarget = 300;
constexpr std::size_t kMinMutationsPerSeed = 4;

std::size_t below(std::mt19937& random, std::size_t bound) {
    return bound == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, bound - 1)(random);
}

// The run of non-blank bytes around a random place (a token, roughly, in source text).
std::pair<std::size_t, std::size_t> tokenAround(const std::string& bytes, std::size_t at) {
    auto blank = [&](std::size_t i) { return std::isspace(static_cast<unsigned char>(bytes[i])) != 0; };
    std::size_t begin = at;
    while (begin > 0 && !blank(begin - 1))
        --begin;
    std::size_t end = at;
    while (end < bytes.size() && !blank(end))
        ++end;
    return {begin, std::max(end, begin + 1)};
}

std::string mutate(const std::string& seed, std::mt19937& random) {
    std::string bytes = seed;
    if (bytes.empty())
        return "\x01";
    const std::size_t at = below(random, bytes.size());
    switch (below(random, 6)) {
    case 0: // bit flips
        for (std::size_t n = 1 + below(random, 4); n > 0; --n)
            bytes[below(random, bytes.size())] ^= static_cast<char>(1U << below(random, 8));
        break;
    case 1: // truncation
        bytes.resize(at);
        break;
    case 2: { // token deletion
        const auto [begin, end] = tokenAround(bytes, at);
        bytes.erase(begin, end - begin);
        break;
    }
    case 3: { // a boundary value in place of a byte
        static const char values[] = {'\0', '\x7f', '\x80', '\xff'};
        bytes[at] = values[below(random, sizeof values)];
        break;
    }
    case 4: { // a span repeated elsewhere
        const std::size_t length = 1 + below(random, std::min<std::size_t>(32, bytes.size() - at));
        bytes.insert(below(random, bytes.size() + 1), bytes.substr(at, length));
        break;
    }
    default: { // a stray punctuation character
        static const std::string punctuation = "{}()[];.,<>=@\"'/*\\";
        bytes.insert(at, 1, punctuation[below(random, punctuation.size())]);
        break;
    }
    }
    return bytes;
}

void run(Target target, const std::string& bytes) {
    EXPECT_EQ(target(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
}

void replay(const std::string& name, Target target) {
    const std::vector<FuzzSeed> seeds = loadFuzzSeeds(name, TALVOR_SOURCE_DIR);
    ASSERT_FALSE(seeds.empty());
    const std::size_t perSeed = std::max(kMinMutationsPerSeed, kMutationsPerTarget / seeds.size());
    std::mt19937 random(20240601U);
    for (const FuzzSeed& seed : seeds) {
        SCOPED_TRACE(seed.name);
        run(target, seed.bytes);
        // Each mutation builds on the previous one now and then, to get further from the seed.
        std::string current = seed.bytes;
        for (std::size_t i = 0; i < perSeed; ++i) {
            current = mutate(below(random, 3) == 0 ? current : seed.bytes, random);
            run(target, current);
        }
    }
}

TEST(FuzzReplayTest, ClassFileSeedsAndMutations) {
    replay("classfile", fuzzClassFile);
}

TEST(FuzzReplayTest, JarSeedsAndMutations) {
    replay("jar", fuzzJarArchive);
}

TEST(FuzzReplayTest, JavaSourceSeedsAndMutations) {
    replay("java", fuzzJavaSource);
}

TEST(FuzzReplayTest, SearchSeedsAndMutations) {
    replay("search", fuzzSearch);
}

TEST(FuzzReplayTest, JavaStyleSeedsAndMutations) {
    replay("javastyle", fuzzJavaStyle);
}

TEST(FuzzReplayTest, WebPageSeedsAndMutations) {
    replay("web", fuzzWebPage);
}

TEST(FuzzReplayTest, ProjectFileSeedsAndMutations) {
    replay("project", fuzzProjectFile);
}

TEST(FuzzReplayTest, TaglibSeedsAndMutations) {
    replay("taglib", fuzzTaglib);
}

TEST(FuzzReplayTest, SettingsFileSeedsAndMutations) {
    replay("settings", fuzzSettingsFile);
}

TEST(FuzzReplayTest, WorkspaceFileSeedsAndMutations) {
    replay("workspace", fuzzWorkspaceFile);
}

} // namespace

} // namespace talvor
