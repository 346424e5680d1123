#include "dialogs/SourceRootFinder.h"

#include "support/JavaCorpus.h"
#include "support/TemporaryFolder.h"
#include "support/TestJdk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace talvor {
namespace {

TEST(SourceRootFinderTest, TheDeclaredPackageIsReadAsTheLexerReadsIt) {
    struct Case {
        const char* text;
        const char* package;
    };
    const Case cases[] = {
        {"package a.b;\nclass A {}", "a.b"},
        {"/* package x; */\n// package y;\npackage  z . w ;", "z.w"},
        {"@Deprecated\n@Ann(\"v\") package q;", "q"},
        {"class A {}\npackage late;", ""},
        {"import x.Y;\npackage late;", ""},
        {"package ;", ""},
        {"package unfinished", ""},
        {"", ""},
        {"\"unterminated", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SourceRootFinder::declaredPackage(c.text), c.package) << c.text;
}

// A tree as a library ships it: main and test roots, a generated root holding only a package-info, a
// file whose folders do not match its package, a hidden folder, a stray file of the unnamed package
// beside the roots and a folder of examples in the unnamed package.
TEST(SourceRootFinderTest, RootsAreTheFoldersThePackagesHangFrom) {
    testsupport::TemporaryFolder tree;
    tree.write("src/main/java/org/x/A.java", "package org.x;\npublic class A {}\n");
    tree.write("src/main/java/org/x/y/B.java", "package org.x.y;\npublic class B {}\n");
    tree.write("src/test/java/org/x/ATest.java", "/* tests */\npackage org.x;\npublic class ATest {}\n");
    tree.write("gen/p/package-info.java", "@Deprecated\npackage p;\n");
    tree.write("misplaced/Wrong.java", "package elsewhere.q;\nclass Wrong {}\n");
    tree.write(".hidden/h/H.java", "package h;\nclass H {}\n");
    tree.write("Loose.java", "class Loose {}\n");
    tree.write("examples/Ex.java", "class Ex {}\n");
    const std::string root = tree.path().string();
    EXPECT_EQ(SourceRootFinder::findRoots(root),
              (std::vector<std::string>{root + "/examples", root + "/gen", root + "/src/main/java",
                                        root + "/src/test/java"}));
    EXPECT_TRUE(SourceRootFinder::holdsJavaSources(root + "/src/test"));
    EXPECT_FALSE(SourceRootFinder::holdsJavaSources(root + "/nothing"));
    tree.write("empty/readme.txt", "no sources\n");
    EXPECT_FALSE(SourceRootFinder::holdsJavaSources(root + "/empty"));
    EXPECT_TRUE(SourceRootFinder::findRoots(root + "/empty").empty());
}

// JUnit 4's tree: its two roots, and javac finds every class of the main one through it.
TEST(SourceRootFinderTest, JunitsTreeGivesTheRootsJavacCompilesFrom) {
    const std::string archive = testsupport::junitCorpusArchive(TALVOR_SOURCE_DIR);
    TALVOR_REQUIRE(std::filesystem::exists(archive), "no " << archive);
    testsupport::TemporaryFolder folder;
    const std::filesystem::path main = testsupport::unpackJunitMainSources(archive, folder.path());
    const std::string junit = (folder.path() / "junit4").string();
    const std::vector<std::string> roots = SourceRootFinder::findRoots(junit);
    ASSERT_EQ(roots, (std::vector<std::string>{junit + "/src/main/java", junit + "/src/test/java"}));
    TALVOR_REQUIRE(std::filesystem::exists(testsupport::kHamcrestJar), "no " << testsupport::kHamcrestJar);
    // One class named, the rest found by javac through the root alone.
    const testsupport::ProgramRun run = testsupport::runProgram(
        {"javac", "-nowarn", "-encoding", "UTF-8", "-d", (folder.path() / "classes").string(), "-cp",
         testsupport::kHamcrestJar, "-sourcepath", roots.front(),
         (main / "org/junit/runner/JUnitCore.java").string()},
        600000);
    EXPECT_TRUE(run.succeeded()) << run.errors;
}

} // namespace
} // namespace talvor
