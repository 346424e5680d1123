/*
 * Checks the naming, folder and ranking rules of the package index on small inputs, without
 * scanning any class path. The tests share no state: each one that needs a PackageManager builds
 * its own, and temporary folders are created only where a real file or directory has to exist. The
 * string rules run from tables of cases, while the package tests step one manager through a
 * sequence of changes and look at it after each, so the order of their lines matters.
 */
#include "classpath/ClassFileNameToInfoMap.h"
#include "classpath/ClasspathEntries.h"
#include "classpath/PackageInfo.h"
#include "classpath/PackageManager.h"
#include "symbols/SourceFileInfo.h"

#include "PackageIndexFixture.h"
#include "ZipFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace talvor {

namespace {

using namespace packagetest;

// The name is what stands after the last separator and before a final ".class". Only that one
// suffix goes, so "Y.txt.class" gives "Y.txt". "Xyzclass" lacks the dot and gives an empty name,
// the same result as for a bare ".class".
TEST(PackageNamesTest, ClassNameOfFile) {
    const struct {
        const char* file;
        const char* expected;
    } cases[] = {
        {"a/b/X.class", "X"},
        {"X.class", "X"},
        {"a/.class", ""},
        {"a/Xyzclass", ""},
        {"a/Map$Entry.class", "Map$Entry"},
        {"/root/p/Y.txt.class", "Y.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassFileNameToInfoMap::classNameOfFile(String(c.file), u'/').toStdString(), c.expected)
            << c.file;
}

// The stub name is the text after the last '$' with its leading digits dropped: "Outer$1Local"
// leaves "1Local", then "Local". "Outer$1" leaves nothing, yet still counts as nested, so an empty
// name and the flag must be read separately.
TEST(PackageNamesTest, StubNames) {
    const struct {
        const char* entry;
        const char* expected;
        bool nested;
    } cases[] = {
        {"Map$Entry", "Entry", true}, {"Outer$1", "", true}, {"Outer$1Local", "Local", true},
        {"Plain", "Plain", false},    {"A$B$C", "C", true},
    };
    for (const auto& c : cases) {
        // Reset for each case, because computeStubName reports through this argument and an
        // earlier true must not carry over.
        bool nested = false;
        EXPECT_EQ(ClassFileNameToInfoMap::computeStubName(String(c.entry), nested).toStdString(), c.expected)
            << c.entry;
        EXPECT_EQ(nested, c.nested) << c.entry;
    }
}

TEST(PackageNamesTest, FileNameMustEndInDotClass) {
    PackageManager manager;
    PackageInfo* unnamed = manager.getUnnamedPackage(manager.getPackages());
    // Declared after the manager, so it is released before the manager that handed out its
    // package.
    const antlr_improved::RefCount<ClassFileNameToInfoMap> entry(
        new ClassFileNameToInfoMap(String("A"), unnamed));
    entry->setFileName(String("A.class"));
    // The suffix is compared with its case. Each refused name must also leave the earlier one in
    // place, which the check after the loop shows.
    for (const char* bad : {"A.CLASS", "A.clas", "A"}) {
        try {
            entry->setFileName(String(bad));
            ADD_FAILURE() << bad << " accepted";
        } catch (const char* message) {
            EXPECT_STREQ(message, "setFileName: invalid argument");
        }
    }
    EXPECT_EQ(entry->getFileName().toStdString(), "A.class");
}

// A package's folder is its root plus its name with dots as slashes: "/src" and "a.b" give
// "/src/a/b". Until a root is set the folder is empty, and the unnamed package adds nothing to its
// root.
TEST(PackageNamesTest, PackageFolders) {
    PackageManager manager;
    const PackageManager::PackageRef ab = manager.getPackage(String("a.b"));
    PackageInfo* unnamed = manager.getUnnamedPackage(manager.getPackages());

    EXPECT_EQ(ab->getFolderPath().toStdString(), "");
    ab->setRootFolder(String("/src"));
    EXPECT_EQ(ab->getFolderPath().toStdString(), "/src/a/b");
    unnamed->setRootFolder(String("/src"));
    EXPECT_EQ(unnamed->getFolderPath().toStdString(), "/src");

    // The reverse step: taking "a/b" off "/lib/a/b" leaves "/lib", and a path that is nothing but
    // the package folder leaves an empty root.
    EXPECT_EQ(stripPackageFolder(String("/lib/a/b"), *ab).toStdString(), "/lib");
    EXPECT_EQ(stripPackageFolder(String("a/b"), *ab).toStdString(), "");
    EXPECT_EQ(stripPackageFolder(String("/lib"), *unnamed).toStdString(), "/lib");
    EXPECT_EQ(ab->splitName().toString(false).toStdString(), "a.b");
    // Even the unnamed package splits into one part, not none.
    EXPECT_EQ(unnamed->splitName().parts().size(), 1U);
}

TEST(PackageNamesTest, SourcePackagesLiveWhileTheyHaveFilesOrLocations) {
    PackageManager manager;
    const PackageManager::PackageRef pkg = manager.addPackageDirectory(String("/src"), String("a.b"));
    EXPECT_EQ(pkg->getFolderPath().toStdString(), "/src/a/b");
    EXPECT_EQ(pkg->getPath().toStdString(), "/src/a/b");
    EXPECT_EQ(pkg->getLocationKind(), PackageInfo::kFolder);

    SourceFileInfo first;
    SourceFileInfo second;
    // Taken by reference, so that the assignment below fills the manager's own list. The list then
    // holds addresses of locals that die before the manager, and the test takes both out again
    // before it ends.
    auto& files = manager.getSourceFileLists()[pkg->name.value()];
    files = {&first, &second};
    // The location is named by its root, not by the package folder "/src/a/b".
    pkg->removeLocation(manager.getPackages(), String("/src"));
    EXPECT_EQ(manager.findPackage(String("a.b")), pkg); // still declared by source files
    EXPECT_EQ(pkg->getLocationKind(), PackageInfo::kNowhere);
    pkg->removeSourceFile(&first);
    EXPECT_TRUE(manager.findPackage(String("a.b")));
    pkg->removeSourceFile(&second);
    // With no location and no source file left, the manager forgets the package; pkg still keeps
    // the object itself alive.
    EXPECT_FALSE(manager.findPackage(String("a.b")));
}

// The entry must exist and its extension must be in lower case: "Lib.JAR" holds the same as
// "lib.jar" but is no archive here, and "missing.jar" fails in spite of its name.
TEST(PackageNamesTest, ClassifyEntries) {
    testsupport::TemporaryFolder folder;
    zipfixture::writeZip(folder / "lib.jar", {{"p/A.class", "A"}});
    zipfixture::writeZip(folder / "Lib.JAR", {{"p/A.class", "A"}});
    zipfixture::writeJmod(folder / "m.jmod", {{"classes/p/A.class", "A"}});
    folder.write("notes.txt", "x");
    const struct {
        std::string path;
        EntryKind expected;
    } cases[] = {
        {folder.path().string(), kFolderEntry}, {folder / "lib.jar", kArchiveEntry},
        {folder / "m.jmod", kArchiveEntry},     {folder / "Lib.JAR", kOtherEntry},
        {folder / "notes.txt", kOtherEntry},    {folder / "missing.jar", kOtherEntry},
    };
    for (const auto& c : cases)
        EXPECT_EQ(classifyClasspathEntry(u16(c.path)), c.expected) << c.path;
}

// orderKept looks only at paths that are in both lists. Going from {A, B} to {C, B, D, A}, the
// shared ones now read B, A, so it is false, while dropping B from {A, B, C} keeps it true. A path
// listed twice is added once.
TEST(PackageNamesTest, DiffPathLists) {
    const struct {
        PathList previous;
        PathList next;
        PathList added;
        PathList removed;
        bool orderKept;
    } cases[] = {
        {paths({"A", "B"}), paths({"A", "B", "C"}), paths({"C"}), {}, true},
        {paths({"A", "B"}), paths({"B", "A"}), {}, {}, false},
        {paths({"A", "B", "C"}), paths({"A", "C"}), {}, paths({"B"}), true},
        {paths({"A", "B"}), paths({"A", "B"}), {}, {}, true},
        {{}, paths({"b", "A", "b"}), paths({"A", "b"}), {}, true},
        {paths({"A", "B"}), paths({"C", "B", "D", "A"}), paths({"C", "D"}), {}, false},
    };
    for (const auto& c : cases) {
        const PathListDiff diff = diffPathLists(c.previous, c.next);
        EXPECT_EQ(diff.added, c.added);
        EXPECT_EQ(diff.removed, c.removed);
        EXPECT_EQ(diff.orderKept, c.orderKept);
    }
}

// A result of 1 means that the first path ranks ahead, -1 that it ranks behind. Source roots come
// after the class path, and unknown paths come last and tie with each other at 0.
TEST(PackageNamesTest, RanksFollowClasspathThenOutputOrSourceRoots) {
    PackageManager manager;
    manager.replaceClasspath(paths({"A", "B"}));
    manager.replaceSourceRoots(paths({"S1", "S2"}));
    {
        const struct {
            const char* a;
            const char* b;
            int expected;
        } withoutOutput[] = {{"A", "B", 1},   {"S1", "B", -1}, {"S1", "S2", 1},
                             {"S2", "A", -1}, {"X", "Y", 0},   {"X", "S2", -1}};
        for (const auto& c : withoutOutput)
            EXPECT_EQ(manager.compareOrder(String(c.a), String(c.b)), c.expected) << c.a << " " << c.b;
    }
    testsupport::TemporaryFolder output;
    manager.setOutputDirectory(String(output.path().string()));
    const String o(output.path().string());
    EXPECT_EQ(manager.compareOrder(String("A"), String("B")), 1);
    EXPECT_EQ(manager.compareOrder(o, String("B")), -1);
    // With an output directory set, that directory takes the place of the source roots in the
    // ranking. S1 and S2 now tie like unknown paths, behind both the class path and the output.
    EXPECT_EQ(manager.compareOrder(String("S1"), String("S2")), 0);
    EXPECT_EQ(manager.compareOrder(String("S1"), String("A")), -1);
    EXPECT_EQ(manager.compareOrder(o, String("S1")), 1);
}

} // namespace

} // namespace talvor
