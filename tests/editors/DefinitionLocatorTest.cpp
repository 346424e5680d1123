// Go to definition against the machine JDK's classes (read from its jmods) with source archives made
// at test time in stand-in JDK homes: module-prefixed "lib/src.zip", flat "src.zip", none, a corrupt
// one. The method found again in the archive's text is the overload called; a missing or unreadable
// archive gives the stub; the database's classes stay those of the class files.

#include "editors/assist/DefinitionLocator.h"
#include "ParsedAssistDocument.h"
#include "classpath/BootstrapLoader.h"
#include "classpath/PackageManager.h"
#include "editing/MemoryTextModel.h"
#include "editors/ApiDocPage.h"
#include "editors/assist/CodeAssistContext.h"
#include "editors/assist/StubGenerator.h"
#include "platform/SingleLock.h"
#include "sourcemodel/JavaSourceFile.h"
#include "support/JavaCorpus.h"
#include "support/JdkLoadedTest.h"
#include "support/ProgramRun.h"
#include "support/SourceMarkers.h"
#include "support/TemporaryFolder.h"
#include "support/TestJdk.h"
#include "symbols/SymbolsLockState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace talvor {

namespace {

const char* const kSource = "package app;\n"
                            "import java.util.HashMap;\n"
                            "class Probe {\n"
                            "    HashMap<String, Integer> map = new /*@ctor*/HashMap<String, Integer>();\n"
                            "    void run() {\n"
                            "        map./*@put*/put(\"a\", 1);\n"
                            "        map./*@remove*/remove(\"a\", 1);\n"
                            "        map./*.list*/size();\n"
                            "    }\n"
                            "}\n";

// The stand-in source of java.util.HashMap: two overloads of remove, a constructor.
const char* const kHashMapSource = "package java.util;\n"
                                   "\n"
                                   "public class HashMap<K,V> extends AbstractMap<K,V> {\n"
                                   "    public HashMap() {\n"
                                   "    }\n"
                                   "    public V put(K key, V value) { return null; }\n"
                                   "    public V remove(Object key) { return null; }\n"
                                   "    public boolean remove(Object key, Object value) { return false; }\n"
                                   "}\n";

class CapturedDefinition : public CodeAssistContext::DefinitionPort {
public:
    void recordNavigationPoint(int line) override { recordedLine = line; }
    void gotoSymbolDefinition(const CodeAssistContext::SymbolRef& found) override { symbol = found; }
    CodeAssistContext::SymbolRef symbol;
    int recordedLine = -1;
};

class DefinitionLocatorTest : public testsupport::JdkLoadedTest {
protected:
    void SetUp() override {
        JdkLoadedTest::SetUp();
        if (jdkMissing())
            return;
        project = std::make_unique<PackageManager>();
        document = std::make_unique<testsupport::ParsedAssistDocument>("/src/app/Probe.java", project.get());
        document->reparse(text, 1, false, nullptr);
    }
    void TearDown() override {
        document.reset();
        project.reset();
    }

    CodeAssistContext::SymbolRef symbolAt(const std::string& marker) {
        CodeAssistContext context(*document, nullptr, nullptr);
        CapturedDefinition captured;
        context.setDefinitionPort(&captured);
        const auto [line, column] = markers.at(marker);
        context.run(CodeAssistContext::kDefinition, true, text, 1, line - 1, column - 1, 0, false, false);
        EXPECT_EQ(captured.recordedLine, line - 1);
        return captured.symbol;
    }

    // Zips `entry` holding the stand-in source into `archive`.
    void makeArchive(const std::filesystem::path& archive, const std::string& entry) {
        const std::filesystem::path staging = folder.path() / "staging" / archive.parent_path().filename();
        std::filesystem::create_directories((staging / entry).parent_path());
        std::ofstream(staging / entry) << kHashMapSource;
        std::filesystem::create_directories(archive.parent_path());
        const std::string jar = testsupport::machineJdk()->home + "/bin/jar";
        const testsupport::ProgramRun run =
            testsupport::runProgram({jar, "cfM", archive.string(), "-C", staging.string(), "."});
        ASSERT_TRUE(run.succeeded()) << run.output << run.errors;
        ASSERT_TRUE(std::filesystem::is_regular_file(archive)) << archive;
    }

    // Where go to definition lands with the JDK home: "kind entry-or-path line:column" of the name.
    std::string land(const CodeAssistContext::SymbolRef& symbol, const std::string& home) {
        DefinitionLocator locator({}, home);
        DefinitionLocator::Place place;
        {
            platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
            place = locator.locate(*symbol);
        }
        if (!locator.readSource(place))
            return "none";
        antlr_improved::RefCount<JavaSourceFile> opened(new JavaSourceFile());
        opened->setPath(String(place.path));
        std::istringstream in(place.text);
        opened->parseStream(in, place.path, 8, nullptr, 0, 0);
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        const auto found = DefinitionLocator::findInModel(*opened, *symbol);
        const char* kind = place.kind == DefinitionLocator::Kind::Archive ? "archive " : "stub ";
        const std::string where = place.kind == DefinitionLocator::Kind::Archive ? place.entry : place.path;
        return kind + where + " " +
               (found ? std::to_string(found->getLine()) + ":" + std::to_string(found->getColumn()) : "-");
    }

    std::string memberList() {
        CodeAssistContext context(*document, nullptr, nullptr);
        const auto [line, column] = markers.caret("list");
        context.run(CodeAssistContext::kMemberList, false, text, 1, line - 1, column - 1, 0, false, true);
        return context.getCompletionText();
    }

    testsupport::SourceMarkers markers{kSource};
    MemoryTextModel text{kSource};
    std::unique_ptr<PackageManager> project;
    std::unique_ptr<testsupport::ParsedAssistDocument> document;
    testsupport::TemporaryFolder folder;
};

TEST_F(DefinitionLocatorTest, ArchivesLeadToTheOverloadCalledAndTheStubStandsInForTheirAbsence) {
    const std::filesystem::path prefixed = folder.path() / "prefixed";
    const std::filesystem::path flat = folder.path() / "flat";
    const std::filesystem::path corrupt = folder.path() / "corrupt";
    const std::filesystem::path without = folder.path() / "without";
    makeArchive(prefixed / "lib" / "src.zip", "java.base/java/util/HashMap.java");
    makeArchive(flat / "src.zip", "java/util/HashMap.java");
    makeArchive(without / "src.zip", "java/util/TreeMap.java");
    std::filesystem::create_directories(corrupt / "lib");
    std::ofstream(corrupt / "lib" / "src.zip") << "PK\003\004 not really an archive";

    const std::string before = memberList();
    ASSERT_NE(before.find("put("), std::string::npos) << before;

    const auto put = symbolAt("put");
    const auto remove = symbolAt("remove");
    const auto constructor = symbolAt("ctor");
    ASSERT_TRUE(put && remove && constructor);
    EXPECT_EQ(land(put, prefixed.string()), "archive java.base/java/util/HashMap.java 6:14");
    // remove(Object, Object) is called: the second overload, not the first of that name.
    EXPECT_EQ(land(remove, prefixed.string()), "archive java.base/java/util/HashMap.java 8:20");
    EXPECT_EQ(land(put, flat.string()), "archive java/util/HashMap.java 6:14");
    // A constructor call lands on the constructor or, when the text has none, on its class.
    const std::string ctor = land(constructor, prefixed.string());
    EXPECT_TRUE(ctor == "archive java.base/java/util/HashMap.java 4:12" ||
                ctor == "archive java.base/java/util/HashMap.java 3:14")
        << ctor;

    // No archive, one that cannot be read or one without the class: the stub, titled with the
    // class's file in its package's folders, and the method's place in it.
    for (const std::filesystem::path& home : {folder.path() / "none", corrupt, without}) {
        SCOPED_TRACE(home.string());
        const std::string stub = land(put, home.string());
        EXPECT_EQ(stub.rfind("stub java/util/HashMap.java ", 0), 0U) << stub;
        EXPECT_EQ(stub.find(" -"), std::string::npos) << stub;
    }
    // The database still holds the class-file class: the member list is the same.
    EXPECT_EQ(memberList(), before);
}

} // namespace

namespace {

// A member list of a JDK class offers each signature once (the nearest class's override) and only
// what another package may use.
TEST_F(DefinitionLocatorTest, JdkMemberListsHoldEachSignatureOnceAndOnlyWhatAnotherPackageMayUse) {
    std::istringstream in(memberList());
    std::map<std::string, int> counts;
    for (std::string entry; std::getline(in, entry);)
        ++counts[entry.substr(0, entry.find("  -  "))];
    // Overridden down from Map and AbstractMap.
    for (const char* inherited : {"size()", "get(java.lang.Object)", "isEmpty()", "hashCode()", "toString()"})
        EXPECT_EQ(counts[inherited], 1) << inherited;
    // Package-private in java.util: hash, putVal, resize; private: treeifyBin's helpers.
    for (const char* hidden :
         {"hash(java.lang.Object)", "resize()", "afterNodeAccess(java.util.HashMap.Node)"})
        EXPECT_EQ(counts.count(hidden), 0u) << hidden;
    EXPECT_FALSE(std::any_of(counts.begin(), counts.end(),
                             [](const auto& entry) { return entry.first.rfind("putVal(", 0) == 0; }));
    EXPECT_EQ(counts["keySet()"], 1);
    EXPECT_EQ(counts["clone()"], 1); // HashMap's public clone, not Object's protected one besides it
}

// Ctrl+Space and the list after a package name offer only the classes the file can name: java.lang's
// public ones, none of its package-private ones.
TEST_F(DefinitionLocatorTest, ClassListsOfferOnlyWhatTheFileCanName) {
    const char* const naming = "package app;\n"
                               "class Naming {\n"
                               "    void run() {\n"
                               "        java.lang./*.lang*/String s = null;\n"
                               "        /*@scope*/\n"
                               "    }\n"
                               "}\n";
    const testsupport::SourceMarkers places(naming);
    const MemoryTextModel source(naming);
    testsupport::ParsedAssistDocument file("/src/app/Naming.java", project.get());
    file.reparse(source, 1, false, nullptr);
    CodeAssistContext context(file, nullptr, nullptr);
    const auto listAt = [&](std::pair<int, int> place, bool scopeOnly) {
        context.run(CodeAssistContext::kMemberList, false, source, 1, place.first - 1, place.second - 1, 0,
                    scopeOnly, !scopeOnly);
        std::vector<std::string> entries;
        std::istringstream in(context.getCompletionText());
        for (std::string entry; std::getline(in, entry);)
            entries.push_back(entry);
        return entries;
    };
    const std::pair<std::string, std::vector<std::string>> lists[] = {
        {"Ctrl+Space", listAt(places.at("scope"), true)},
        {"java.lang.", listAt(places.caret("lang"), false)},
    };
    for (const auto& [name, entries] : lists) {
        SCOPED_TRACE(name);
        const auto offered = [&, &entries = entries](const std::string& cls) {
            return std::any_of(entries.begin(), entries.end(), [&](const std::string& entry) {
                return entry.rfind(cls + "?", 0) == 0 || entry.rfind(cls + "  ", 0) == 0 || entry == cls;
            });
        };
        for (const char* named : {"String", "StringBuilder", "Thread"})
            EXPECT_TRUE(offered(named)) << named;
        for (const char* hidden :
             {"AbstractStringBuilder", "ApplicationShutdownHooks", "StringLatin1", "FdLibm"})
            EXPECT_FALSE(offered(hidden)) << hidden;
    }
}

// Go to definition into a jar without sources shows stubs: every type of Debian's hamcrest, interfaces
// and abstract classes among them, has a stub that our parser reads without a syntax error (no red
// marks) and that javac compiles beside the jar; the type's name is found in it again (selected).
TEST_F(DefinitionLocatorTest, StubsOfEveryTypeOfAJarAreJava) {
    TALVOR_REQUIRE(std::filesystem::exists(testsupport::kHamcrestJar), "no " << testsupport::kHamcrestJar);
    PackageManager jar;
    PathList paths;
    paths.push_back(String(testsupport::kHamcrestJar).value());
    jar.setClasspath(paths, 0);
    ASSERT_TRUE(jar.waitForThreads(kBootstrapLoadTimeoutMs));
    const std::filesystem::path stubs = folder.path() / "stubs";
    int types = 0;
    std::map<std::string, std::string> texts;
    for (const std::string& dotted : testsupport::topLevelClassesOfJar(testsupport::kHamcrestJar)) {
        std::string path = dotted;
        std::replace(path.begin(), path.end(), '.', '/');
        const std::string entry = path + ".class";
        SCOPED_TRACE(dotted);
        std::string stub;
        antlr_improved::RefCount<ClassInfo> cls;
        {
            platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
            const SymbolsTable::SymbolRef found = jar.findSymbol(String(dotted));
            cls = antlr_improved::RefCount<ClassInfo>(
                dynamic_cast<ClassInfo*>(found ? found->getRealSymbol().get() : nullptr));
            ASSERT_TRUE(cls) << "not in the jar's index";
            stub = StubGenerator::generateSourceStub(*cls);
        }
        ++types;
        antlr_improved::RefCount<JavaSourceFile> parsed(new JavaSourceFile());
        parsed->setPath(String(entry));
        std::istringstream in(stub);
        parsed->parseStream(in, entry, 8, nullptr, 0, 0);
        EXPECT_EQ(parsed->syntaxErrorCount, 0u) << stub;
        {
            platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
            EXPECT_TRUE(DefinitionLocator::findInModel(*parsed, *cls)) << stub;
        }
        const std::filesystem::path file = stubs / (path + ".java");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << stub;
        texts[path + ".java"] = stub;
    }
    EXPECT_GT(types, 50);
    const std::multiset<std::string> errors = testsupport::javacErrors(
        stubs, folder.path() / "stub-classes", testsupport::kHamcrestJar, {"-proc:none"});
    std::string shown;
    std::set<std::string> files;
    for (const std::string& error : errors) {
        shown += error + "\n";
        files.insert(error.substr(0, error.find(": ")));
    }
    // The stubs javac refused, the first few of them.
    for (auto it = files.begin(); it != files.end() && std::distance(files.begin(), it) < 3; ++it)
        shown += "\n" + *it + ":\n" + texts[*it] + "\n";
    EXPECT_TRUE(errors.empty()) << errors.size() << " javac errors over " << types << " stubs:\n" << shown;
}

// JDK Reference's page: a JDK class, or the class of a JDK member, with the module its archive
// names; a class of the project or an unknown word has none.
TEST_F(DefinitionLocatorTest, ApiPagesOfJdkWordsAndNoneForOthers) {
    SymbolsDatabase& database = SymbolsDatabase::global();
    EXPECT_EQ(ApiDocPage::of(database, "HashMap"), (ApiDocPage::Page{"java/util/HashMap", "java.base"}));
    EXPECT_EQ(ApiDocPage::of(database, "ArrayList"), (ApiDocPage::Page{"java/util/ArrayList", "java.base"}));
    const ApiDocPage::Page nested = ApiDocPage::of(database, "SimpleEntry");
    EXPECT_EQ(nested.path, "java/util/AbstractMap.SimpleEntry") << "a member class under its enclosing class";
    EXPECT_EQ(ApiDocPage::of(database, "Probe"), ApiDocPage::Page{}) << "a class of the project";
    EXPECT_EQ(ApiDocPage::of(database, "noSuchWordAnywhere"), ApiDocPage::Page{});
    EXPECT_EQ(ApiDocPage::of(database, ""), ApiDocPage::Page{});
}

} // namespace

} // namespace talvor
