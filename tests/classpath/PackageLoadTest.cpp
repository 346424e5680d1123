/*
 * Checks how the package index moves from knowing that a class exists to holding the class itself.
 * One set of compiled sources, as a folder and as a jar, serves the whole suite; a test gives a
 * PackageManager a classpath and then reads classes in one of two ways. Either findClass or a stub
 * reads one on demand, or ensureLoaded marks a package, startLoading sets the loader going and
 * waitForLoader waits for it. Class objects are mostly inspected under the global write lock,
 * which is released before waiting for the loader. The tests then look at identity and ownership:
 * stub or class, nested or on its own, first or better location.
 */
#include "classpath/ClassFileNameToInfoMap.h"
#include "classpath/ClassStub.h"
#include "classpath/PackageManager.h"
#include "core/Throwable.h"
#include "platform/SingleLock.h"
#include "symbols/ClassInfo.h"
#include "symbols/SymbolsLockState.h"
#include "symbols/VisitedUnits.h"

#include "ClassBytes.h"
#include "CompiledClasses.h"
#include "PackageIndexFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace talvor {

namespace {

using namespace packagetest;
using ClassRef = antlr_improved::RefCount<ClassInfo>;

// Outer gives a member class and an anonymous one, so package p has four class files but two
// top-level classes. Q sits in another package and adds no members, so whatever is found through
// it is inherited.
const std::map<std::string, std::string> kSources = {
    {"p/Outer.java", "package p; public class Outer { public int size() { return 0; }\n"
                     "  public static class Inner { public String name; }\n"
                     "  public Runnable task() { return new Runnable() { public void run() {} }; } }\n"},
    {"p/Other.java", "package p; public interface Other { void go(String s); }\n"},
    {"q/Q.java", "package q; public class Q extends p.Outer { }\n"},
};

// A class file of `name` (internal form) with a field "value" and a method the compiler made.
std::string classWithSyntheticMethod(const std::string& name) {
    // Pool indexes follow the order of writing: 1 is the class name, 2 the class entry pointing to
    // it, 3 and 4 the same for Object, 5 and 6 the field's name and type, 7 and 8 the method's.
    // Adding an entry shifts the later ones and the numbers used below.
    ClassBytes pool;
    pool.utf8(name).u1(7).u2(1).utf8("java/lang/Object").u1(7).u2(3);
    pool.utf8("value").utf8("I").utf8("lambda$run$0").utf8("()V");
    ClassBytes file;
    // The pool count is one more than the number of entries, so eight entries are written as 9.
    file.u4(0xCAFEBABE).u2(0).u2(52).u2(9).raw(pool.data);
    // Flags, this class at 2, superclass at 4, no interfaces.
    file.u2(0x0021).u2(2).u2(4).u2(0);
    file.u2(1).u2(0x0001).u2(5).u2(6).u2(0);
    // The flags 0x100A are synthetic, static and private (0x1000 + 0x0008 + 0x0002). The synthetic
    // bit is what makes this a method the compiler made.
    file.u2(1).u2(0x100A).u2(7).u2(8).u2(0);
    file.u2(0);
    return file.data;
}

class PackageLoadTest : public CompiledClassesSuite {
protected:
    static void SetUpTestSuite() {
        // Compiled once and shared by the suite, so a test that deletes files works on a copy, and
        // archives made by single tests get names of their own.
        compileOnce(kSources, "p/Outer$Inner.class");
        // Without compiled classes there is nothing to pack. jar() dereferences the same pointer,
        // so a test may use it only when compilation worked.
        if (compiled != nullptr)
            zipfixture::writeZip(*compiled / "lib.jar", classEntriesOf(classes()));
    }

    static std::string jar() { return *compiled / "lib.jar"; }

    // Waits for the manager's loader to go idle.
    static void waitForLoader(PackageManager& manager) { ASSERT_TRUE(manager.waitForThreads(60000)); }

    // Only looks and never asks for a read: the answer is null when there is no entry and also
    // while its class is unread. Tests use it to tell whether something else has loaded the class.
    static ClassRef classOf(PackageManager& manager, const std::string& package, const std::string& name) {
        ClassFileNameToInfoMap* entry = entryOf(manager, package, name);
        return entry == nullptr ? ClassRef() : entry->getClassFor(nullptr);
    }
};

TEST_F(PackageLoadTest, StubReadsItsClassOnFirstUse) {
    // The same expectations must hold for a jar and for a class folder, each with a new manager so
    // nothing read earlier is reused.
    for (const std::string& entry : {jar(), classes()}) {
        PackageManager manager;
        manager.setClasspath(paths({entry}), 0);
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        ClassFileNameToInfoMap* outerEntry = entryOf(manager, "p", "Outer");
        ASSERT_NE(outerEntry, nullptr);
        // After the scan the entry exists but its class does not; until the first use getInfo
        // answers the stub.
        EXPECT_FALSE(outerEntry->getClassFor(nullptr));
        const antlr_improved::RefCount<ClassStub> stub = outerEntry->getStub();
        EXPECT_EQ(outerEntry->getInfo().get(), stub.get());

        // This call makes the stub read its class. From here on getInfo of the same entry answers
        // the class and no longer the stub.
        const ClassRef outer(stub->getRealSymbol());
        ASSERT_TRUE(outer) << entry;
        EXPECT_EQ(outer->name.toStdString(), "Outer");
        EXPECT_TRUE(outer->fromClassFile);
        EXPECT_EQ(outer->package, manager.findPackage(String("p")).get());
        EXPECT_EQ(outer->owner, outer->package);
        EXPECT_EQ(outer->binaryName.toStdString(), "Outer");
        EXPECT_EQ(outerEntry->getInfo().get(), outer.get());
        // The outer class now owns the stub of its member class.
        EXPECT_EQ(entryOf(manager, "p", "Outer$Inner")->getStub()->owner, outer.get());

        // A nested class read on its own joins its outer class.
        const ClassRef inner = manager.findPackage(String("p"))->findClass(String("Outer$Inner"));
        ASSERT_TRUE(inner);
        EXPECT_EQ(inner->owner, outer.get());
        EXPECT_EQ(inner->binaryName.toStdString(), "Outer$Inner");
        // Both know the archive or the class folder they were read from.
        EXPECT_EQ(outer->classpathEntry.toStdString(), entry);
        EXPECT_EQ(inner->classpathEntry.toStdString(), entry);
        EXPECT_TRUE(outer->nestedClassTable.find(SymbolsTable::Key{String("Inner"), nullptr, 0}));

        // Asking again reads nothing new: the same object.
        EXPECT_EQ(manager.findPackage(String("p"))->findClass(String("Outer")), outer);
    }
}

TEST_F(PackageLoadTest, FindSymbolByDottedName) {
    PackageManager manager;
    manager.setClasspath(paths({jar()}), 0);
    const struct {
        const char* name;
        const char* expected; // the found symbol's name; null: nothing found
    } cases[] = {
        {"p", "p"},
        {"p.Outer", "Outer"},
        {"p.Outer.size()", "size"},
        {"p.Outer.Inner.name", "name"},
        {"p.Other.go(java.lang.String)", "go"},
        // Members a class inherits: a method and a member class of its superclass.
        {"q.Q.size()", "size"},
        {"q.Q.Inner.name", "name"},
        // Only members: names of the class's outer scopes are not found through it.
        {"p.Outer.Inner.Outer", nullptr},
        {"q.Q.Other", nullptr},
        {"p.Outer.missing", nullptr},
        {"p.Missing", nullptr},
        {"Nothing.Here", nullptr},
    };
    // A name is resolved from left to right, each part among the members of the one before. For
    // q.Q.Inner.name that is package q, class Q, the member class Q inherits from p.Outer, and its
    // field.
    for (const auto& c : cases) {
        const CodeUnit::SymbolRef found = manager.findSymbol(String(c.name));
        if (c.expected == nullptr)
            EXPECT_FALSE(found) << c.name;
        else
            EXPECT_TRUE(found && found->name.toStdString() == c.expected) << c.name;
    }
}

TEST_F(PackageLoadTest, PackageMembersAreItsTopLevelClasses) {
    PackageManager manager;
    manager.setClasspath(paths({jar()}), 0);
    const PackageManager::PackageRef p = manager.findPackage(String("p"));
    // Each call starts with empty visited and signature sets, so an earlier collection cannot hide
    // anything from a later one.
    const auto collect = [&p](SymbolsTable& result, unsigned kinds) {
        VisitedUnits visited;
        CodeUnit::SignatureSet signatures;
        p->collectMembers(result, signatures, visited, 0, 0, kinds, 0, false, 0);
    };
    {
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        SymbolsTable fieldsOnly;
        // The kinds are a bit mask. A package holds classes, which answer to 4, so asking for 1
        // and 2 gives an empty table.
        collect(fieldsOnly, 1 | 2);
        EXPECT_TRUE(fieldsOnly.empty());
        // Misses answer empty, never throw, even when a miss is not allowed.
        for (const bool allowMiss : {true, false}) {
            // The name exists, but as a class, so a lookup for kind 1 must miss it just like an
            // absent name.
            EXPECT_FALSE(p->lookupIdentifierInTheSameScope(String("Outer"), 1, 0, allowMiss));
            EXPECT_FALSE(p->lookupIdentifierInTheSameScope(String("Outer"), 4, 8, allowMiss));
            EXPECT_FALSE(p->lookupIdentifierInTheSameScope(String("Absent"), 4, 0, allowMiss));
        }

        SymbolsTable types;
        collect(types, 4); // stubs while unread, and the package load is started
        // Outer and Other. The class files of Inner and the anonymous class also lie in the
        // package but must not count as its members.
        EXPECT_EQ(types.count(), 2);
        EXPECT_TRUE(types.find(SymbolsTable::Key{String("Outer"), nullptr, 0}).isKindOf<ClassStub>());
        EXPECT_FALSE(types.find(SymbolsTable::Key{String("Inner"), nullptr, 0}));
    }
    waitForLoader(manager);
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    // This block repeats the collection after the load: the count is the same, but the table now
    // holds the classes where it held stubs.
    EXPECT_TRUE(p->isLoaded());
    SymbolsTable types;
    collect(types, 4);
    EXPECT_EQ(types.count(), 2);
    EXPECT_TRUE(types.find(SymbolsTable::Key{String("Other"), nullptr, 0}).isKindOf<ClassInfo>());
    EXPECT_EQ(p->lookupIdentifierInTheSameScope(String("Outer"), 4, 0, true).get(),
              classOf(manager, "p", "Outer").get());
}

TEST_F(PackageLoadTest, NestedClassesGoWithTheirOuterClass) {
    // A class file is deleted below, and the compiled folder is shared with the other tests.
    testsupport::TemporaryFolder copy;
    std::filesystem::copy(classes(), copy.path(), std::filesystem::copy_options::recursive);
    PackageManager manager;
    manager.setClasspath(paths({copy.path().string()}), 0);
    // Kept across the rescan, to show that the index keeps the same entry object for a file that
    // is still there.
    ClassFileNameToInfoMap* innerEntry = entryOf(manager, "p", "Outer$Inner");
    ClassRef inner;
    {
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        inner = manager.findPackage(String("p"))->findClass(String("Outer$Inner"));
        ASSERT_TRUE(inner && inner->owner);
        // While the outer class is read it owns the stub. The entry itself is the owner only when
        // there is no outer class to join, as the checks after the rescan show.
        EXPECT_NE(innerEntry->getStub()->owner, innerEntry);
    }
    std::filesystem::remove(copy / "p/Outer.class");
    manager.rescan(PackageManager::kClasspathList);

    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    EXPECT_EQ(entryOf(manager, "p", "Outer"), nullptr);
    ASSERT_EQ(entryOf(manager, "p", "Outer$Inner"), innerEntry);
    // Inner.class has not changed on disk, yet its class object is dropped with the outer one. The
    // reference held in `inner` does not keep it in the index.
    EXPECT_FALSE(innerEntry->getClassFor(nullptr));
    EXPECT_EQ(innerEntry->getStub()->owner, innerEntry);
    EXPECT_FALSE(innerEntry->getClassInfo()); // without its outer class it is not filed
}

TEST_F(PackageLoadTest, FolderClassesKnowTheirClasspathRoot) {
    PackageManager manager;
    manager.setClasspath(paths({classes()}), 0);
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    const ClassRef q = manager.findPackage(String("q"))->findClass(String("Q"));
    ASSERT_TRUE(q);
    // The root that was put on the classpath is expected, not the q folder below it that holds the
    // file.
    EXPECT_EQ(q->classpathEntry.toStdString(), classes());
}

TEST_F(PackageLoadTest, WorkerLoadsPendingPackagesOuterBeforeNested) {
    for (const std::string& entry : {jar(), classes()}) {
        PackageManager manager;
        manager.setClasspath(paths({entry}), 0);
        PackageManager::PackageRef p = manager.findPackage(String("p"));
        {
            platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
            p->markUnloaded(); // folder packages come from the scan marked loaded
            // Marks the package as wanted. Both packages are requested before startLoading, so the
            // loader finds two pending ones.
            p->ensureLoaded();
            manager.findPackage(String("q"))->setLoaded(false);
            manager.findPackage(String("q"))->ensureLoaded();
        }
        manager.startLoading();
        waitForLoader(manager);

        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        EXPECT_TRUE(p->isLoaded()) << entry;
        const ClassRef outer = classOf(manager, "p", "Outer");
        const ClassRef inner = classOf(manager, "p", "Outer$Inner");
        ASSERT_TRUE(outer && inner) << entry;
        // Whatever order the files are listed in, the nested class must end up owned by the very
        // object the index holds for its outer class.
        EXPECT_EQ(inner->owner, outer.get());
        EXPECT_TRUE(classOf(manager, "p", "Other")) << entry;
        EXPECT_TRUE(classOf(manager, "q", "Q")) << entry;
        EXPECT_EQ(outer->classpathEntry.toStdString(), entry);
        EXPECT_EQ(classOf(manager, "p", "Other")->getKind() & 16U, 16U); // an interface
    }
}

TEST_F(PackageLoadTest, ClassParsedFromSourceWins) {
    PackageManager manager;
    manager.setClasspath(paths({jar()}), 0);
    PackageManager::PackageRef p = manager.findPackage(String("p"));
    ClassRef source;
    {
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        ClassRef parsed(new ClassInfo());
        parsed->name = String("Other");
        parsed->fromClassFile = false;
        // The index may hand back an object of its choosing, so the later checks compare with the
        // returned one and not with `parsed`.
        source = p->addSourceClass(parsed);
        ASSERT_TRUE(source);
        EXPECT_FALSE(source->fromClassFile);
        // Requested after the source class is in place, so the loader meets a class that is
        // already there and must leave it alone.
        p->ensureLoaded();
    }
    manager.startLoading();
    waitForLoader(manager);

    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    EXPECT_EQ(classOf(manager, "p", "Other"), source);
    EXPECT_FALSE(source->fromClassFile);
    // Asking this one entry directly to load must not replace the source class either.
    entryOf(manager, "p", "Other")->loadClassDetails();
    EXPECT_EQ(classOf(manager, "p", "Other"), source);
    EXPECT_TRUE(classOf(manager, "p", "Outer")); // the others were read
}

// Enough classes for helper threads, in two archives read in one run: every class of both loads,
// and the methods the compiler made, dropped by the readers, are in neither.
TEST_F(PackageLoadTest, PackagesOfSeveralArchivesLoadInOneRun) {
    constexpr int kClasses = 150;
    for (const char* package : {"a", "b"}) {
        std::vector<zipfixture::Entry> entries;
        for (int i = 0; i < kClasses; ++i) {
            const std::string name = std::string(package) + "/C" + std::to_string(i);
            // The path in the archive and the name inside the class file come from the same
            // string, such as a/C0, so they agree.
            entries.emplace_back(name + ".class", classWithSyntheticMethod(name));
        }
        zipfixture::writeZip(*compiled / (std::string(package) + ".jar"), entries);
    }
    PackageManager manager;
    manager.setClasspath(paths({*compiled / "a.jar", *compiled / "b.jar"}), 0);
    {
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        // Both packages are pending before the loader starts, which lets one run take in the two
        // archives.
        manager.findPackage(String("a"))->ensureLoaded();
        manager.findPackage(String("b"))->ensureLoaded();
    }
    manager.startLoading();
    waitForLoader(manager);

    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    for (const char* package : {"a", "b"}) {
        SCOPED_TRACE(package);
        EXPECT_TRUE(manager.findPackage(String(package))->isLoaded());
        int read = 0;
        for (int i = 0; i < kClasses; ++i) {
            const ClassRef cls = classOf(manager, package, "C" + std::to_string(i));
            // A class that was not read is left out of the count, so missing classes show as one
            // wrong total and a null reference is never used.
            if (!cls)
                continue;
            ++read;
            // The file declares one field and one method, so one field and no method shows that
            // just the synthetic member was dropped.
            EXPECT_EQ(cls->fieldTable.count(), 1);
            EXPECT_EQ(cls->methodTable.count(), 0);
        }
        EXPECT_EQ(read, kClasses);
    }
}

TEST_F(PackageLoadTest, ABrokenClassIsSkippedAndTheRestLoads) {
    std::vector<zipfixture::Entry> entries = classEntriesOf(classes());
    // The length is given because the bytes contain zeros. They are the magic number, minor 0,
    // major 61 (0x3D) and a pool count of 5, then the tag of a first Utf8 entry with nothing after
    // it, so the data ends inside the pool.
    entries.emplace_back("p/Broken.class", std::string("\xCA\xFE\xBA\xBE\x00\x00\x00\x3D\x00\x05\x01", 11));
    // A second kind of failure: this entry's stored checksum does not match its data, so the
    // trouble is in the archive and not only in the class format.
    entries.push_back(zipfixture::Entry::withWrongChecksum("p/Bad.class", "\xCA\xFE\xBA\xBE", 12345));
    zipfixture::writeZip(*compiled / "broken.jar", entries);
    PackageManager manager;
    manager.setClasspath(paths({*compiled / "broken.jar"}), 0);
    PackageManager::PackageRef p = manager.findPackage(String("p"));
    {
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        p->ensureLoaded();
    }
    manager.startLoading();
    waitForLoader(manager);

    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    // The package counts as loaded although two of its classes could not be read; those two simply
    // have no class object.
    EXPECT_TRUE(p->isLoaded());
    EXPECT_FALSE(classOf(manager, "p", "Broken"));
    EXPECT_FALSE(classOf(manager, "p", "Bad"));
    EXPECT_TRUE(classOf(manager, "p", "Outer"));
    EXPECT_TRUE(classOf(manager, "p", "Other"));
    // A lazy read of the broken class reports the failure to its caller.
    bool thrown = false;
    // The loader passes over the failure, but a direct request must throw it. The exception
    // arrives as a pointer that the catcher owns and has to delete.
    try {
        entryOf(manager, "p", "Broken")->loadClassDetails();
    } catch (Throwable* failure) {
        thrown = true;
        deleteObject(failure);
    }
    EXPECT_TRUE(thrown);
}

TEST_F(PackageLoadTest, BetterLocationDropsTheClassAlreadyRead) {
    PackageManager manager;
    manager.setClasspath(paths({jar()}), 0);
    ClassRef fromJar;
    {
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        fromJar = manager.findPackage(String("p"))->findClass(String("Other"));
        ASSERT_TRUE(fromJar);
    }
    // The folder now stands before the jar and holds the same classes, so it becomes the better
    // location. The write lock was released at the end of the block above.
    manager.setClasspath(paths({classes(), jar()}), 0);
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    EXPECT_EQ(locationOf(manager, "p", "Other"), classes());
    // The class read from the jar is gone from the entry even though `fromJar` still refers to it,
    // and nothing has been read from the new place yet.
    EXPECT_FALSE(classOf(manager, "p", "Other"));
    // This read on demand goes to the new location, which the classpath entry of the resulting
    // class confirms.
    const ClassRef fromFolder = manager.findPackage(String("p"))->findClass(String("Other"));
    ASSERT_TRUE(fromFolder);
    EXPECT_EQ(fromFolder->classpathEntry.toStdString(), classes());
}

} // namespace

} // namespace talvor
