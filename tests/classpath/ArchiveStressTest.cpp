#include "classpath/BootstrapLoader.h"
#include "classpath/ClassFileNameToInfoMap.h"
#include "classpath/PackageManager.h"
#include "platform/SingleLock.h"
#include "symbols/ClassInfo.h"
#include "symbols/SymbolsLockState.h"

#include "CompiledClasses.h"
#include "PackageIndexFixture.h"
#include "core/LoggerFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace talvor {

namespace {

using namespace packagetest;

constexpr int kClasses = 150; // with their nested classes, enough for the loader's reader threads

std::map<std::string, std::string> sources() {
    std::map<std::string, std::string> files;
    for (int i = 0; i < kClasses; ++i) {
        const std::string name = "P" + std::to_string(i);
        files["p/" + name + ".java"] = "package p; public class " + name + " { public int f" +
                                       std::to_string(i) + "; public " + name +
                                       "(int x) {} public static class N { public long n; } }\n";
    }
    for (int i = 0; i < 10; ++i)
        files["q/Q" + std::to_string(i) + ".java"] = "package q; public class Q" + std::to_string(i) +
                                                     " extends p.P" + std::to_string(i) + " { Q" +
                                                     std::to_string(i) + "() { super(0); } }\n";
    return files;
}

// Packages are loaded from the machine's JDK and from a project jar on several threads, one at a
// time each and lazily class by class, while the jar is rebuilt (each version places its entries
// elsewhere), the project's class path changes and projects come and go. Every read must find its
// class in the version it reads: nothing may be logged as an error, and a package marked loaded has
// all its classes.
class ArchiveStressTest : public LoggerFixture {
protected:
    static void SetUpTestSuite() {
        if (!testsupport::machineJdk())
            return;
        folder_ = new testsupport::TemporaryFolder();
        compileJava(*folder_, sources(), *folder_ / "classes");
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    void SetUp() override {
        LoggerFixture::SetUp();
        TALVOR_REQUIRE_JDK();
        const std::optional<talvor::JdkLayout>& layout = testsupport::machineJdk();
        TALVOR_REQUIRE(layout && layout->modular, "no jmods in " << jdkHome());
        ASSERT_TRUE(std::filesystem::exists(*folder_ / "classes/p/P0$N.class"));
        std::vector<zipfixture::Entry> p;
        std::vector<zipfixture::Entry> q;
        for (zipfixture::Entry& entry : classEntriesOf(*folder_ / "classes"))
            (entry.name.starts_with("p/") ? p : q).push_back(std::move(entry));
        // Two versions of the jar whose entries lie at other places.
        versions_[0] = p;
        versions_[0].insert(versions_[0].begin(),
                            zipfixture::Entry("META-INF/MANIFEST.MF", "Manifest-Version: 1.0\n"));
        versions_[1].assign(p.rbegin(), p.rend());
        versions_[1].insert(versions_[1].begin(),
                            zipfixture::Entry("readme.txt", std::string(7000, 'r'), false));
        jar_ = *folder_ / "lib.jar";
        other_ = *folder_ / "other.jar";
        zipfixture::writeZip(jar_, versions_[0]);
        zipfixture::writeZip(other_, q);
        PathList jdk;
        for (const std::string& archive : layout->classArchives)
            jdk.push_back(u16(archive));
        BootstrapLoader::global().setBootstrapClassPath(jdk);
        ASSERT_TRUE(PackageManager::core().getCorePackagesReady().wait(120000));
        ASSERT_TRUE(PackageManager::core().waitForThreads(120000));
    }

    // Writes the version anew beside the jar and puts it in the jar's place, as a build does.
    void rebuild(int version) {
        const std::string next = jar_ + ".new";
        zipfixture::writeZip(next, versions_[version]);
        std::filesystem::rename(next, jar_);
    }

    // Under the write lock: whether the package, when marked loaded, has a class in every entry.
    static bool wholeWhenLoaded(PackageManager& manager, const std::string& name, std::string& missing) {
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        const PackageManager::PackageRef package = manager.findPackage(String(name));
        if (!package || !package->isLoaded())
            return true;
        for (const SymbolsTable::SymbolRef& symbol : package->getClassTable().symbols()) {
            auto* entry = dynamic_cast<ClassFileNameToInfoMap*>(symbol.get());
            if (entry != nullptr && !entry->getFileName().isNull() && !entry->getClassFor(nullptr)) {
                missing = name + "." + entry->name.toStdString();
                return false;
            }
        }
        return true;
    }

    static void unload(PackageManager& manager, const std::string& name) {
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        if (const PackageManager::PackageRef package = manager.findPackage(String(name)))
            package->markUnloaded();
    }

    static void load(PackageManager& manager, const std::string& name) {
        PackageManager::PackageRef package;
        {
            platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
            package = manager.findPackage(String(name));
        }
        if (package)
            package->getManager()->loadPackageNow(package);
    }

    std::vector<std::string> errorLinesOfTheLog() {
        std::vector<std::string> errors;
        for (const std::string& line : fileLines())
            if (line.find("ERROR") != std::string::npos)
                errors.push_back(line);
        return errors;
    }

    static inline testsupport::TemporaryFolder* folder_ = nullptr;
    std::vector<zipfixture::Entry> versions_[2];
    std::string jar_;
    std::string other_;
};

TEST_F(ArchiveStressTest, PackagesLoadWhileTheirArchivesChange) {
    FakeProject owner;
    PackageManager project(&owner);
    project.setClasspath(paths({jar_}), PackageManager::kClasspathList);
    project.cacheJars(true, paths({jar_, other_}));

    std::atomic<bool> going{true};
    std::atomic<int> rounds{0};
    std::vector<std::string> halfLoaded;
    std::mutex halfLoadedMutex;
    const auto check = [&](PackageManager& manager, const std::string& name) {
        std::string missing;
        if (!wholeWhenLoaded(manager, name, missing)) {
            const std::lock_guard<std::mutex> guard(halfLoadedMutex);
            halfLoaded.push_back(missing);
        }
    };
    const std::vector<std::string> jdkPackages = {"java.util.zip", "java.text",
                                                  "java.util.concurrent.atomic"};
    std::vector<std::thread> threads;
    // Bulk loads of the project's package and of JDK packages.
    for (int t = 0; t < 2; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; going.load(); ++i) {
                unload(project, "p");
                load(project, "p");
                check(project, "p");
                const std::string& jdk = jdkPackages[(i + t) % jdkPackages.size()];
                unload(PackageManager::core(), jdk);
                load(PackageManager::core(), jdk);
                check(PackageManager::core(), jdk);
                ++rounds;
            }
        });
    }
    // Classes read one by one, as code assistance asks for them.
    threads.emplace_back([&] {
        std::mt19937 random(7);
        while (going.load()) {
            const int i = static_cast<int>(random() % kClasses);
            project.findSymbol(String("p.P" + std::to_string(i) + ".N"));
            PackageManager::core().findSymbol(String("java.text.SimpleDateFormat"));
            PackageManager::core().findSymbol(String("java.util.zip.ZipEntry"));
        }
    });
    // The jar rebuilt, the class path changed, a project added and removed.
    threads.emplace_back([&] {
        for (int i = 0; going.load(); ++i) {
            rebuild(i % 2 == 0 ? 1 : 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
    });
    threads.emplace_back([&] {
        const std::vector<PathList> lists = {paths({jar_, other_}), paths({other_, jar_}), paths({jar_})};
        for (int i = 0; going.load(); ++i) {
            project.setClasspath(lists[i % lists.size()], PackageManager::kClasspathList);
            project.cacheJars(true, lists[i % lists.size()]);
            check(project, "p");
        }
    });
    threads.emplace_back([&] {
        while (going.load()) {
            FakeProject extraOwner;
            PackageManager extra(&extraOwner);
            extra.setClasspath(paths({jar_}), PackageManager::kClasspathList);
            load(extra, "p");
            check(extra, "p");
        }
    });
    // Enough rounds to meet each change many times; a slow (sanitized) build takes longer.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (rounds.load() < 40 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    going.store(false);
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_GE(rounds.load(), 2);
    EXPECT_EQ(halfLoaded, std::vector<std::string>{}) << "packages marked loaded without these classes";
    EXPECT_EQ(errorLinesOfTheLog(), std::vector<std::string>{});

    // Settled: every class of the package reads from the jar as it is now.
    unload(project, "p");
    load(project, "p");
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    const PackageManager::PackageRef p = project.findPackage(String("p"));
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->isLoaded());
    for (int i = 0; i < kClasses; i += 37) {
        EXPECT_TRUE(entryOf(project, "p", "P" + std::to_string(i))->getClassFor(nullptr)) << i;
        EXPECT_TRUE(entryOf(project, "p", "P" + std::to_string(i) + "$N")->getClassFor(nullptr)) << i;
    }
}

} // namespace

} // namespace talvor
