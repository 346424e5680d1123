// The package index side of a parse: the file is listed under its package, its top-level types are
// filed in that package's class table (into the class already read from a class file), and a later
// parse, a stop or the file's end undo that; an editor's parse starts the load of imported packages.

#include "classpath/ClassFileNameToInfoMap.h"
#include "classpath/PackageInfo.h"
#include "classpath/PackageManager.h"
#include "core/ThreadStopSync.h"
#include "platform/SingleLock.h"
#include "sourcemodel/JavaSourceFile.h"
#include "sourcemodel/JavaSourceTestSupport.h"
#include "symbols/ClassInfo.h"
#include "symbols/DeltaQueue.h"
#include "symbols/ModelNode.h"
#include "symbols/SymbolsDatabase.h"
#include "symbols/SymbolsLockState.h"

#include "classpath/CompiledClasses.h"
#include "classpath/PackageIndexFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include <unistd.h>

namespace talvor {

namespace {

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

    bool listed(const std::string& packageName) {
        auto& lists = manager.getSourceFileLists();
        const auto found = lists.find(String(packageName).value());
        return found != lists.end() &&
               std::find(found->second.begin(), found->second.end(), file.get()) != found->second.end();
    }

    // The class the package's table holds under that class-file name, or null.
    ClassInfo* filed(const std::string& packageName, const std::string& className) {
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        PackageManager::PackageRef package = manager.findPackage(String(packageName));
        if (!package)
            return nullptr;
        ClassFileNameToInfoMap* entry = package->findEntry(String(className));
        return entry ? entry->getClassFor(nullptr).get() : nullptr;
    }

    ClassInfo* type(const std::string& simpleName) {
        for (const auto& symbol : file->classes.symbols()) {
            if (symbol && symbol->name.toStdString() == simpleName)
                return dynamic_cast<ClassInfo*>(symbol.get());
        }
        return nullptr;
    }

    PackageManager manager;
    std::unique_ptr<JavaSourceFile> file;
};

// Two top-level types of one name in a file: the second is reported on every parse, the first
// included.
TEST_F(JavaSourcePackageTest, ADuplicatedTopLevelTypeIsReportedOnEveryParse) {
    const auto duplicates = [this] {
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        return std::count_if(file->errors.begin(), file->errors.end(), [](const ParseError& error) {
            return error.message == "duplicated declaration: A";
        });
    };
    const std::string text = "package p;\nclass A { int x; }\nclass A { int y; }\n";
    ASSERT_TRUE(parse(text));
    EXPECT_EQ(duplicates(), 1);
    ASSERT_TRUE(parse(text + " "));
    EXPECT_EQ(duplicates(), 1);
}

TEST_F(JavaSourcePackageTest, TopLevelTypesAreFiledInTheDeclaredPackage) {
    ASSERT_TRUE(parse("package p.q;\nclass A {}\nclass B { class N {} }\n"));
    EXPECT_TRUE(listed("p.q"));
    ASSERT_NE(type("A"), nullptr);
    EXPECT_EQ(filed("p.q", "A"), type("A"));
    EXPECT_EQ(filed("p.q", "B"), type("B"));
    EXPECT_EQ(filed("p.q", "N"), nullptr) << "a member type is no top-level entry";
    ASSERT_TRUE(file->getFiledPackage());
    EXPECT_EQ(file->getFiledPackage()->name.toStdString(), "p.q");
}

// A source above the parse limit leaves the model empty, from an editor's text and from disk; one
// at the limit is parsed. The file's declarations go when it grows past the limit.
// A parse of an editor's text marks the model as no longer following its file (closing the editor
// then parses the file again); a parse of the file takes back what only the editor's text held.
TEST_F(JavaSourcePackageTest, AnEditorsParseIsMarkedUntilTheFileIsParsedAgain) {
    testsupport::TemporaryFolder folder;
    const std::string path =
        folder.write("p/Find.java", "package p;\nclass Find { int alpha() { return 1; } }\n");
    file->setPath(String(path));
    const auto methods = [&] {
        std::set<std::string> names;
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        if (ClassInfo* find = type("Find"))
            for (const auto& symbol : find->methodTable.symbols())
                if (symbol)
                    names.insert(symbol->name.toStdString());
        return names;
    };
    file->parseFile(8, nullptr, 0);
    EXPECT_FALSE(file->parsedFromEditor());
    std::istringstream typed(
        "package p;\nclass Find { int alpha() { return 1; } int gamma() { return 3; } }\n");
    file->parseEditorText(typed, 8, nullptr, 0, 0);
    EXPECT_TRUE(file->parsedFromEditor());
    EXPECT_EQ(methods(), (std::set<std::string>{"alpha", "gamma"}));
    file->parseFile(8, nullptr, 0);
    EXPECT_FALSE(file->parsedFromEditor());
    EXPECT_EQ(methods(), (std::set<std::string>{"alpha"}));
}

TEST_F(JavaSourcePackageTest, SourcesAboveTheParseLimitAreNotParsed) {
    const std::string head = "package p;\nclass A {}\n/*";
    const auto textOf = [&](std::size_t bytes) {
        std::string text = head;
        text.resize(bytes - 2, ' ');
        return text + "*/";
    };
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("parse-limit-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const struct {
        std::size_t bytes;
        bool parsed;
    } cases[] = {{SourceFileInfo::kParseLimitBytes, true}, {SourceFileInfo::kParseLimitBytes + 1, false}};
    for (const bool fromDisk : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.bytes) + (fromDisk ? " from disk" : " from the editor"));
            ASSERT_TRUE(parse("package p;\nclass Z {}\n"));
            ASSERT_NE(type("Z"), nullptr);
            const std::string text = textOf(c.bytes);
            ASSERT_EQ(text.size(), c.bytes);
            if (fromDisk) {
                const std::filesystem::path path = folder / ("Unit" + std::to_string(c.bytes) + ".java");
                std::ofstream(path, std::ios::binary) << text;
                file->setPath(String(path.string()));
                file->parseFile(8, nullptr, 0);
            } else {
                std::istringstream in(text);
                file->parseEditorText(in, 8, nullptr, 0, 0);
            }
            EXPECT_EQ(type("Z"), nullptr) << "the file's earlier declarations are gone either way";
            EXPECT_EQ(type("A") != nullptr, c.parsed);
            EXPECT_EQ(filed("p", "A") != nullptr, c.parsed);
        }
    }
    std::filesystem::remove_all(folder);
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

// The change set of a re-parse in a package names what went and what came: a type that stays is
// neither removed nor added.
TEST_F(JavaSourcePackageTest, ReparsePublishesOnlyWhatChanged) {
    DeltaQueue deltas;
    ASSERT_TRUE(SymbolsDatabase::global().addDeltaListener(&deltas));
    const auto& names = javasourcetest::symbolNames;
    ASSERT_TRUE(parse("package p;\nclass A { int kept; }\nclass B {}\n"));
    const auto first = deltas.pop();
    ASSERT_TRUE(first);
    EXPECT_EQ(names(first->added), (std::set<std::string>{"A", "B", "kept", "p"}));

    ASSERT_TRUE(parse("package p;\nclass A { int kept; int fresh; }\n"));
    const auto second = deltas.pop();
    ASSERT_TRUE(second);
    EXPECT_EQ(names(second->removed), (std::set<std::string>{"B"}));
    EXPECT_EQ(names(second->added), (std::set<std::string>{"fresh"}));
    EXPECT_EQ(filed("p", "B"), nullptr);
    ASSERT_TRUE(SymbolsDatabase::global().removeDeltaListener(&deltas));
}

TEST_F(JavaSourcePackageTest, StoppedParseAndDestroyedFileLeaveThePackage) {
    ASSERT_TRUE(parse("package p;\nclass A {}\n"));
    talvor::ThreadStopSync stop;
    ASSERT_TRUE(stop.stopThreading(0));
    EXPECT_FALSE(parse("package p;\nclass A {}\n", &stop));
    EXPECT_FALSE(listed("p"));
    EXPECT_EQ(filed("p", "A"), nullptr);

    ASSERT_TRUE(parse("package p;\nclass A {}\n"));
    EXPECT_TRUE(listed("p"));
    file.reset();
    EXPECT_EQ(filed("p", "A"), nullptr);
    auto& lists = manager.getSourceFileLists();
    const auto found = lists.find(String("p").value());
    EXPECT_TRUE(found == lists.end() || found->second.empty());
}

// Two files declare p.A (a copy, a file made anew while its old model was parsed): when the file that
// filed it first goes or no longer declares it, the other file's class takes the package's entry.
TEST_F(JavaSourcePackageTest, AClassDeclaredInTwoFilesStaysWhenTheFirstFileGoes) {
    for (const bool destroyed : {true, false}) {
        SCOPED_TRACE(destroyed ? "the first file ends" : "the first file is parsed without A");
        file = std::make_unique<JavaSourceFile>();
        file->setPath(String("/src/Unit.java"));
        file->setPackageManager(&manager);
        ASSERT_TRUE(parse("package p;\nclass A {}\n"));
        auto second = std::make_unique<JavaSourceFile>();
        second->setPath(String("/src/Copy.java"));
        second->setPackageManager(&manager);
        std::istringstream copy("package p;\nclass A { int copied; }\n");
        ASSERT_TRUE(second->parseStream(copy, "Copy.java", 8, nullptr, 0, 0));
        ASSERT_NE(filed("p", "A"), nullptr);
        EXPECT_EQ(filed("p", "A")->sourceFile, file.get());
        if (destroyed)
            file.reset();
        else
            ASSERT_TRUE(parse("package p;\nclass B {}\n"));
        ClassInfo* kept = filed("p", "A");
        ASSERT_NE(kept, nullptr) << "the class went with the first file";
        EXPECT_EQ(kept->sourceFile, second.get());
        second.reset();
        EXPECT_EQ(filed("p", "A"), nullptr);
    }
}

// A parse waits for the manager's core packages; a stop request ends that wait like any other.
TEST_F(JavaSourcePackageTest, WaitForCorePackagesEndsOnStop) {
    manager.getCorePackagesReady().reset();
    talvor::ThreadStopSync stop;
    std::thread stopper([&stop] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        stop.stopThreading(0);
    });
    EXPECT_FALSE(parse("package p;\nclass A {}\n", &stop));
    stopper.join();
    EXPECT_EQ(file->classes.count(), 0);
    EXPECT_EQ(file->activeParses(), 0);
    EXPECT_FALSE(listed("p"));

    manager.getCorePackagesReady().set();
    EXPECT_TRUE(parse("package p;\nclass A {}\n"));
    EXPECT_TRUE(listed("p"));
}

// The project's compiled classes are on its class path: the source of one of them is parsed over
// the class the package already read from its class file.
const char* const kCompiledSource = "package p;\n"
                                    "public class A {\n"
                                    "  int count;\n"
                                    "  void run() {}\n"
                                    "  static class N { int inner; }\n"
                                    "}\n";

class JavaSourceOverClassFilesTest : public JavaSourcePackageTest {
protected:
    static void SetUpTestSuite() {
        if (!testsupport::machineJdk())
            return;
        compiled = new testsupport::TemporaryFolder();
        const std::string messages = packagetest::compileJava(
            *compiled, {{"p/A.java", kCompiledSource}, {"q/Q.java", "package q; public class Q {}\n"}},
            *compiled / "classes");
        ASSERT_TRUE(std::filesystem::exists(*compiled / "classes/p/A$N.class")) << messages;
    }
    static void TearDownTestSuite() {
        delete compiled;
        compiled = nullptr;
    }
    void SetUp() override {
        TALVOR_REQUIRE_JDK();
        if (compiled == nullptr)
            GTEST_FAIL() << "the compiler of " << packagetest::jdkHome() << " failed";
        JavaSourcePackageTest::SetUp();
        manager.setClasspath(packagetest::paths({*compiled / "classes"}), 0);
    }

    // The symbol that the node of its declaration links back to.
    static LSymbol* linkedFrom(const CommonInfo& symbol) {
        const auto* node = symbol.declaringNode.get();
        return node == nullptr ? nullptr : node->getDeclaringSymbol();
    }

    static testsupport::TemporaryFolder* compiled;
};

testsupport::TemporaryFolder* JavaSourceOverClassFilesTest::compiled = nullptr;

TEST_F(JavaSourceOverClassFilesTest, SourceFillsTheClassReadFromItsClassFile) {
    ClassInfo::ClassRef fromClassFile;
    {
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        fromClassFile = manager.getPackage(String("p"))->findClass(String("A"));
        ASSERT_TRUE(fromClassFile && fromClassFile->fromClassFile);
    }
    const struct {
        const char* name;
        bool method;
        int line;
    } members[] = {{"count", false, 3}, {"run", true, 4}};
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        if (round < 3) {
            ASSERT_TRUE(parse(kCompiledSource));
        } else {
            // A later read of the class file's details must not undo the source's declarations.
            packagetest::entryOf(manager, "p", "A")->loadClassDetails();
        }
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        ClassInfo* a = type("A");
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a, fromClassFile.get()) << "holders of the class see the source";
        EXPECT_EQ(filed("p", "A"), a);
        EXPECT_EQ(linkedFrom(*a), a);
        EXPECT_EQ(a->sourceFile, file.get());
        EXPECT_FALSE(a->fromClassFile);
        EXPECT_EQ(a->line, 2);
        for (const auto& expected : members) {
            SCOPED_TRACE(expected.name);
            const SymbolsTable& table = expected.method ? a->methodTable : a->fieldTable;
            auto* member = dynamic_cast<CommonInfo*>(
                table.find(SymbolsTable::Key{String(expected.name), nullptr, 0}).get());
            ASSERT_NE(member, nullptr);
            EXPECT_EQ(member->line, expected.line);
            EXPECT_EQ(member->owner, a);
            EXPECT_EQ(linkedFrom(*member), member);
        }
        auto* nested = dynamic_cast<ClassInfo*>(
            a->nestedClassTable.find(SymbolsTable::Key{String("N"), nullptr, 0}).get());
        ASSERT_NE(nested, nullptr);
        EXPECT_EQ(nested->line, 5);
        EXPECT_EQ(nested->owner, a);
        EXPECT_EQ(linkedFrom(*nested), nested);
        EXPECT_EQ(type("N"), nested);
    }
}

// An editor's parse starts the load of the packages its imports queued; a parse from disk leaves
// that to the project.
TEST_F(JavaSourceOverClassFilesTest, EditorParseStartsLoadingImportedPackages) {
    PackageManager::PackageRef q;
    {
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        q = manager.findPackage(String("q"));
        ASSERT_TRUE(q);
        q->markUnloaded(); // folder packages come from the scan marked loaded
    }
    file->loadImports = true;
    for (const bool fromEditor : {false, true}) {
        SCOPED_TRACE(fromEditor);
        // The editor's parses follow one that came from it: the first of them only sets the mark.
        if (fromEditor) {
            std::istringstream first("package p;\nclass B {}\n");
            file->parseEditorText(first, 8, nullptr, 0, 0);
        }
        ASSERT_EQ(file->parsedFromEditor(), fromEditor);
        std::istringstream in("package p;\nimport q.*;\nclass B {}\n");
        if (fromEditor)
            file->parseEditorText(in, 8, nullptr, 0, 0);
        else
            ASSERT_TRUE(file->parseStream(in, "B.java", 8, nullptr, 0, 0));
        ASSERT_TRUE(manager.waitForThreads(60000));
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        EXPECT_EQ(file->onDemandImports.size(), 1u);
        EXPECT_EQ(q->isLoaded(), fromEditor);
    }
}

} // namespace

} // namespace talvor
