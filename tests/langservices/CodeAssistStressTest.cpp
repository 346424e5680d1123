// Code assistance while the files it looks at are parsed again: one thread re-parses three sources
// of one package with alternating texts (members added and removed, bodies changed, a class
// renamed) and swaps a class folder in and out of the class path, while two threads ask for member
// lists and resolutions at marked positions. Every answer must be one that some combination of the
// texts gives when nothing runs beside it. Run under AddressSanitizer and ThreadSanitizer too.
// Markers: /*.name*/ is a caret just after a ".", /*@name*/ stands before a name to resolve.

#include "classpath/PackageManager.h"
#include "core/RefCount.h"
#include "langservices/CodeAssistProbe.h"
#include "platform/SingleLock.h"
#include "sourcemodel/JavaSourceFile.h"
#include "symbols/LSymbol.h"
#include "symbols/SymbolsLockState.h"

#include "classpath/CompiledClasses.h"
#include "classpath/PackageIndexFixture.h"
#include "support/SourceMarkers.h"
#include "support/TextLines.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace talvor {

namespace {

using namespace packagetest;

// Each file in two texts; the marked lines stand at the same places in both.
const std::array<std::array<const char*, 2>, 3> kTexts = {{
    {"package p;\n"
     "public class A extends lib.Base {\n"
     "    public int alpha;\n"
     "    public String beta;\n"
     "    public static class Nested { public int deep; }\n"
     "    public int count() { int local = alpha; return local; }\n"
     "    public A self() { return this; }\n"
     "    void use() { int w = /*@alphaA*/alpha; self()./*.selfA*/alpha = w; }\n"
     "}\n",
     "package p;\n"
     "public class A extends lib.Base {\n"
     "    public int alpha;\n"
     "    public int gamma; public void grow() { gamma++; }\n"
     "    public static class Nested { public int deeper; public void dig() {} }\n"
     "    public int count() { int other = 2; int local = other + alpha; return local; }\n"
     "    public A self() { return this; }\n"
     "    void use() { int w = /*@alphaA*/alpha; self()./*.selfA*/alpha = w; }\n"
     "}\n"},
    {"package p;\n"
     "class B extends A {\n"
     "    int own;\n"
     "    /*@htype*/Helper helper;\n"
     "    void run() {\n"
     "        A.Nested n = new A.Nested();\n"
     "        n./*.nested*/deep = 1;\n"
     "        this./*.self*/count();\n"
     "        helper./*.helper*/toString();\n"
     "        int x = /*@alpha*/alpha + /*@count*/count() + /*@base*/baseField;\n"
     "        super./*.super*/count();\n"
     "    }\n"
     "    void extra() { int q = own; }\n"
     "}\n",
     "package p;\n"
     "class B extends A {\n"
     "    int own; int second;\n"
     "    /*@htype*/Helper2 helper;\n"
     "    void run() {\n"
     "        A.Nested n = new A.Nested();\n"
     "        n./*.nested*/deep = 1;\n"
     "        this./*.self*/count();\n"
     "        helper./*.helper*/toString();\n"
     "        int x = /*@alpha*/alpha + /*@count*/count() + /*@base*/baseField;\n"
     "        super./*.super*/count();\n"
     "    }\n"
     "    void extra() { long q = own; q++; }\n"
     "}\n"},
    {"package p;\nclass Helper { int h; }\n", "package p;\nclass Helper2 { int h2; void more() {} }\n"},
}};
const std::array<const char*, 3> kFileNames = {"A.java", "B.java", "C.java"};

// A marker of one of the files; a caret asks for a member list, a name for a resolution.
struct Marker : testsupport::SourceMarkers::Marker {
    std::size_t file = 0;
};

using testsupport::linesOf;

std::vector<Marker> markersOf(std::size_t file, const std::string& text) {
    std::vector<Marker> markers;
    const testsupport::SourceMarkers source(text);
    for (const testsupport::SourceMarkers::Marker& found : source.all()) {
        Marker marker;
        static_cast<testsupport::SourceMarkers::Marker&>(marker) = found;
        marker.file = file;
        markers.push_back(marker);
    }
    return markers;
}

class CodeAssistStressTest : public CompiledClassesSuite {
protected:
    static void SetUpTestSuite() {
        compileOnce(
            {{"lib/Base.java",
              "package lib; public class Base { public int baseField; public void baseMethod() {} }\n"}},
            "lib/Base.class");
    }

    void SetUp() override {
        CompiledClassesSuite::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        manager = std::make_unique<PackageManager>();
        // No bootstrap classes here: the manager counts as holding its core packages.
        manager->getCorePackagesReady().set();
        for (std::size_t i = 0; i < files.size(); ++i) {
            // Counted: a scope may hold a file by reference.
            files[i] = antlr_improved::RefCount<JavaSourceFile>(new JavaSourceFile());
            files[i]->setPackageManager(manager.get());
            files[i]->setPath(String(std::string("/src/p/") + kFileNames[i]));
        }
        for (std::size_t i = 0; i < files.size(); ++i) {
            const std::vector<Marker> found = markersOf(i, kTexts[i][0]);
            ASSERT_EQ(found.size(), markersOf(i, kTexts[i][1]).size());
            markers.insert(markers.end(), found.begin(), found.end());
        }
    }
    void TearDown() override {
        for (auto& file : files)
            file = antlr_improved::RefCount<JavaSourceFile>();
        manager.reset();
    }

    bool parse(std::size_t file, int variant) {
        std::istringstream in(kTexts[file][static_cast<std::size_t>(variant)]);
        return files[file]->parseStream(in, kFileNames[file], 8, nullptr, 0, 0);
    }

    void setClassFolder(bool present) {
        PathList list;
        if (present)
            list = paths({*compiled / "classes"});
        manager->setClasspath(list, 0);
    }

    // The answer at the marker as the text of `variant` of its file sees it: the member names in
    // display order, or "Class.member" of the symbol resolved; "-" when there is none.
    std::string ask(const Marker& marker, int variant) {
        CodeAssistProbe probe(*files[marker.file],
                              linesOf(kTexts[marker.file][static_cast<std::size_t>(variant)]), 8);
        std::string answer;
        if (marker.caret) {
            std::vector<SymbolResultSet::Item> items;
            if (!probe.memberList(marker.line, marker.column, items))
                return "-";
            for (const SymbolResultSet::Item& item : items)
                answer += item.name.toStdString() + " ";
            return answer;
        }
        const CodeAssistProbe::SymbolRef symbol = probe.resolveAt(marker.line, marker.column);
        if (!symbol)
            return "-";
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        const LSymbol* owner = symbol->getClass();
        if (owner != nullptr && owner != symbol.get())
            answer = owner->name.toStdString() + ".";
        else if (owner == nullptr && (symbol->getKind() & 4U) == 0)
            answer = "?."; // a member whose class went since the answer was given
        return answer + symbol->name.toStdString();
    }

    // A member answered without its class matches any valid answer naming a member of its name.
    static bool isValid(const std::set<std::string>& valid, const std::string& answer) {
        if (valid.count(answer) != 0)
            return true;
        if (answer.rfind("?.", 0) != 0)
            return false;
        const std::string member = answer.substr(1);
        for (const std::string& candidate : valid) {
            if (candidate.size() > member.size() && candidate.ends_with(member))
                return true;
        }
        return false;
    }

    std::unique_ptr<PackageManager> manager;
    std::array<antlr_improved::RefCount<JavaSourceFile>, 3> files;
    std::vector<Marker> markers;
};

TEST_F(CodeAssistStressTest, AnswersWhileFilesAreParsedAgainAreThoseOfSomeText) {
    // The answers of every combination of texts and class path, each parsed in two orders with
    // nothing beside it.
    std::map<std::string, std::set<std::string>> valid;
    for (int combination = 0; combination < 16; ++combination) {
        setClassFolder((combination & 8) != 0);
        for (const bool reversed : {false, true}) {
            for (std::size_t step = 0; step < files.size(); ++step) {
                const std::size_t file = reversed ? files.size() - 1 - step : step;
                ASSERT_TRUE(parse(file, (combination >> file) & 1));
            }
            for (const Marker& marker : markers)
                valid[marker.name].insert(ask(marker, (combination >> marker.file) & 1));
        }
    }
    // The fixture shows what it is meant to: the texts and the class file change the answers.
    EXPECT_EQ(valid["alphaA"], (std::set<std::string>{"A.alpha"}));
    EXPECT_EQ(valid["htype"], (std::set<std::string>{"Helper", "Helper2", "-"}));
    EXPECT_EQ(valid["base"], (std::set<std::string>{"Base.baseField", "-"}));
    EXPECT_GE(valid["self"].size(), 4u);
    EXPECT_GE(valid["nested"].size(), 2u);

    constexpr int kParses = 1500;
    constexpr int kMaxRequests = 20000;
    const std::map<std::string, std::set<std::string>>& answers = valid;
    std::atomic<bool> parsing{true};
    std::atomic<int> requests{0};
    std::mutex faultsLock;
    std::vector<std::string> faults;
    const auto fault = [&](const std::string& what) {
        const std::lock_guard<std::mutex> guard(faultsLock);
        if (faults.size() < 20)
            faults.push_back(what);
    };

    std::thread parser([&] {
        try {
            std::mt19937 random(7);
            bool classFolder = true;
            for (int i = 0; i < kParses; ++i) {
                if (i % 6 == 5) {
                    classFolder = !classFolder;
                    setClassFolder(classFolder);
                }
                const std::size_t file = random() % files.size();
                if (!parse(file, static_cast<int>(random() % 2)))
                    fault(std::string("a parse of ") + kFileNames[file] + " installed nothing");
            }
        } catch (...) {
            fault("the parse thread threw");
        }
        parsing = false;
    });
    std::vector<std::thread> askers;
    for (unsigned seed = 1; seed <= 2; ++seed) {
        askers.emplace_back([&, seed] {
            try {
                std::mt19937 random(seed);
                for (int i = 0; i < kMaxRequests && parsing; ++i) {
                    const Marker& marker = markers[random() % markers.size()];
                    const std::string answer = ask(marker, static_cast<int>(random() % 2));
                    ++requests;
                    if (!isValid(answers.at(marker.name), answer))
                        fault(marker.name + ": " + answer);
                }
            } catch (...) {
                fault("a request thread threw");
            }
        });
    }
    parser.join();
    for (std::thread& asker : askers)
        asker.join();
    EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
    EXPECT_GT(requests.load(), 0);

    // Once quiet, the last texts answer as when parsed alone.
    setClassFolder(true);
    for (std::size_t file = 0; file < files.size(); ++file)
        ASSERT_TRUE(parse(file, 0));
    for (const Marker& marker : markers)
        EXPECT_EQ(valid[marker.name].count(ask(marker, 0)), 1u) << marker.name;
}

} // namespace

} // namespace talvor
