// The class wizard's text over a jar compiled at test time, against byte-exact goldens
// (tests/fixtures/wizards/classes; TALVOR_UPDATE_GOLDENS=1 rewrites them), each golden compiled
// with javac against the jar; then the choices the wizard refuses.

#include "dialogs/ClassTemplateFill.h"
#include "WizardFixtureJar.h"
#include "core/FileUtils.h"
#include "dialogs/ArchiveTypeLookup.h"
#include "dialogs/TypeLookup.h"
#include "platform/SingleLock.h"
#include "sourcemodel/JavaSourceFile.h"
#include "symbols/SymbolsLockState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace talvor {
namespace {

const std::string kDataFolder = std::string(TALVOR_FIXTURES_DIR) + "/../../data/";

std::string readText(const std::string& path) {
    std::string text;
    std::string error;
    EXPECT_TRUE(readRegularFile(path, text, &error)) << error;
    return text;
}

ClassSpec classSpec(const std::string& name, const std::string& packageName) {
    ClassSpec spec;
    spec.name = name;
    spec.packageName = packageName;
    spec.fileDate = "13-12-2026 05:13 PM";
    return spec;
}

struct GoldenCase {
    const char* golden;
    ClassSpec spec;
};

std::vector<GoldenCase> goldenCases() {
    std::vector<GoldenCase> cases;
    // Superclass constructors (the private one and the one for the superclass's own package left out:
    // the subclass could not call them), two interfaces with a super-interface's, a generic and a
    // java.lang.reflect method, and a second class named List written qualified; default, static,
    // Object's and duplicate methods left out; main last.
    ClassSpec worker = classSpec("Worker", "com.acme");
    worker.extendsName = "acme.base.Base";
    worker.superclassConstructors = true;
    worker.interfaces = {"acme.api.Handler", "acme.api.Counter"};
    worker.createMain = true;
    cases.push_back({"Worker.java", worker});
    // The unnamed package: no package line, only main.
    ClassSpec loose = classSpec("Loose", "(Default Package)");
    loose.createMain = true;
    cases.push_back({"Loose.java", loose});
    // A superclass the lookup does not know still extends and imports; Abstract is written.
    ClassSpec items = classSpec("Items", "com.acme.util");
    items.extendsName = "java.util.AbstractList";
    items.superclassConstructors = true;
    items.isAbstract = true;
    cases.push_back({"Items.java", items});
    // java.lang needs no import; Final is written.
    ClassSpec failure = classSpec("Failure", "com.acme");
    failure.extendsName = "java.lang.Exception";
    failure.isFinal = true;
    cases.push_back({"Failure.java", failure});
    // Interfaces without their methods: the class has to be abstract to compile.
    ClassSpec quiet = classSpec("Quiet", "");
    quiet.interfaces = {"acme.api.Counter"};
    quiet.inheritedAbstractMethods = false;
    quiet.isAbstract = true;
    quiet.isPublic = false;
    cases.push_back({"Quiet.java", quiet});
    // An interface extending two others, each imported.
    ClassSpec shape = classSpec("Shape", "com.acme");
    shape.isInterface = true;
    shape.interfaces = {"acme.api.Named", "acme.api.Counter"};
    cases.push_back({"Shape.java", shape});
    return cases;
}

class ClassTemplateFillTest : public ::testing::Test {
protected:
    void SetUp() override {
        TALVOR_REQUIRE_JDK();
        ASSERT_TRUE(buildFixtureJar(folder, jar));
        std::string error;
        ASSERT_TRUE(types.add(jar, &error)) << error;
        ASSERT_EQ(types.failedCount(), 0);
    }

    std::string expand(const ClassSpec& spec) {
        const std::string templateText =
            readText(kDataFolder + (spec.isInterface ? "jTemplates/interface.cft" : "jTemplates/class.cft"));
        std::string text;
        std::string error;
        EXPECT_TRUE(ClassTemplateFill::expand(templateText, spec, types, text, &error)) << error;
        return text;
    }

    testsupport::TemporaryFolder folder;
    std::string jar;
    ArchiveTypeLookup types;
};

TEST_F(ClassTemplateFillTest, TextsMatchTheirGoldensAndCompile) {
    const std::string goldens = kWizardFixtures + "classes/";
    const bool update = std::getenv("TALVOR_UPDATE_GOLDENS") != nullptr;
    std::vector<std::string> javac = {
        testsupport::machineJdk()->home + "/bin/javac", "-Xlint:-removal", "-cp", jar, "-d", folder / "out"};
    for (const GoldenCase& one : goldenCases()) {
        const std::string text = expand(one.spec);
        if (update)
            std::ofstream(goldens + one.golden, std::ios::binary) << text;
        EXPECT_EQ(text, readText(goldens + one.golden)) << one.golden;
        javac.push_back(folder.write(std::string("src/") + one.golden, text));
    }
    const testsupport::ProgramRun compiled = testsupport::runProgram(javac, 120000);
    EXPECT_TRUE(compiled.succeeded()) << compiled.errors;
}

// The types of one source file as the project's index holds them once parsed.
class SourceTypes : public TypeLookup {
public:
    SourceTypes(const std::string& path, const std::string& text) {
        file_.setPath(String(path));
        std::istringstream in(text);
        parsed_ = file_.parseStream(in, path, 8, nullptr, 0, 0);
    }
    bool parsed() const { return parsed_; }
    antlr_improved::RefCount<ClassInfo> findClass(const std::string& qualifiedName) override {
        for (const auto& symbol : file_.classes.symbols())
            if (auto* cls = dynamic_cast<ClassInfo*>(symbol.get());
                cls != nullptr && utf8OrEmpty(cls->qualifiedName.toString(false)) == qualifiedName)
                return antlr_improved::RefCount<ClassInfo>(cls);
        return {};
    }

private:
    JavaSourceFile file_;
    bool parsed_ = false;
};

// An interface of the project's own sources says "public" nowhere and marks nothing abstract: its
// abstract methods still get their stubs, public, and javac takes the class.
TEST_F(ClassTemplateFillTest, AnInterfaceFromSourceGetsPublicStubs) {
    const std::string face = "package lab;\n\n"
                             "import java.io.IOException;\n"
                             "import java.util.List;\n\n"
                             "public interface TestRunListener {\n"
                             "    void testStarted(String name);\n"
                             "    int failures(List<String> names) throws IOException;\n"
                             "    default void done() {}\n"
                             "    static TestRunListener none() { return null; }\n"
                             "}\n";
    SourceTypes sources(folder / "src/lab/TestRunListener.java", face);
    ASSERT_TRUE(sources.parsed());
    ClassSpec spec = classSpec("Recorder", "lab");
    spec.interfaces = {"lab.TestRunListener"};
    spec.inheritedAbstractMethods = true;
    std::string text;
    std::string error;
    ASSERT_TRUE(ClassTemplateFill::expand(readText(kDataFolder + "jTemplates/class.cft"), spec, sources, text,
                                          &error))
        << error;
    EXPECT_NE(text.find("public class Recorder implements TestRunListener"), std::string::npos) << text;
    EXPECT_NE(text.find("\tpublic void testStarted(String"), std::string::npos) << text;
    EXPECT_NE(text.find("\tpublic int failures(List<String>"), std::string::npos) << text;
    for (const char* left : {"done(", "none("})
        EXPECT_EQ(text.find(left), std::string::npos) << left << "\n" << text;
    const testsupport::ProgramRun compiled = testsupport::runProgram(
        {testsupport::machineJdk()->home + "/bin/javac", "-d", folder / "out",
         folder.write("src/lab/TestRunListener.java", face), folder.write("src/lab/Recorder.java", text)},
        120000);
    EXPECT_TRUE(compiled.succeeded()) << compiled.errors << "\n" << text;
}

TEST_F(ClassTemplateFillTest, ConstructorStubsNameTheirParametersAndImportWhatTheyThrow) {
    ClassSpec spec = classSpec("Foo", "");
    spec.extendsName = "acme.base.Base";
    spec.superclassConstructors = true;
    const std::string text = expand(spec);
    EXPECT_NE(text.find("\tpublic Foo() {\n\n\t}"), std::string::npos) << text;
    EXPECT_NE(text.find("\tpublic Foo(int a1, String a2) throws IOException {\n\t\tsuper(a1, a2);\n\t}"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("long"), std::string::npos) << text;
    EXPECT_NE(
        text.find("import java.io.IOException;\nimport acme.base.Base;\n\npublic class Foo extends Base {"),
        std::string::npos)
        << text;
}

TEST_F(ClassTemplateFillTest, RefusedChoicesLeaveTheTextUntouched) {
    struct Refusal {
        const char* why;
        ClassSpec spec;
    };
    std::vector<Refusal> refusals;
    refusals.push_back({"keyword", classSpec("class", "")});
    refusals.push_back({"digit first", classSpec("9Lives", "")});
    refusals.push_back({"empty name", classSpec("", "")});
    refusals.push_back({"empty package part", classSpec("Foo", "a..b")});
    refusals.push_back({"separator in package", classSpec("Foo", "a/b")});
    ClassSpec both = classSpec("Foo", "");
    both.isAbstract = both.isFinal = true;
    refusals.push_back({"abstract and final", both});
    ClassSpec missing = classSpec("Foo", "");
    missing.interfaces = {"acme.api.Missing"};
    refusals.push_back({"unknown interface", missing});
    ClassSpec notInterface = classSpec("Foo", "");
    notInterface.interfaces = {"acme.base.Base"};
    refusals.push_back({"a class as interface", notInterface});
    for (const Refusal& refusal : refusals) {
        std::string text = "kept";
        std::string error;
        EXPECT_FALSE(ClassTemplateFill::expand("[$CLASSNAME]", refusal.spec, types, text, &error))
            << refusal.why;
        EXPECT_EQ(text, "kept") << refusal.why;
        EXPECT_FALSE(error.empty()) << refusal.why;
    }
}

} // namespace
} // namespace talvor
