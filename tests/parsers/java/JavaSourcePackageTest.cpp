// The package index side of a parse: the file is listed under its package, its top-level types are
// filed in that package's class table, and a later parse, a stop or the file's end undo that.

#include "classpath/ClassFileNameToInfoMap.h"
#include "classpath/PackageInfo.h"
#include "classpath/PackageManager.h"
#include "core/ThreadStopSync.h"
#include "parsers/java/JavaSourceFile.h"
#include "platform/SingleLock.h"
#include "symbols/ClassInfo.h"
#include "symbols/SymbolsLockState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

namespace {

// Each test drives one source file through parseStream against one package manager, then reads
// back two separate records: the manager's per-package file lists, through listed(), and the
// package's class table, through filed(). The same file object is parsed again and again, so a
// later parse has to clear what an earlier one recorded. SetUp must hand over the manager and set
// its core-packages event before the first parse, since a parse waits on that event.
class JavaSourcePackageTest : public ::testing::Test {
protected:
    void SetUp() override {
        file = std::make_unique<JavaSourceFile>();
        file->setPath(String("/src/Unit.java"));
        file->setPackageManager(&manager);
        // No bootstrap classes here: the manager counts as holding its core packages.
        manager.getCorePackagesReady().set();
    }

    void TearDown() override { file.reset(); }

    bool parse(const std::string& text, const talvor::ThreadStopSync* stop = nullptr) {
        std::istringstream in(text);
        return file->parseStream(in, "Unit.java", 8, stop, 0, 0);
    }

    // Matches by the file's address, and answers false both when the package has no list and when
    // its list lacks this file. It needs a live file: after file.reset() it would search for null.
    bool listed(const std::string& packageName) {
        auto& lists = manager.getSourceFileLists();
        const auto found = lists.find(String(packageName).value());
        return found != lists.end() &&
               std::find(found->second.begin(), found->second.end(), file.get()) != found->second.end();
    }

    // The class the package's table holds under that class-file name, or null.
    ClassInfo* filed(const std::string& packageName, const std::string& className) {
        // The lock covers the lookup only and ends on return, so callers just compare the
        // resulting address.
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        PackageManager::PackageRef package = manager.findPackage(String(packageName));
        if (!package)
            return nullptr;
        ClassFileNameToInfoMap* entry = package->findEntry(String(className));
        return entry ? entry->getClassFor(nullptr).get() : nullptr;
    }

    // Searches the file's own top-level symbols, not the package table, which gives the tests an
    // independent pointer to compare with filed().
    ClassInfo* type(const std::string& simpleName) {
        for (const auto& symbol : file->classes.symbols()) {
            if (symbol && symbol->name.toStdString() == simpleName)
                return dynamic_cast<ClassInfo*>(symbol.get());
        }
        return nullptr;
    }

    PackageManager manager;
    // Declared after the manager it points to, so it is destroyed first even without TearDown.
    std::unique_ptr<JavaSourceFile> file;
};

TEST_F(JavaSourcePackageTest, TopLevelTypesAreFiledInTheDeclaredPackage) {
    ASSERT_TRUE(parse("package p.q;\nclass A {}\nclass B { class N {} }\n"));
    EXPECT_TRUE(listed("p.q"));
    // Without this check a type missing from both sides would pass below, as null equals null.
    ASSERT_NE(type("A"), nullptr);
    EXPECT_EQ(filed("p.q", "A"), type("A"));
    EXPECT_EQ(filed("p.q", "B"), type("B"));
    EXPECT_EQ(filed("p.q", "N"), nullptr) << "a member type is no top-level entry";
    ASSERT_TRUE(file->getFiledPackage());
    EXPECT_EQ(file->getFiledPackage()->name.toStdString(), "p.q");
}

TEST_F(JavaSourcePackageTest, ReparseMovesAndDropsTypes) {
    ASSERT_TRUE(parse("package p;\nclass A {}\nclass B {}\n"));
    ClassInfo* a = type("A");
    ASSERT_TRUE(parse("package p;\nclass A {}\n"));
    EXPECT_EQ(type("A"), a) << "the type keeps its identity";
    EXPECT_EQ(filed("p", "A"), a);
    EXPECT_EQ(filed("p", "B"), nullptr) << "a removed type leaves the package";

    ASSERT_TRUE(parse("package r;\nclass A {}\n"));
    EXPECT_FALSE(listed("p"));
    EXPECT_TRUE(listed("r"));
    EXPECT_EQ(filed("p", "A"), nullptr);
    EXPECT_EQ(filed("r", "A"), type("A"));

    ASSERT_TRUE(parse("class A {}\n"));
    EXPECT_TRUE(listed("")) << "no declaration: the unnamed package";
    EXPECT_EQ(filed("", "A"), type("A"));
}

TEST_F(JavaSourcePackageTest, StoppedParseAndDestroyedFileLeaveThePackage) {
    ASSERT_TRUE(parse("package p;\nclass A {}\n"));
    talvor::ThreadStopSync stop;
    // The stop is requested before the parse starts, so the checks below show that even a parse
    // refused from the outset removes what the previous one filed.
    ASSERT_TRUE(stop.stopThreading(0));
    EXPECT_FALSE(parse("package p;\nclass A {}\n", &stop));
    EXPECT_FALSE(listed("p"));
    EXPECT_EQ(filed("p", "A"), nullptr);

    ASSERT_TRUE(parse("package p;\nclass A {}\n"));
    EXPECT_TRUE(listed("p"));
    file.reset();
    EXPECT_EQ(filed("p", "A"), nullptr);
    // The lists are read directly because the file is gone; a missing entry and an empty list both
    // count as unlisted.
    auto& lists = manager.getSourceFileLists();
    const auto found = lists.find(String("p").value());
    EXPECT_TRUE(found == lists.end() || found->second.empty());
}

// A parse waits for the manager's core packages; a stop request ends that wait like any other.
TEST_F(JavaSourcePackageTest, WaitForCorePackagesEndsOnStop) {
    // Takes back the set() from SetUp, so the parse below has something to wait for.
    manager.getCorePackagesReady().reset();
    talvor::ThreadStopSync stop;
    std::thread stopper([&stop] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        stop.stopThreading(0);
    });
    // A non-fatal check, because leaving the test before join() would destroy a joinable thread
    // and terminate the process.
    EXPECT_FALSE(parse("package p;\nclass A {}\n", &stop));
    stopper.join();
    EXPECT_EQ(file->classes.count(), 0);
    EXPECT_EQ(file->activeParses(), 0);
    EXPECT_FALSE(listed("p"));

    manager.getCorePackagesReady().set();
    EXPECT_TRUE(parse("package p;\nclass A {}\n"));
    EXPECT_TRUE(listed("p"));
}

} // namespace
