// The class wizard's text over a project's package index as the program keeps one (the machine's
// JDK, a jar compiled at test time on the class path, sources of generic, array, variable-arity and
// abstract-superclass shapes in tests/fixtures/wizards/shapes): byte-exact goldens
// (tests/fixtures/wizards/classes; TALVOR_UPDATE_GOLDENS=1 rewrites them), a class for every shape
// of supertype, all compiled with javac; then the choices the wizard refuses, with their reasons.

#include "dialogs/ClassTemplateFill.h"
#include "WizardFixtureJar.h"
#include "WizardIndex.h"
#include "core/FileUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

namespace talvor {
namespace {

const std::string kDataFolder = std::string(TALVOR_FIXTURES_DIR) + "/../../data/";
const std::string kShapes = kWizardFixtures + "shapes/";

std::string readTemplateText(const std::string& path) {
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

class ClassTemplateFillTest : public ::testing::Test {
protected:
    void SetUp() override {
        TALVOR_REQUIRE_JDK();
        ASSERT_TRUE(WizardIndex::loadJdk()) << "the JDK's classes did not load";
        ASSERT_TRUE(buildFixtureJar(folder, jar));
        ASSERT_TRUE(project.load({jar}, {kShapes}));
    }

    std::string expand(const ClassSpec& spec) {
        std::string text;
        std::string error;
        EXPECT_TRUE(ClassTemplateFill::expand(templateOf(spec), spec, types, text, &error)) << error;
        return text;
    }
    static std::string templateOf(const ClassSpec& spec) {
        return readTemplateText(kDataFolder +
                                (spec.isInterface ? "jTemplates/interface.cft" : "jTemplates/class.cft"));
    }
    // javac over the texts written into their packages' folders, with the shapes and the jar.
    testsupport::ProgramRun compile(const std::vector<std::pair<ClassSpec, std::string>>& made) {
        std::vector<std::string> javac{testsupport::machineJdk()->home + "/bin/javac",
                                       "-Xlint:-removal",
                                       "-cp",
                                       jar,
                                       "-sourcepath",
                                       kShapes,
                                       "-d",
                                       folder / "out"};
        for (const auto& [spec, text] : made) {
            std::string package = spec.packageName == "(Default Package)" ? "" : spec.packageName;
            std::replace(package.begin(), package.end(), '.', '/');
            javac.push_back(folder.write("made/" + package + "/" + spec.name + ".java", text));
        }
        return testsupport::runProgram(javac, 180000);
    }

    testsupport::TemporaryFolder folder;
    std::string jar;
    WizardIndex project;
    PackageIndexTypes& types = project.types();
};

struct GoldenCase {
    const char* golden;
    ClassSpec spec;
};

std::vector<GoldenCase> goldenCases() {
    std::vector<GoldenCase> cases;
    // Superclass constructors (the private one and the one for the superclass's own package left out:
    // the subclass could not call them), two interfaces with a super-interface's, a generic one
    // given its bound, a java.lang.reflect method, and a second class named List written qualified;
    // default, static, Object's and duplicate methods left out; main last.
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
    // A generic superclass of the JDK, raw: its abstract methods erased; Abstract is written.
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
    // The generic interface and abstract superclass of the project's sources.
    ClassSpec adder = classSpec("Adder", "lab");
    adder.extendsName = "Calc";
    adder.interfaces = {"lab.Op"};
    cases.push_back({"Adder.java", adder});
    return cases;
}

TEST_F(ClassTemplateFillTest, TextsMatchTheirGoldensAndCompile) {
    const std::string goldens = kWizardFixtures + "classes/";
    const bool update = std::getenv("TALVOR_UPDATE_GOLDENS") != nullptr;
    std::vector<std::pair<ClassSpec, std::string>> made;
    for (const GoldenCase& one : goldenCases()) {
        const std::string text = expand(one.spec);
        if (update)
            std::ofstream(goldens + one.golden, std::ios::binary) << text;
        EXPECT_EQ(text, readTemplateText(goldens + one.golden)) << one.golden;
        // The same choices give the same text again.
        EXPECT_EQ(expand(one.spec), text) << one.golden;
        made.emplace_back(one.spec, text);
    }
    const testsupport::ProgramRun compiled = compile(made);
    EXPECT_TRUE(compiled.succeeded()) << compiled.errors;
}

// Each shape of supertype: the clause the class names it by and the stubs it needs, each once,
// none that a superclass implements; all the classes compile together.
TEST_F(ClassTemplateFillTest, EveryShapeOfSupertypeGivesAClassThatCompiles) {
    struct Case {
        const char* name;
        const char* extendsName;
        std::vector<std::string> interfaces;
        std::vector<std::string> expected; // pieces of the text
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        {"GenericAndAbstract",
         "Calc",
         {"lab.Op"},
         {"public class GenericAndAbstract extends Calc implements Op<Number> {",
          // No constructor without arguments: the superclass's are written unasked.
          "\tpublic GenericAndAbstract(String name) {\n\t\tsuper(name);\n\t}",
          "\tdouble eval(double x) {\n\t\treturn 0.0;\n\t}",
          "\tprotected String label() {\n\t\treturn null;\n\t}",
          "\tpublic Number apply(Number l, Number r) {\n\t\treturn null;\n\t}",
          "\tpublic List<Number> history(int max, String... tags) {\n\t\treturn null;\n\t}",
          "\tpublic int[] codes() {\n\t\treturn null;\n\t}", "import java.util.List;\n"},
         {"describe", " T "}},
        {"AncestorsAndTheirInterface",
         "Scaled",
         {},
         {"extends Scaled {", "\tpublic long[][] grid(int... sizes) {\n\t\treturn null;\n\t}",
          "\tdouble eval(double x)", "\tprotected String label()", "\tpublic void run() {\n\t\treturn;\n\t}"},
         {"Scaled(", "AncestorsAndTheirInterface("}},
        {"ThroughAParameterizedInterface",
         "Ranked",
         {},
         {"\tpublic int compareTo(Ranked a1) {\n\t\treturn 0;\n\t}"},
         {}},
        {"GenericSuperclass",
         "Holder",
         {},
         {"extends Holder<Object> {",
          // A wildcard is kept, its variable bound; a generic method keeps its type parameters.
          "\tpublic GenericSuperclass(Object first, List<? extends Object> rest) {\n\t\tsuper(first, "
          "rest);\n\t}",
          "\tpublic Object get() {", "\tpublic void put(Object value, List<? extends Object> more) {",
          "\tpublic <U> U convert(Object from, Class<U> to) {",
          "\tpublic Map<String, List<Object>> index() {"},
         {}},
        {"RecursiveBound",
         "",
         {"lab.Node"},
         {"implements Node<RecursiveBound> {", "\tpublic RecursiveBound parent() {",
          "\tpublic List<RecursiveBound> children() {"},
         {}},
        {"TwoBounds",
         "",
         {"lab.Both"},
         {"implements Both {", "\tpublic Number max(Number a, Number b) {"},
         {}},
        {"ThroughAnExtendedInterface",
         "",
         {"lab.Tagged"},
         {"implements Tagged {", "\tpublic String[] tags() {\n\t\treturn null;\n\t}",
          "\tpublic String name() {"},
         {"equals("}},
        {"HalfImplemented",
         "Partial",
         {},
         {"\tpublic List<Integer> history(int max, String... tags) {", "\tpublic int[] codes() {"},
         {"apply("}},
        {"GenericMethodAndNestedType",
         "",
         {"lab.Visitable"},
         {"import lab.Visitable.Visitor;\n", "\tpublic <R> R accept(Visitor<R> visitor) {",
          "\tpublic Visitor<String> printer() {"},
         {"reset(", "none("}},
        {"FromSource",
         "",
         {"lab.TestRunListener"},
         {"\tpublic void testStarted(String name) {",
          "\tpublic int failures(List<String> names) throws IOException {"},
         {"done(", "none("}},
        {"JdkInterfaces",
         "",
         {"java.util.Comparator", "java.lang.Iterable"},
         {"implements Comparator<Object>, Iterable<Object> {", "\tpublic int compare(Object a1, Object a2) {",
          "\tpublic Iterator<Object> iterator() {"},
         {"equals(", "reversed(", "forEach("}},
        {"JdkAbstractList",
         "java.util.AbstractList",
         {},
         {"extends AbstractList<Object> {", "\tpublic Object get(int a1) {", "\tpublic int size() {"},
         {}},
    };
    std::vector<std::pair<ClassSpec, std::string>> made;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClassSpec spec = classSpec(c.name, "lab");
        spec.extendsName = c.extendsName;
        spec.interfaces = c.interfaces;
        const std::string text = expand(spec);
        for (const std::string& piece : c.expected)
            EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
        for (const std::string& piece : c.absent)
            EXPECT_EQ(text.find(piece), std::string::npos) << piece << "\n" << text;
        // Each method once.
        std::set<std::string> stubs;
        for (std::size_t at = text.find("\n\t"); at != std::string::npos; at = text.find("\n\t", at + 1)) {
            const std::size_t end = text.find('\n', at + 1);
            const std::string line = text.substr(at + 1, end - at - 1);
            if (line.ends_with(") {") && line.rfind("\t\t", 0) != 0) {
                EXPECT_TRUE(stubs.insert(line).second) << "twice: " << line << "\n" << text;
            }
        }
        made.emplace_back(spec, text);
    }
    // An interface extending the generic one names it with its argument.
    ClassSpec face = classSpec("Both2", "lab");
    face.isInterface = true;
    face.interfaces = {"lab.Op", "lab.Tagged"};
    const std::string faceText = expand(face);
    EXPECT_NE(faceText.find("public interface Both2 extends Op<Number>, Tagged {"), std::string::npos)
        << faceText;
    made.emplace_back(face, faceText);
    const testsupport::ProgramRun compiled = compile(made);
    EXPECT_TRUE(compiled.succeeded()) << compiled.errors;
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

TEST_F(ClassTemplateFillTest, RefusedChoicesSayWhyAndLeaveTheTextUntouched) {
    struct Refusal {
        const char* why;
        ClassSpec spec;
        const char* reasonHas;
    };
    std::vector<Refusal> refusals;
    refusals.push_back({"keyword", classSpec("class", ""), "not a Java identifier"});
    refusals.push_back({"digit first", classSpec("9Lives", ""), "not a Java identifier"});
    refusals.push_back({"empty name", classSpec("", ""), "not a Java identifier"});
    refusals.push_back({"empty package part", classSpec("Foo", "a..b"), "not a package name"});
    refusals.push_back({"separator in package", classSpec("Foo", "a/b"), "not a package name"});
    ClassSpec both = classSpec("Foo", "");
    both.isAbstract = both.isFinal = true;
    refusals.push_back({"abstract and final", both, "both abstract and final"});
    const auto implementing = [](const char* face, const char* packageName) {
        ClassSpec spec = classSpec("Foo", packageName);
        spec.interfaces = {face};
        return spec;
    };
    const auto extending = [](const char* super, const char* packageName) {
        ClassSpec spec = classSpec("Foo", packageName);
        spec.extendsName = super;
        return spec;
    };
    refusals.push_back({"unknown interface", implementing("acme.api.Missing", ""), "no known interface"});
    refusals.push_back({"a class as interface", implementing("acme.base.Base", ""), "no known interface"});
    refusals.push_back(
        {"an annotation type", implementing("java.lang.Override", "other"), "annotation type"});
    refusals.push_back({"an interface of another package that is not public",
                        implementing("lab.Limited", "other"), "not public"});
    refusals.push_back(
        {"a sealed interface", implementing("java.lang.constant.ConstantDesc", "other"), "sealed"});
    refusals.push_back({"a final class", extending("java.lang.String", "other"), "final"});
    refusals.push_back({"an enum", extending("java.util.concurrent.TimeUnit", "other"), "enum"});
    refusals.push_back(
        {"an interface to extend", extending("java.lang.Runnable", "other"), "is an interface"});
    refusals.push_back(
        {"no constructor to call", extending("java.util.Collections", "other"), "no constructor"});
    // Abstract, with a protected constructor, and still javac's own to extend.
    refusals.push_back({"the enums' superclass", extending("java.lang.Enum", "other"), "enum declarations"});
    refusals.push_back(
        {"the records' superclass", extending("java.lang.Record", "other"), "record declarations"});
    refusals.push_back({"an abstract method only its package can implement", extending("lab.Calc", "other"),
                        "only classes of its own package can implement"});
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.why);
        std::string text = "kept";
        std::string error;
        EXPECT_FALSE(ClassTemplateFill::expand("[$CLASSNAME]", refusal.spec, types, text, &error));
        EXPECT_EQ(text, "kept");
        EXPECT_NE(error.find(refusal.reasonHas), std::string::npos) << error;
    }
    // The same package may implement what is not public, and an abstract class leave what it
    // cannot implement to its own subclasses.
    expand(implementing("lab.Limited", "lab"));
    ClassSpec abstractOne = extending("lab.Calc", "other");
    abstractOne.isAbstract = true;
    expand(abstractOne);
}

// The interface page and the superclass browser offer only what a new class can implement or
// extend.
TEST_F(ClassTemplateFillTest, ThePackageTreesOfferOnlyWhatANewClassCanTake) {
    const auto usable = [this](const std::string& packageName, const std::string& simpleName) {
        for (const CatalogType& type : types.typesOf(packageName))
            if (type.simpleName == simpleName)
                return std::optional<bool>(type.usable);
        return std::optional<bool>();
    };
    const struct {
        const char* packageName;
        const char* name;
        bool usable;
    } cases[] = {
        {"java.lang", "Runnable", true},
        {"java.lang", "Override", false},
        {"java.lang", "Deprecated", false},
        {"java.lang", "LiveStackFrame", false},
        {"java.lang", "String", false},
        {"java.lang", "Thread", true},
        {"java.lang", "Enum", false},
        {"java.lang", "Record", false},
        {"java.lang.constant", "ConstantDesc", false},
        {"java.util.concurrent", "TimeUnit", false},
        {"lab", "Op", true},
        {"lab", "Limited", true},
        // A public class is judged from another package, one that is not public from its own.
        {"lab", "Calc", false},
        {"lab", "Shared", false},
        {"lab", "Local", true},
        {"lab", "Holder", true},
        {"acme.api", "Handler", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.packageName) + "." + c.name);
        EXPECT_EQ(usable(c.packageName, c.name), std::optional<bool>(c.usable));
    }
}

} // namespace
} // namespace talvor
