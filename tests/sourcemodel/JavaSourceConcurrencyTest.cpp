// Four threads parse java.base sources into the one database at once; run under ThreadSanitizer too.

#include "classpath/ClassFileNameToInfoMap.h"
#include "classpath/PackageInfo.h"
#include "classpath/PackageManager.h"
#include "platform/SingleLock.h"
#include "sourcemodel/JavaSourceFile.h"
#include "support/TestJdk.h"
#include "symbols/ClassInfo.h"
#include "symbols/SymbolsLockState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace talvor {

namespace {

namespace fs = std::filesystem;

class JavaSourceConcurrencyTest : public ::testing::Test {
protected:
    void SetUp() override {
        TALVOR_REQUIRE_JDK_SOURCES();
        folder = fs::temp_directory_path() / ("talvor-jbase-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        ASSERT_TRUE(testsupport::unpackJdkSources("java.base/java/util/*", folder.string()));
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file() && entry.path().extension() == ".java" &&
                entry.path().filename() != "package-info.java")
                paths.push_back(entry.path().string());
        }
        std::sort(paths.begin(), paths.end());
        if (paths.size() > 240)
            paths.resize(240);
    }

    void TearDown() override {
        std::error_code ignored;
        if (!folder.empty())
            fs::remove_all(folder, ignored);
    }

    fs::path folder;
    std::vector<std::string> paths;
};

TEST_F(JavaSourceConcurrencyTest, FourThreadsParseIntoOneDatabase) {
    ASSERT_GE(paths.size(), 40u);
    constexpr std::size_t kThreads = 4;
    PackageManager manager;
    manager.getCorePackagesReady().set(); // no bootstrap classes in this test
    std::vector<std::unique_ptr<JavaSourceFile>> files;
    for (const std::string& path : paths) {
        files.push_back(std::make_unique<JavaSourceFile>());
        files.back()->setPath(String(path));
        files.back()->setPackageManager(&manager);
    }
    const std::uint64_t parsesBefore = JavaSourceFile::parseCount();
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Each file twice: the second disk parse must be skipped.
            for (int round = 0; round < 2; ++round) {
                for (std::size_t i = t; i < files.size(); i += kThreads) {
                    try {
                        files[i]->parseFile(8, nullptr, 0);
                    } catch (...) {
                        ++failures;
                    }
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(JavaSourceFile::parseCount() - parsesBefore, files.size()) << "unchanged files are parsed once";
    std::size_t withTypes = 0;
    for (const auto& file : files) {
        EXPECT_EQ(file->activeParses(), 0) << file->getPath().toStdString();
        if (file->classes.count() > 0)
            ++withTypes;
    }
    EXPECT_EQ(withTypes, files.size()) << "every java.util source declares a type";
    const auto* list = [&]() -> const ClassInfo* {
        for (const auto& file : files) {
            for (const auto& symbol : file->classes.symbols()) {
                if (symbol && symbol->name.toStdString() == "ArrayList")
                    return dynamic_cast<const ClassInfo*>(symbol.get());
            }
        }
        return nullptr;
    }();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->qualifiedName.toString(false).toStdString(), "java.util.ArrayList");
    {
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        const PackageManager::PackageRef package = manager.findPackage(String("java.util"));
        ASSERT_TRUE(package);
        ClassFileNameToInfoMap* entry = package->findEntry(String("ArrayList"));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->getClassFor(nullptr).get(), list);
        const auto inJavaUtil = std::count_if(paths.begin(), paths.end(), [](const std::string& path) {
            return fs::path(path).parent_path().filename() == "util";
        });
        EXPECT_EQ(manager.getSourceFileLists()[package->name.value()].size(),
                  static_cast<std::size_t>(inJavaUtil))
            << "every file of the folder is listed under java.util once";
    }
    files.clear();
}

} // namespace

} // namespace talvor
