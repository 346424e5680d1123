/*
 * Runs a PackageManager over real jars, jmods and class folders and checks which copy of a class
 * wins, which packages come and go, how often the project parses and what the user is told. Most
 * tests set a class path, look at the index, then change the list or the files and look again. The
 * manager keeps its index between these calls, so a change on disk shows only once its entry is
 * scanned again. Tests of the notices install their recorder before the first scan and read it
 * before dropping it.
 */
#include "classpath/ClassFileNameToInfoMap.h"
#include "classpath/ClassStub.h"
#include "classpath/PackageManager.h"
#include "core/UserReporter.h"

#include "PackageIndexFixture.h"
#include "RecordedNotices.h"
#include "ZipFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace talvor {

namespace {

using namespace packagetest;

// The member order matters: the paths are built from the folder, and the manager holds the address
// of the project. Being declared last, the manager is also destroyed first, while the project and
// the files still exist.
class PackageScanTest : public ::testing::Test {
protected:
    void SetUp() override {
        // p/C.class goes into both jars and the classes folder, so that ranking has to choose. The
        // other classes each have one home, so their presence tells whether that entry was read.
        zipfixture::writeZip(first,
                             {{"p/C.class", "C"}, {"p/OnlyFirst.class", "F"}, {"META-INF/MANIFEST.MF", "m"}});
        zipfixture::writeZip(second, {{"p/C.class", "C"}, {"q/D.class", "D"}});
        folder.write("classes/p/C.class", "C");
        folder.write("classes/r/E.class", "E");
    }

    // Replaces the whole list 0, the class path; entries left out of the call are removed.
    void setClasspath(std::initializer_list<std::string> list) { manager.setClasspath(paths(list), 0); }

    testsupport::TemporaryFolder folder;
    const std::string first = folder / "first.jar";
    const std::string second = folder / "second.jar";
    const std::string classes = folder / "classes";
    FakeProject project;
    PackageManager manager{&project};
};

// A class from a jar carries its name inside the archive, one from a folder its full path on disk.
// The package path follows the best-ranked location in the same way: the jar itself, or the
// package's folder under the root.
TEST_F(PackageScanTest, EarlierRankedCopyWins) {
    setClasspath({first, second, classes});
    EXPECT_EQ(locationOf(manager, "p", "C"), first);
    EXPECT_EQ(entryOf(manager, "p", "C")->getFileName().toStdString(), "p/C.class");
    EXPECT_EQ(manager.findPackage(String("p"))->getPath().toStdString(), first);
    // The copies that lose are still kept as locations of the package.
    EXPECT_EQ(manager.findPackage(String("p"))->locations.size(), 3U);
    EXPECT_EQ(locationOf(manager, "q", "D"), second);
    EXPECT_EQ(locationOf(manager, "r", "E"), classes);
    EXPECT_EQ(entryOf(manager, "r", "E")->getFileName().toStdString(), classes + "/r/E.class");
    EXPECT_EQ(manager.findPackage(String("r"))->getPath().toStdString(), classes + "/r");

    // A new order scans everything again and re-ranks.
    setClasspath({classes, second, first});
    EXPECT_EQ(locationOf(manager, "p", "C"), classes);
    EXPECT_EQ(entryOf(manager, "p", "C")->getFileName().toStdString(), classes + "/p/C.class");
    EXPECT_EQ(manager.findPackage(String("p"))->getPath().toStdString(), classes + "/p");
    EXPECT_EQ(project.parses, 1); // same entries, only another order
}

TEST_F(PackageScanTest, AddingAnEntryAtTheEndScansOnlyThatEntry) {
    setClasspath({first});
    EXPECT_EQ(project.parses, 1);
    // If the first jar were scanned again, its vanished class would go.
    zipfixture::writeZip(first, {{"p/C.class", "C"}});
    setClasspath({first, second});
    // OnlyFirst is no longer in the jar on disk, so finding it proves that the first scan's result
    // was kept.
    EXPECT_NE(entryOf(manager, "p", "OnlyFirst"), nullptr);
    EXPECT_EQ(locationOf(manager, "q", "D"), second);
    EXPECT_EQ(locationOf(manager, "p", "C"), first);
    // The count rises once for a call that adds or removes entries: {first} makes it 1, and adding
    // second makes it 2.
    EXPECT_EQ(project.parses, 2);

    setClasspath({first, second});
    EXPECT_EQ(project.parses, 2); // nothing added or removed
}

// r has its only location in the classes folder and goes with it. p had two locations and stays
// with the jar's.
TEST_F(PackageScanTest, RemovingAFolderDropsItsPackages) {
    setClasspath({first, classes});
    ASSERT_TRUE(manager.findPackage(String("r")));
    EXPECT_EQ(manager.findPackage(String("p"))->locations.size(), 2U);

    setClasspath({first});
    EXPECT_FALSE(manager.findPackage(String("r")));
    const PackageManager::PackageRef p = manager.findPackage(String("p"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->locations.size(), 1U);
    EXPECT_EQ(p->getPath().toStdString(), first);
    EXPECT_EQ(locationOf(manager, "p", "C"), first);
}

// C has a second copy to fall back on, OnlyFirst has none. So the one entry moves and the other
// disappears, while the package p stays.
TEST_F(PackageScanTest, RemovedEntryMovesClassesToTheNextLocation) {
    setClasspath({first, second});
    setClasspath({second});
    EXPECT_EQ(locationOf(manager, "p", "C"), second);
    EXPECT_EQ(entryOf(manager, "p", "OnlyFirst"), nullptr);
}

TEST_F(PackageScanTest, RescanFindsNewClassesAndDropsVanishedOnes) {
    setClasspath({classes, second});
    EXPECT_EQ(entryOf(manager, "r", "F"), nullptr);
    folder.write("classes/r/F.class", "F");
    folder.write("classes/s/t/G.class", "G");
    std::filesystem::remove(classes + "/p/C.class");
    // The list itself is unchanged here; the rescan reads its entries again, which brings in F and
    // G and notices that C has gone from the folder.
    manager.rescan(PackageManager::kClasspathList);

    EXPECT_EQ(locationOf(manager, "r", "F"), classes);
    EXPECT_EQ(locationOf(manager, "s.t", "G"), classes);
    EXPECT_FALSE(manager.findPackage(String("s")));   // a folder without class files is no package
    EXPECT_EQ(locationOf(manager, "p", "C"), second); // relocated to the jar
    EXPECT_EQ(manager.findPackage(String("p"))->getPath().toStdString(), second);
}

// The classes folder really holds r/E.class, so the missing package r shows that a source root is
// not searched for class files. It still ranks, behind the class path and ahead of unknown paths,
// and setting it causes no further parse.
TEST_F(PackageScanTest, SourceRootsOnlyRank) {
    manager.setClasspath(paths({first}), 0);
    manager.setClasspath(paths({classes}), 1);
    EXPECT_FALSE(manager.findPackage(String("r")));
    EXPECT_EQ(manager.compareOrder(String(classes), String(first)), -1);
    EXPECT_EQ(manager.compareOrder(String(classes), String("elsewhere")), 1);
    EXPECT_EQ(project.parses, 1);
}

TEST_F(PackageScanTest, OutputFolderIsScannedAndRescanned) {
    manager.replaceSourceRoots(paths({folder / "src"}));
    const std::string output = folder / "out";
    folder.write("out/o/Built.class", "B");
    // Setting the directory scans it at once. Files written into it later need the rescan of the
    // output list.
    manager.setOutputDirectory(String(output));
    EXPECT_EQ(locationOf(manager, "o", "Built"), output);

    folder.write("out/o/Later.class", "L");
    manager.rescan(PackageManager::kOutputList);
    EXPECT_EQ(locationOf(manager, "o", "Later"), output);

    // Another output folder: the classes of the old one go.
    const std::string other = folder / "out2";
    folder.write("out2/o2/Next.class", "N");
    manager.setOutputDirectory(String(other));
    // Only one output directory counts at a time, so o, which had no other location, vanishes with
    // the old one.
    EXPECT_FALSE(manager.findPackage(String("o")));
    EXPECT_EQ(locationOf(manager, "o2", "Next"), other);
}

// The classes the project compiled from its own sources are read from the sources, not again from
// its output folder (where a nested class would stand in its package as well); a class file without
// a source there still counts, also when the output folder is on the class path.
TEST_F(PackageScanTest, OutputClassesOfTheProjectsSourcesAreNotReadAgain) {
    folder.write("src/o/Built.java", "package o; public class Built { static class Inner {} }");
    const std::string output = folder / "out";
    for (const char* name : {"Built.class", "Built$Inner.class", "Built$1.class", "Orphan.class"})
        folder.write(std::string("out/o/") + name, "x");
    // The output folder set before the source roots, as a project file is read.
    manager.setOutputDirectory(String(output));
    // No source root is known yet, so all four class files count.
    EXPECT_EQ(manager.findPackage(String("o"))->getClassTable().count(), 4);
    // Now Built.java accounts for Built, Built$Inner and Built$1, and 4 - 3 leaves Orphan alone.
    // Setting the roots must therefore also drop entries that were read before.
    manager.setClasspath(paths({folder / "src"}), PackageManager::kSourceRootList);
    // The second pass builds on the first: the folder stays the output directory and is put on the
    // class path as well, which must not bring the three classes back.
    for (const bool onClasspath : {false, true}) {
        SCOPED_TRACE(onClasspath ? "also on the class path" : "the output folder");
        if (onClasspath)
            setClasspath({output});
        EXPECT_EQ(locationOf(manager, "o", "Orphan"), output);
        const auto package = manager.findPackage(String("o"));
        ASSERT_TRUE(package);
        EXPECT_EQ(package->getClassTable().count(), 1);
    }
}

TEST_F(PackageScanTest, ArchiveEntriesAndFolderShapes) {
    const std::string odd = folder / "odd.jar";
    // Of the three entries in a/b only Ok.class counts: "C.CLASS" has the wrong case and ".class"
    // has no name before the suffix.
    zipfixture::writeZip(
        odd, {{"Root.class", "R"}, {"a/b/C.CLASS", "x"}, {"a/b/.class", "x"}, {"a/b/Ok.class", "k"}});
    folder.write("tree/com/x/Y.class", "Y");
    folder.write("tree/Top.class", "T");
    folder.write("tree/com/x/notes.txt", "n");
    setClasspath({odd, folder / "tree"});

    // Classes at the top of a jar and of a folder share the unnamed package, each with its own
    // location.
    EXPECT_EQ(locationOf(manager, "", "Root"), odd);
    EXPECT_EQ(locationOf(manager, "", "Top"), folder / "tree");
    EXPECT_EQ(locationOf(manager, "a.b", "Ok"), odd);
    EXPECT_EQ(manager.findPackage(String("a.b"))->getClassTable().count(), 1);
    EXPECT_FALSE(manager.findPackage(String("a")));
    EXPECT_EQ(locationOf(manager, "com.x", "Y"), folder / "tree");
    EXPECT_FALSE(manager.findPackage(String("com")));
    EXPECT_TRUE(manager.findPackage(String("com.x"))->isLoaded()); // folder packages need no bulk load
}

// Entries named outside the archive's folders make no package; the user hears of them once.
TEST_F(PackageScanTest, EntriesNamedOutsideTheArchiveAreLeftOutAndToldOnce) {
    auto notes = std::make_unique<RecordedNotices>();
    const std::string stray = folder / "stray.jar";
    zipfixture::writeZip(stray, {{"../evil/X.class", "x"},
                                 {"/abs/Y.class", "y"},
                                 {"a//b/Z.class", "z"},
                                 {"a/./b/W.class", "w"},
                                 {"a\\b\\V.class", "v"},
                                 {"fine/Ok.class", "k"}});
    setClasspath({stray});
    // The list changes while stray.jar stays on it, so a note repeated on a later call would show
    // up in the count below.
    manager.setClasspath(paths({stray, first}), 0);
    // Copied out before the recorder is dropped, since the texts go with it.
    const std::vector<std::string> texts = notes->texts();
    notes.reset();

    EXPECT_EQ(locationOf(manager, "fine", "Ok"), stray);
    // These are the packages that careless conversions would make: turning slashes into dots makes
    // "...evil" of "../evil" and "a...b" of "a/./b", while tidying the path first would give
    // "a.b".
    for (const char* name : {"...evil", "..evil", "evil", ".abs", "abs", "a..b", "a.b", "a...b", "a\\b\\V"})
        EXPECT_FALSE(manager.findPackage(String(name))) << name;
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("stray.jar"), std::string::npos) << texts[0];
    // Six entries less fine/Ok.class make five.
    EXPECT_NE(texts[0].find("5 of its entries"), std::string::npos) << texts[0];
}

// The leading "classes/" is taken off both the package and the stored file name. Left in place, it
// would put Object into classes.java.lang.
TEST_F(PackageScanTest, JmodClassesLoseTheirFolderPrefix) {
    const std::string jmod = folder / "java.base.jmod";
    zipfixture::writeJmod(jmod, {{"classes/java/lang/Object.class", "O"},
                                 {"lib/native.so", "x"},
                                 {"classes/module-info.class", "M"}});
    setClasspath({jmod});
    EXPECT_EQ(locationOf(manager, "java.lang", "Object"), jmod);
    EXPECT_EQ(entryOf(manager, "java.lang", "Object")->getFileName().toStdString(), "java/lang/Object.class");
    EXPECT_FALSE(manager.findPackage(String("classes.java.lang")));
}

TEST_F(PackageScanTest, SymbolicLinkLoopsEndTheWalk) {
    folder.write("looped/p/L.class", "L");
    // The link inside p leads back to the top, so a walk that followed it would meet
    // p/back/p/L.class and go on without end.
    std::filesystem::create_directory_symlink(folder / "looped", folder / "looped/p/back");
    setClasspath({folder / "looped"});
    EXPECT_EQ(locationOf(manager, "p", "L"), folder / "looped");
    EXPECT_FALSE(manager.findPackage(String("p.back.p")));
}

// A nested class is registered under its own simple name and its stub belongs to its entry, while
// the stub of a top-level class belongs to the package. Outer$1 has no simple name, so there is
// nothing to register it under.
TEST_F(PackageScanTest, StubsAreRegisteredUnderTheSimpleName) {
    zipfixture::writeZip(first,
                         {{"st/Outer.class", "O"}, {"st/Outer$Inner.class", "I"}, {"st/Outer$1.class", "A"}});
    setClasspath({first});
    ClassFileNameToInfoMap* inner = entryOf(manager, "st", "Outer$Inner");
    ClassFileNameToInfoMap* anonymous = entryOf(manager, "st", "Outer$1");
    ClassFileNameToInfoMap* outer = entryOf(manager, "st", "Outer");
    ASSERT_TRUE(inner && anonymous && outer);
    EXPECT_EQ(inner->getClassName().toStdString(), "Inner");
    EXPECT_EQ(inner->getStub()->owner, inner);
    EXPECT_TRUE(inner->getStub()->registered);
    EXPECT_FALSE(anonymous->getStub()->registered);
    EXPECT_EQ(outer->getStub()->owner, manager.findPackage(String("st")).get());
    EXPECT_EQ(outer->getStub()->getKind(), 4U);

    // The symbol table is global to the process, so stubs left in it would outlive this manager
    // and reach other tests.
    const SymbolsTable::SymbolRef found =
        SymbolsTable::global().find(SymbolsTable::Key{String("Inner"), nullptr, 0});
    EXPECT_EQ(found.get(), inner->getStub().get());

    // These references keep the stubs alive once the class path is emptied. The raw entry pointers
    // above must not be used after that call.
    const antlr_improved::RefCount<ClassStub> innerStub = inner->getStub();
    const antlr_improved::RefCount<ClassStub> outerStub = outer->getStub();
    setClasspath({});
    EXPECT_FALSE(innerStub->registered || outerStub->registered);
    EXPECT_FALSE(SymbolsTable::global().find(SymbolsTable::Key{String("Inner"), nullptr, 0}));
}

// Each is named to the user once, as a note: what is missing from code assistance, and why.
TEST_F(PackageScanTest, MissingAndBrokenEntriesContributeNothingAndAreNamedOnce) {
    auto notes = std::make_unique<RecordedNotices>();
    folder.write("broken.jar", "not a zip at all");
    // The link itself exists but its target does not, and it is reported like an entry that is
    // missing altogether.
    std::filesystem::create_symlink(folder / "nowhere.jar", folder / "dangling.jar");
    setClasspath({folder / "missing.jar", folder / "broken.jar", folder / "dangling.jar", first});
    // The same entries in another order, which scans them again; the notes must not be repeated
    // for it.
    manager.setClasspath(
        paths({first, folder / "missing.jar", folder / "broken.jar", folder / "dangling.jar"}), 0);
    const std::vector<std::string> texts = notes->texts();
    notes.reset();
    EXPECT_EQ(locationOf(manager, "p", "C"), first);
    EXPECT_EQ(manager.findPackage(String("p"))->locations.size(), 1U);
    std::vector<std::string> expected{
        ">The class-path entry " + (folder / "missing.jar") +
            " does not exist: nothing is read from it, for code assistance or for builds.",
        ">The class-path archive " + (folder / "broken.jar") +
            " cannot be read fully: it is no zip archive, or it is cut short. What it holds beyond that is "
            "missing from code assistance.",
        ">The class-path entry " + (folder / "dangling.jar") +
            " does not exist: nothing is read from it, for code assistance or for builds.",
    };
    // In the order the entries are ranked, not listed.
    std::vector<std::string> told = texts;
    // Sorting both sides leaves the order out of the comparison but not the number, so a note
    // given twice would still fail.
    std::sort(told.begin(), told.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(told, expected);
}

// insertAll shares the core's package objects with the project. findPackage returns such a shared
// object as it is, whereas getPackage puts one owned by the asking manager in its place and leaves
// the core's own map alone.
TEST(PackageManagerTest, OwnPackageReplacesAnotherManagersPackageOfTheName) {
    PackageManager core;
    PackageManager project;
    const PackageManager::PackageRef coreLang = core.getPackage(String("java.lang"));
    project.getPackages().insertAll(core.getPackages());
    ASSERT_EQ(project.findPackage(String("java.lang")), coreLang);

    const PackageManager::PackageRef own = project.getPackage(String("java.lang"));
    EXPECT_NE(own, coreLang);
    EXPECT_EQ(own->getManager(), &project);
    EXPECT_EQ(project.findPackage(String("java.lang")), own);
    EXPECT_EQ(core.findPackage(String("java.lang")), coreLang);
}

// Unlike a named package, the unnamed one survives the loss of its last class; only the class
// entry goes.
TEST(PackageManagerTest, UnnamedPackageStaysWhenEmpty) {
    testsupport::TemporaryFolder folder;
    folder.write("c/Top.class", "T");
    PackageManager manager;
    manager.setClasspath(paths({folder / "c"}), 0);
    ASSERT_TRUE(manager.findPackage(String("")));
    manager.setClasspath({}, 0);
    EXPECT_TRUE(manager.findPackage(String("")));
    EXPECT_EQ(entryOf(manager, "", "Top"), nullptr);
}

} // namespace

} // namespace talvor
