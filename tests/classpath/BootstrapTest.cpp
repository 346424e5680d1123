#include "classpath/BootstrapLoader.h"
#include "classpath/ClassFileNameToInfoMap.h"
#include "classpath/ClassFileReader.h"
#include "classpath/JarReader.h"
#include "classpath/PackageIndexCensus.h"
#include "classpath/PackageManager.h"
#include "core/JdkDiscovery.h"
#include "platform/SingleLock.h"
#include "symbols/ClassInfo.h"
#include "symbols/SymbolsDatabase.h"
#include "symbols/SymbolsLockState.h"

#include "CompiledClasses.h"
#include "PackageIndexFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>
#include <thread>

namespace talvor {

namespace {

using namespace packagetest;

const char* const kMiniJdkClasses[] = {
    "java/lang/Object.class",       "java/lang/String.class",     "java/lang/Comparable.class",
    "java/lang/CharSequence.class", "java/lang/Runnable.class",   "java/lang/Iterable.class",
    "java/util/List.class",         "java/util/Collection.class", "java/util/Map.class",
    "java/util/Map$Entry.class",    "java/io/Serializable.class",
};

// Two JDK homes made of a few classes of the machine's java.base: the old layout (jre/lib/rt.jar)
// and the modular one (jmods/java.base.jmod).
class BootstrapTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const std::filesystem::path baseJmod = jdkHome() / "jmods/java.base.jmod";
        if (!std::filesystem::exists(baseJmod))
            return;
        homes = new testsupport::TemporaryFolder();
        std::vector<zipfixture::Entry> classes;
        JarReader reader{String(baseJmod.string())};
        ASSERT_TRUE(reader.open());
        for (const char* name : kMiniJdkClasses) {
            std::string bytes;
            ASSERT_TRUE(reader.seekEntry(String(name)) && reader.readCurrentEntry(bytes)) << name;
            classes.emplace_back(name, bytes);
        }
        reader.close();
        miniJdkClasses = new std::vector<zipfixture::Entry>(classes);
        zipfixture::writeZip(*homes / "jdk8/jre/lib/rt.jar", (makeParents(*homes / "jdk8/jre/lib"), classes));
        std::vector<zipfixture::Entry> modular;
        for (const zipfixture::Entry& entry : classes)
            modular.emplace_back("classes/" + entry.name, entry.data);
        modular.emplace_back("lib/libjava.so", "x");
        zipfixture::writeJmod(*homes / "jdk17/jmods/java.base.jmod",
                              (makeParents(*homes / "jdk17/jmods"), modular));
        for (const char* home : {"jdk8", "jdk17"}) {
            const std::string javac = homes->write(std::string(home) + "/bin/javac", "#!/bin/sh\n");
            std::filesystem::permissions(javac, std::filesystem::perms::owner_all);
        }
    }
    static void TearDownTestSuite() {
        delete homes;
        homes = nullptr;
        delete miniJdkClasses;
        miniJdkClasses = nullptr;
    }
    void SetUp() override {
        TALVOR_REQUIRE_JDK();
        TALVOR_REQUIRE(homes != nullptr, "no jmods/java.base.jmod in " << jdkHome());
    }

    static int makeParents(const std::string& folder) {
        std::filesystem::create_directories(folder);
        return 0;
    }

    // The bootstrap class path JDK discovery reports for the home.
    static PathList bootstrapPathOf(const std::string& home) {
        const std::optional<talvor::JdkLayout> layout = talvor::describeJdkHome(*homes / home);
        EXPECT_TRUE(layout.has_value()) << home;
        PathList list;
        if (layout)
            for (const std::string& archive : layout->classArchives)
                list.push_back(u16(archive));
        return list;
    }

    // Every jmod of the machine's JDK.
    static PathList machineJdkPath() {
        const std::optional<talvor::JdkLayout>& layout = testsupport::machineJdk();
        EXPECT_TRUE(layout && layout->modular);
        PathList list;
        if (layout)
            for (const std::string& archive : layout->classArchives)
                list.push_back(u16(archive));
        return list;
    }

    static void loadBootstrap(const PathList& list) {
        BootstrapLoader::global().setBootstrapClassPath(list);
        ASSERT_TRUE(PackageManager::core().waitForThreads(120000));
    }

    static PackageManager::PackageRef corePackage(const std::string& name) {
        return PackageManager::core().findPackage(String(name));
    }

    static testsupport::TemporaryFolder* homes;
    static std::vector<zipfixture::Entry>* miniJdkClasses;
};

testsupport::TemporaryFolder* BootstrapTest::homes = nullptr;
std::vector<zipfixture::Entry>* BootstrapTest::miniJdkClasses = nullptr;

TEST_F(BootstrapTest, BootstrapClassesReachEveryManager) {
    PackageManager early;
    for (const char* home : {"jdk8", "jdk17"}) {
        const PathList list = bootstrapPathOf(home);
        ASSERT_EQ(list.size(), 1U);
        loadBootstrap(list);
        // Made after the load; it goes after the write lock below, as its end takes the serialize lock.
        PackageManager late;

        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        const PackageManager::PackageRef javaLang = corePackage("java.lang");
        ASSERT_TRUE(javaLang) << home;
        EXPECT_EQ(javaLang->getPath().value(), list.front());
        EXPECT_TRUE(javaLang->isLoaded()) << home;
        // java.lang is read at once, Object with it; other packages wait until they are needed.
        EXPECT_TRUE(javaLang->findEntry(String("Object"))->getClassFor(nullptr)) << home;
        EXPECT_TRUE(javaLang->findEntry(String("String"))->getClassFor(nullptr)) << home;
        EXPECT_FALSE(corePackage("java.util")->findEntry(String("List"))->getClassFor(nullptr)) << home;
        EXPECT_EQ(SymbolsDatabase::global().getJavaLangPackage().get(), javaLang.get());

        EXPECT_EQ(early.findPackage(String("java.lang")), javaLang) << home;
        EXPECT_TRUE(early.getCorePackagesReady().isSet());
        EXPECT_EQ(late.findPackage(String("java.util")), corePackage("java.util")) << home;
        EXPECT_TRUE(late.getCorePackagesReady().isSet());
        EXPECT_TRUE(late.findPackage(String(""))); // its own unnamed package stays
    }
}

TEST_F(BootstrapTest, CoreClassesAreFoundByName) {
    loadBootstrap(bootstrapPathOf("jdk17"));
    PackageManager project;
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    const antlr_improved::RefCount<ClassInfo> entryClass(
        PackageManager::core().findType(*project.findPackage(String("java.util")), String("Map$Entry")));
    ASSERT_TRUE(entryClass);
    EXPECT_EQ(entryClass->name.toStdString(), "Entry");
    const antlr_improved::RefCount<ClassInfo> resolved =
        resolveQualifiedTypeName(project.findPackage(String("")).get(),
                                 QualifiedName(String("java.util.Map.Entry"), false), &project.getPackages());
    EXPECT_EQ(resolved, entryClass);
}

TEST_F(BootstrapTest, SamePathStartsNoLoadAndEmptyPathEmptiesTheCore) {
    const PathList list = bootstrapPathOf("jdk8");
    loadBootstrap(list);
    ASSERT_TRUE(corePackage("java.util"));
    // A load of the same list would find the archive gone and drop its packages.
    const std::string rtJar = *homes / "jdk8/jre/lib/rt.jar";
    const std::string moved = *homes / "rt.jar.moved";
    std::filesystem::rename(rtJar, moved);
    loadBootstrap(list);
    EXPECT_TRUE(corePackage("java.util"));
    std::filesystem::rename(moved, rtJar);

    PackageManager project;
    loadBootstrap({});
    EXPECT_FALSE(corePackage("java.util"));
    EXPECT_FALSE(project.findPackage(String("java.util")));
    EXPECT_TRUE(project.getCorePackagesReady().isSet());
}

TEST_F(BootstrapTest, AHeldLoaderLoadsOnReleaseTheLastPathAskedFor) {
    BootstrapLoader& loader = BootstrapLoader::global();
    loadBootstrap({});
    const unsigned before = loader.loadsStarted();
    loader.hold();
    loader.setBootstrapClassPath(bootstrapPathOf("jdk17"));
    loader.setBootstrapClassPath(bootstrapPathOf("jdk8"));
    ASSERT_TRUE(PackageManager::core().waitForThreads(120000));
    EXPECT_EQ(loader.loadsStarted(), before);
    EXPECT_FALSE(corePackage("java.util"));
    EXPECT_EQ(loader.getBootstrapClassPath(), bootstrapPathOf("jdk8"));

    // One load, of the path asked for last.
    loader.release();
    ASSERT_TRUE(PackageManager::core().waitForThreads(120000));
    EXPECT_EQ(loader.loadsStarted(), before + 1);
    EXPECT_TRUE(corePackage("java.util"));

    // Nothing asked for while held: nothing loads on release, and a change after it loads at once.
    loader.hold();
    loader.release();
    ASSERT_TRUE(PackageManager::core().waitForThreads(120000));
    EXPECT_EQ(loader.loadsStarted(), before + 1);
    loadBootstrap({});
    EXPECT_EQ(loader.loadsStarted(), before + 2);
    EXPECT_FALSE(corePackage("java.util"));
}

// The program's start holds the first load until its window shows, and the workspace opens
// meanwhile; a JDK chosen later is read while the projects stay open. Either way a manager must not
// pass for ready before the load asked for has ended: its parses and requests would resolve
// against an empty index (or the JDK before) and nothing would ask again. Ready comes with the
// load, for a manager made before the load was asked for and for one made while it waits.
TEST_F(BootstrapTest, ManagersAreReadyOnlyOnceTheLoadAskedForHasEnded) {
    BootstrapLoader& loader = BootstrapLoader::global();
    PackageManager& core = PackageManager::core();
    for (const bool held : {true, false}) {
        loadBootstrap({});
        PackageManager before;
        ASSERT_TRUE(before.getCorePackagesReady().isSet()) << held;
        if (held)
            loader.hold();
        // A load that cannot begin yet: the loader's serializing lock is taken, as by a scan.
        std::optional<platform::SingleLock> busy;
        if (!held)
            busy.emplace(SymbolsLockState::global().serializeSemaphore, true);
        loader.setBootstrapClassPath(bootstrapPathOf("jdk17"));
        PackageManager during;
        for (PackageManager* manager : {&core, &before, &during})
            EXPECT_FALSE(manager->getCorePackagesReady().isSet()) << held;
        {
            platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
            EXPECT_FALSE(during.findPackage(String("java.lang"))) << held;
            EXPECT_FALSE(SymbolsDatabase::global().getJavaLangPackage()) << held;
        }
        if (held)
            loader.release();
        busy.reset();
        for (PackageManager* manager : {&core, &before, &during})
            ASSERT_TRUE(manager->getCorePackagesReady().wait(120000)) << held;
        ASSERT_TRUE(core.waitForThreads(120000));
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        for (PackageManager* manager : {&before, &during})
            EXPECT_EQ(manager->findPackage(String("java.util")), corePackage("java.util")) << held;
        EXPECT_TRUE(SymbolsDatabase::global().getJavaLangPackage()) << held;
    }
    loadBootstrap({});
}

// Another JDK chosen while the load of the one before runs (the profile changed twice, or while
// the first JDK is read): that load's end is not the end of the load asked for. Every manager stays
// unready until the last path's load has ended, the held one only once released.
TEST_F(BootstrapTest, ALoadEndingAfterAnotherPathWasAskedForLeavesManagersUnready) {
    BootstrapLoader& loader = BootstrapLoader::global();
    PackageManager& core = PackageManager::core();
    loadBootstrap(bootstrapPathOf("jdk8"));
    PackageManager project;
    ASSERT_TRUE(project.getCorePackagesReady().isSet());
    const unsigned before = loader.loadsStarted();
    loader.setBootstrapClassPath(bootstrapPathOf("jdk17"));
    while (loader.loadsStarted() == before)
        std::this_thread::yield();
    {
        // The load of jdk17 has read its path; it waits at its next write (its hand-over at the latest).
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        loader.hold();
        loader.setBootstrapClassPath(bootstrapPathOf("jdk8"));
    }
    ASSERT_TRUE(core.waitForThreads(120000));
    EXPECT_EQ(loader.loadsStarted(), before + 1);
    for (PackageManager* manager : {&core, &project})
        EXPECT_FALSE(manager->getCorePackagesReady().isSet());
    EXPECT_TRUE(SymbolsDatabase::global().isBootstrapLoading());

    loader.release();
    for (PackageManager* manager : {&core, &project})
        ASSERT_TRUE(manager->getCorePackagesReady().wait(120000));
    ASSERT_TRUE(core.waitForThreads(120000));
    EXPECT_EQ(loader.loadsStarted(), before + 2);
    EXPECT_FALSE(SymbolsDatabase::global().isBootstrapLoading());
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    EXPECT_EQ(project.findPackage(String("java.util")), corePackage("java.util"));
    EXPECT_TRUE(corePackage("java.util"));
}

TEST_F(BootstrapTest, ProjectPackageOfACoreNameStaysThroughReloads) {
    loadBootstrap(bootstrapPathOf("jdk8"));
    PackageManager project;
    testsupport::TemporaryFolder classes;
    classes.write("java/lang/Extra.class", "x");
    project.setClasspath(paths({classes.path().string()}), 0);
    const PackageManager::PackageRef own = project.findPackage(String("java.lang"));
    ASSERT_TRUE(own);
    EXPECT_EQ(own->getManager(), &project);

    loadBootstrap(bootstrapPathOf("jdk17"));
    EXPECT_EQ(project.findPackage(String("java.lang")), own);
    EXPECT_EQ(project.findPackage(String("java.util")), corePackage("java.util"));
    EXPECT_NE(corePackage("java.lang"), own);
}

TEST_F(BootstrapTest, TheMachinesJdkIsIndexed) {
    loadBootstrap(machineJdkPath());

    PackageManager project;
    const CodeUnit::SymbolRef entry = project.findSymbol(String("java.util.Map.Entry.getKey()"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name.toStdString(), "getKey");
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    const PackageManager::PackageRef javaLang = project.findPackage(String("java.lang"));
    ASSERT_TRUE(javaLang && javaLang->isLoaded());
    EXPECT_GT(javaLang->getClassTable().count(), 200);
    // Read in bulk on the loader, with its lambdas and string concatenations.
    for (const char* name : {"String", "Object", "StringBuilder", "Thread$State"})
        EXPECT_TRUE(javaLang->findEntry(String(name))->getClassFor(nullptr)) << name;
    EXPECT_TRUE(project.findPackage(String("java.util.concurrent")));
    EXPECT_FALSE(project.findPackage(String("classes.java.lang")));
}

TEST_F(BootstrapTest, LazyReadsMeetTheBulkLoadOnOneClassEach) {
    loadBootstrap(machineJdkPath());

    PackageManager project;
    const PackageManager::PackageRef javaUtil = project.findPackage(String("java.util"));
    ASSERT_TRUE(javaUtil);
    {
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        javaUtil->ensureLoaded();
    }
    project.startLoading(); // java.util is the core manager's: its loader reads it
    std::vector<CodeUnit::SymbolRef> early;
    for (const char* name :
         {"java.util.HashMap", "java.util.ArrayList", "java.util.Map.Entry", "java.util.HashMap.Node"})
        early.push_back(project.findSymbol(String(name)));
    ASSERT_TRUE(PackageManager::core().waitForThreads(120000));

    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    EXPECT_TRUE(javaUtil->isLoaded());
    for (const CodeUnit::SymbolRef& symbol : early)
        ASSERT_TRUE(symbol);
    // The classes read lazily stayed the classes of their entries.
    EXPECT_EQ(javaUtil->findEntry(String("HashMap"))->getClassFor(nullptr).get(), early[0].get());
    EXPECT_EQ(javaUtil->findEntry(String("ArrayList"))->getClassFor(nullptr).get(), early[1].get());
    EXPECT_EQ(javaUtil->findEntry(String("Map$Entry"))->getClassFor(nullptr).get(), early[2].get());
    EXPECT_EQ(javaUtil->findEntry(String("HashMap$Node"))->getClassFor(nullptr).get(), early[3].get());
    EXPECT_EQ(early[3]->owner, early[0].get());
    EXPECT_TRUE(javaUtil->findEntry(String("TreeMap"))->getClassFor(nullptr));
}

// The classes are read without the write lock and merged under short holds of it: a thread that
// waits for the lock (the user interface) gets it again and again while the load goes on.
TEST_F(BootstrapTest, AWaitingThreadGetsTheLockWhileALoadReads) {
    loadBootstrap(machineJdkPath());
    PackageManager& core = PackageManager::core();
    std::atomic<bool> probing{true};
    std::atomic<int> insideLoad{0};
    std::thread probe([&] {
        while (probing.load()) {
            {
                platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
                if (core.getWorkerCount() > 0)
                    ++insideLoad;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    const PackageManager::PackageRef javaUtil = corePackage("java.util");
    {
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        for (const char* name : {"java.util", "java.util.concurrent", "javax.swing", "java.awt"})
            core.queuePackage(corePackage(name));
    }
    core.startLoading();
    const bool loaded = core.waitForThreads(120000);
    probing.store(false);
    probe.join();
    ASSERT_TRUE(loaded);
    EXPECT_GT(insideLoad.load(), 1);
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    EXPECT_TRUE(javaUtil->isLoaded());
    EXPECT_TRUE(javaUtil->findEntry(String("HashMap$Node"))->getClassFor(nullptr));
}

TEST_F(BootstrapTest, EveryPackageLoadsThroughTheIndex) {
    // What reading each class file on its own gives.
    PackageIndexCensus direct;
    {
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        for (const zipfixture::Entry& entry : *miniJdkClasses) {
            std::istringstream in(entry.data);
            antlr_improved::RefCount<ClassInfo> cls;
            parseClassFile(in, cls);
            ASSERT_TRUE(cls) << entry.name;
            ++direct.classes;
            direct.fields += cls->fieldTable.count();
            direct.methods += cls->methodTable.count();
        }
    }
    for (const char* home : {"jdk8", "jdk17"}) {
        loadBootstrap(bootstrapPathOf(home));
        PackageManager& core = PackageManager::core();
        const PackageIndexCensus before = PackageIndexCensus::of(core);
        EXPECT_EQ(before.entries, direct.classes) << home;
        EXPECT_LT(before.classes, direct.classes) << home; // only java.lang is read at once
        // java.util and java.io wait; java.lang is loaded already.
        EXPECT_EQ(core.loadEveryPackage(), 2U) << home;
        ASSERT_TRUE(core.waitForThreads(120000));

        const PackageIndexCensus after = PackageIndexCensus::of(core);
        EXPECT_EQ(after.packages, 4) << home; // with the unnamed one
        EXPECT_EQ(after.classes, direct.classes) << home;
        EXPECT_EQ(after.unread, 0) << home;
        EXPECT_EQ(after.fields, direct.fields) << home;
        EXPECT_EQ(after.methods, direct.methods) << home;
        EXPECT_EQ(core.loadEveryPackage(), 0U) << home;
        ASSERT_TRUE(core.waitForThreads(120000));
    }
}

// Last: the database shuts down for the rest of the process.
TEST_F(BootstrapTest, ZzShutdownStopsAndJoinsTheWorkers) {
    loadBootstrap(bootstrapPathOf("jdk17"));
    PackageManager project;
    {
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        for (const char* name : {"java.util", "java.io"})
            PackageManager::core().queuePackage(corePackage(name));
    }
    project.startLoading();
    BootstrapLoader::global().setBootstrapClassPath(bootstrapPathOf("jdk8"));
    EXPECT_TRUE(shutdownPackageIndex(60000));
    EXPECT_EQ(PackageManager::core().getWorkerCount(), 0);
    EXPECT_TRUE(SymbolsDatabase::global().isShutDown());
    // Nothing starts any more.
    BootstrapLoader::global().setBootstrapClassPath({});
    project.startLoading();
    EXPECT_EQ(PackageManager::core().getWorkerCount(), 0);
}

} // namespace

} // namespace talvor
