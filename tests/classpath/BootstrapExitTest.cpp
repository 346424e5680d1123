#include "classpath/BootstrapLoader.h"
#include "classpath/PackageIndexCensus.h"
#include "classpath/PackageManager.h"
#include "core/JdkDiscovery.h"
#include "symbols/SymbolsDatabase.h"

#include "CompiledClasses.h"
#include "PackageIndexFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

namespace talvor {

namespace {

using namespace packagetest;
using std::chrono::steady_clock;

constexpr std::uint32_t kLoadWaitMs = 240000;

std::size_t threadCount() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

// Polls `done` every 20 ms until it holds or `limit` has passed.
template <class Done>
bool waitUntil(Done done, std::chrono::milliseconds limit) {
    const auto end = steady_clock::now() + limit;
    while (!done()) {
        if (steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The exit sequence while the loaders are busy on the machine's whole JDK: the package loader in
// the middle of every core package, the bootstrap loader in a reload. The database shuts down for
// the rest of the process, so this is the only test of its program.
TEST(BootstrapExitTest, ExitWithBusyLoadersJoinsEveryThreadWithinItsBound) {
    TALVOR_REQUIRE_JDK();
    const std::optional<talvor::JdkLayout>& layout = testsupport::machineJdk();
    TALVOR_REQUIRE(layout->modular && layout->classArchives.size() >= 2, "no jmods in " << layout->home);
    PathList everything;
    for (const std::string& archive : layout->classArchives)
        everything.push_back(u16(archive));
    // A sanitizer's runtime starts a helper thread with the first thread of the process.
    std::thread([] {}).join();
    const std::size_t threadsBefore = threadCount();

    BootstrapLoader::global().setBootstrapClassPath(everything);
    PackageManager& core = PackageManager::core();
    ASSERT_TRUE(core.getCorePackagesReady().wait(kLoadWaitMs));
    ASSERT_TRUE(core.waitForThreads(kLoadWaitMs));
    const std::int64_t readAtStart = PackageIndexCensus::of(core).classes;

    auto project = std::make_unique<PackageManager>();
    ASSERT_GT(core.loadEveryPackage(), 100U);
    project->startLoading();
    // Busy: the package loader has read a few hundred classes of a load of more than 20,000.
    ASSERT_TRUE(waitUntil([&] { return PackageIndexCensus::of(core).classes > readAtStart + 300; },
                          std::chrono::milliseconds(kLoadWaitMs)));
    PathList fewer = everything;
    fewer.pop_back();
    BootstrapLoader::global().setBootstrapClassPath(fewer);
    EXPECT_GT(core.getWorkerCount(), 0);

    const auto start = steady_clock::now();
    const bool joined = shutdownPackageIndex(10000);
    project.reset();
    const auto took = steady_clock::now() - start;
    EXPECT_TRUE(joined);
    // Generous: the exit aims at well under a second.
    EXPECT_LT(took, std::chrono::seconds(10));
    EXPECT_EQ(core.getWorkerCount(), 0);
    EXPECT_TRUE(SymbolsDatabase::global().isShutDown());
    // A joined thread leaves the task list a moment after its join.
    EXPECT_TRUE(waitUntil([&] { return threadCount() == threadsBefore; }, std::chrono::seconds(5)))
        << threadCount() << " threads, " << threadsBefore << " before the load";
    EXPECT_EQ(PackageIndexCensus::of(core).entries, 0); // no lock is granted any more
}

} // namespace

} // namespace talvor
