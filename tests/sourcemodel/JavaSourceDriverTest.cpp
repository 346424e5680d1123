// The parse driver: when a parse is skipped, stops, fails or installs, and what the file keeps.

#include "core/ThreadStopSync.h"
#include "sourcemodel/JavaSourceFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace talvor {

namespace {

class JavaSourceDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("talvor-driver-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        source = folder / "A.java";
        file.setPath(String(source.string()));
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    void write(const std::string& text) {
        std::ofstream out(source, std::ios::binary | std::ios::trunc);
        out << text;
    }

    bool parseText(const std::string& text, std::int64_t stamp, std::uint64_t tick,
                   const talvor::ThreadStopSync* stop = nullptr) {
        std::istringstream in(text);
        return file.parseStream(in, "A.java", 8, stop, stamp, tick);
    }

    std::filesystem::path folder;
    std::filesystem::path source;
    JavaSourceFile file;
};

TEST_F(JavaSourceDriverTest, DiskParseRunsOnlyWhenTheFileChanged) {
    write("class A {}\n");
    file.parseFile(8, nullptr, 0);
    const auto count = JavaSourceFile::parseCount();
    EXPECT_EQ(file.classes.count(), 1);

    file.parseFile(8, nullptr, 0);
    EXPECT_EQ(JavaSourceFile::parseCount(), count) << "same time and size: skipped";

    // Same second, other size: a comparison with the clock at the parse start would skip it.
    write("class A {}\nclass B {}\n");
    file.parseFile(8, nullptr, 0);
    EXPECT_EQ(JavaSourceFile::parseCount(), count + 1);
    EXPECT_EQ(file.classes.count(), 2);

    // Same size, older time (a restored copy).
    write("class A {}\nclass C {}\n");
    std::filesystem::last_write_time(source,
                                     std::filesystem::last_write_time(source) - std::chrono::hours(24));
    file.parseFile(8, nullptr, 0);
    EXPECT_EQ(JavaSourceFile::parseCount(), count + 2);
}

TEST_F(JavaSourceDriverTest, UnopenableFileAndBadStreamThrow) {
    // A folder or a device is not read as an empty source.
    for (const std::string& path :
         {(folder / "Missing.java").string(), folder.string(), std::string("/dev/null")}) {
        file.setPath(String(path));
        try {
            file.parseFile(8, nullptr, 0);
            ADD_FAILURE() << "no exception for " << path;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "Parser: Failed to open the file `" + path + "'");
        }
    }
    std::istringstream bad("class A {}");
    bad.setstate(std::ios::badbit);
    EXPECT_THROW(file.parseStream(bad, "A.java", 8, nullptr, 0, 0), std::runtime_error);
    EXPECT_EQ(file.activeParses(), 0);
}

TEST_F(JavaSourceDriverTest, EditorTicksAndStampsNotNewerThanTheLastStartAreSkipped) {
    ASSERT_TRUE(parseText("class A {}\n", 0, 0));
    EXPECT_TRUE(parseText("class A {}\n", 0, 0)) << "no stamp and no tick: always parsed";
    const std::uint64_t started = file.lastParseStartTick;
    ASSERT_NE(started, 0u);
    EXPECT_FALSE(parseText("class B {}\n", 0, started)) << "a change made before the last parse started";
    EXPECT_EQ(file.classes.count(), 1);
    EXPECT_TRUE(parseText("class B {}\n", 0, started + 1));
    EXPECT_FALSE(parseText("class C {}\n", file.lastParseStamp, 0));
    EXPECT_TRUE(parseText("class C {}\n", file.lastParseStamp + 1, 0));
    EXPECT_EQ(file.activeParses(), 0);
}

TEST_F(JavaSourceDriverTest, StopRequestLeavesTheFileCleared) {
    ASSERT_TRUE(parseText("package p;\nclass A {}\n", 0, 0));
    talvor::ThreadStopSync stop;
    ASSERT_TRUE(stop.stopThreading(0));
    EXPECT_FALSE(parseText("package p;\nclass A {}\n", 0, 0, &stop));
    EXPECT_EQ(file.classes.count(), 0);
    EXPECT_TRUE(file.packageName.empty());
    EXPECT_EQ(file.lastParseStamp, 0);
    EXPECT_EQ(file.lastParseStartTick, 0u);
    EXPECT_EQ(file.activeParses(), 0);
    EXPECT_TRUE(file.syntaxTrees.empty());
    EXPECT_TRUE(parseText("class A {}\n", 0, 0)) << "the next parse is not skipped";
}

TEST_F(JavaSourceDriverTest, ConsecutiveParsesLogSeqIdsTwoApart) {
    const auto before = JavaSourceFile::parseCount();
    ASSERT_TRUE(parseText("class A {}\n", 0, 0));
    ASSERT_TRUE(parseText("class A {}\n", 0, 0));
    EXPECT_EQ(JavaSourceFile::parseCount(), before + 2);
}

} // namespace

} // namespace talvor
