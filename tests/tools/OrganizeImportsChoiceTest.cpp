// talvor-jsym --organize-imports over small projects, each file with its imports deleted: the class
// chosen among several of one name by the members and constructors the file uses on it, then by
// where it comes from (the project's own, the JDK's, a class path's), javac compiling what was
// written; and a reason in the Build pane for every name no import was written for.

#include "support/JdkToolService.h"
#include "support/ProgramRun.h"
#include "support/TemporaryFolder.h"
#include "support/TestJdk.h"
#include "support/TextLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace talvor {
namespace {

using testsupport::ProgramRun;
using testsupport::runJdkTool;
using testsupport::runProgram;

constexpr int kToolTimeoutMs = 600000;

// A library on the class path, compiled into lib.jar: a bean framework with its own Element.
const std::map<std::string, std::string> kJar = {
    {"javabean/Bean.java",
     "package javabean;\npublic class Bean {\n    public String name() { return \"\"; }\n}\n"},
    {"javabean/Element.java",
     "package javabean;\npublic class Element {\n    public String getName() { return \"\"; }\n}\n"},
};

// The project's own sources, below src.
const std::map<std::string, std::string> kProject = {
    {"lib/NumberUtils.java",
     "package lib;\npublic class NumberUtils {\n    public static int max(int a, int b) { return a; }\n}\n"},
    {"lib/math/NumberUtils.java", "package lib.math;\npublic class NumberUtils {\n"
                                  "    public static final int ZERO = 0;\n"
                                  "    public static int max(int a, int b) { return a; }\n}\n"},
    {"time/a/Span.java", "package time.a;\npublic class Span {\n    public Span(long length) {}\n}\n"},
    {"time/b/Span.java", "package time.b;\npublic class Span {\n    public Span(long from, long to) {}\n}\n"},
    {"app/model/Document.java", "package app.model;\npublic class Document {\n    public String title;\n}\n"},
    {"app/model/Element.java",
     "package app.model;\npublic class Element {\n    public String getName() { return \"\"; }\n}\n"},
    // Same members, other parameter types: the arguments passed choose.
    {"text/plain/Printer.java", "package text.plain;\npublic class Printer {\n    public static String "
                                "print(String s) { return s; }\n}\n"},
    {"text/wide/Printer.java", "package text.wide;\npublic class Printer {\n    public static String "
                               "print(int n) { return \"\"; }\n}\n"},
    {"shape/a/Label.java", "package shape.a;\npublic class Label {\n    public Label(String text) {}\n}\n"},
    {"shape/b/Label.java", "package shape.b;\npublic class Label {\n    public Label(int width) {}\n}\n"},
    // A source of DOM documents: the interface without imports is a case below.
    {"app/dom/DomSource.java", "package app.dom;\nimport org.w3c.dom.Document;\n"
                               "public class DomSource implements Source {\n"
                               "    public Document load(String path) { return null; }\n}\n"},
};

struct Case {
    const char* name;
    // The file below src, as it is written (most without imports).
    const char* path;
    const char* text;
    // Lines the organized text must hold, and must not.
    std::vector<std::string> holds;
    std::vector<std::string> lacks;
    // Pieces of the Build pane's report.
    std::vector<std::string> report;
    // Whether javac compiles the organized file.
    bool compiles = true;
};

const std::vector<Case>& cases() {
    static const std::vector<Case> table = {
        // The own package's class lacks the field: the subpackage's class of the name has it.
        {"SubpackageClassHasTheField",
         "lib/Calc.java",
         "package lib;\n\npublic class Calc {\n    int zero() { return NumberUtils.ZERO; }\n}\n",
         {"import lib.math.NumberUtils;"},
         {},
         {"Organize Imports done."}},
        // The own package's class has what is used: no import.
        {"OwnPackageClassFits",
         "lib/Calc2.java",
         "package lib;\n\npublic class Calc2 {\n    int most() { return NumberUtils.max(1, 2); }\n}\n",
         {},
         {"import lib.math.NumberUtils;"},
         {"No package is imported."}},
        // The constructor called: the class that has one taking two arguments.
        {"TheConstructorCalledChooses",
         "app/Spans.java",
         "package app;\n\npublic class Spans {\n    Object make() { return new Span(1L, 2L); }\n}\n",
         {"import time.b.Span;"},
         {"import time.a.Span;"},
         {"Organize Imports done."}},
        // DOM methods called on both names: org.w3c.dom's, not the project's nor the jar's, although
        // the jar supplies the file's other name.
        {"DomMethodsPickTheJdksClasses",
         "app/xml/Reader.java",
         "package app.xml;\n\npublic class Reader {\n"
         "    Bean bean = new Bean();\n"
         "    String first(Document doc) {\n"
         "        Element root = doc.getDocumentElement();\n"
         "        return root.getAttribute(\"id\") + bean.name();\n"
         "    }\n}\n",
         {"import org.w3c.dom.Document;", "import org.w3c.dom.Element;", "import javabean.Bean;"},
         {"import javabean.Element;", "import app.model.Element;"},
         {"Organize Imports done."}},
        // Both the project's and the jar's Element have what is used: the project's, and the tie is told.
        {"TheProjectsClassBeforeTheJars",
         "app/xml/Names.java",
         "package app.xml;\n\npublic class Names {\n"
         "    Bean bean = new Bean();\n"
         "    String of(Element element) { return element.getName() + bean.name(); }\n}\n",
         {"import app.model.Element;"},
         {"import javabean.Element;"},
         {"more than one class bears these names", "Element"}},
        // The file imports the jar's Element, which has what is used: the import it named stays.
        {"TheClassTheFileImportedStays",
         "app/xml/Named.java",
         "package app.xml;\n\nimport javabean.Element;\n\npublic class Named {\n"
         "    Bean bean = new Bean();\n"
         "    String of(Element element) { return element.getName() + bean.name(); }\n}\n",
         {"import javabean.Element;", "import javabean.Bean;"},
         {"import app.model.Element;"},
         {"Organize Imports done."}},
        // Both Printers have a one-argument print, both Labels (and java.awt's) a one-argument
        // constructor: the types of the arguments passed choose, a literal's or a variable's.
        {"AStringArgumentChooses",
         "app/Memo.java",
         "package app;\n\npublic class Memo {\n    String of() { return Printer.print(\"memo\"); }\n}\n",
         {"import text.plain.Printer;"},
         {"import text.wide.Printer;"},
         {"Organize Imports done."}},
        {"AnIntArgumentChooses",
         "app/Count.java",
         "package app;\n\npublic class Count {\n    String of() { return Printer.print(42); }\n}\n",
         {"import text.wide.Printer;"},
         {"import text.plain.Printer;"},
         {"Organize Imports done."}},
        {"AVariablesTypeChoosesWithWidening",
         "app/Letter.java",
         "package app;\n\npublic class Letter {\n"
         "    String of(char c) { return Printer.print(c); }\n}\n",
         {"import text.wide.Printer;"},
         {"import text.plain.Printer;"},
         {"Organize Imports done."}},
        {"TheConstructorsParameterTypesChoose",
         "app/Sized.java",
         "package app;\n\npublic class Sized {\n    Object make() { return new Label(12); }\n}\n",
         {"import shape.b.Label;"},
         {"import shape.a.Label;", "import java.awt.Label;"},
         {"Organize Imports done."}},
        // Overrides name the class: the interface that DomSource implements returns org.w3c.dom's
        // Document, and so does the class that overrides DomSource's method.
        {"ImplementationsNameTheInterfacesTypes",
         "app/dom/Source.java",
         "package app.dom;\n\npublic interface Source {\n    Document load(String path);\n}\n",
         {"import org.w3c.dom.Document;"},
         {"import app.model.Document;"},
         {"Organize Imports done."}},
        {"TheOverriddenMethodNamesTheType",
         "app/dom/CachedSource.java",
         "package app.dom;\n\npublic class CachedSource extends DomSource {\n"
         "    public Document load(String path) { return super.load(path); }\n}\n",
         {"import org.w3c.dom.Document;"},
         {"import app.model.Document;"},
         {"Organize Imports done."}},
        // Both the project's and the JDK's Element are written qualified: the members used on the
        // simple name still choose between them, not the jar's class nobody named.
        {"MembersChooseAmongClassesWrittenQualified",
         "app/xml/Copier.java",
         "package app.xml;\n\npublic class Copier {\n"
         "    public app.model.Element copy(org.w3c.dom.Element from) { return null; }\n"
         "    String id(Element element) { return element.getTagName(); }\n}\n",
         {"import org.w3c.dom.Element;"},
         {"import javabean.Element;", "import app.model.Element;"},
         {}},
        // A call a static import supplied, and a class nobody has: each named, though nothing is imported.
        {"StaticMemberAndUnknownClassAreTold",
         "app/Checks.java",
         "package app;\n\npublic class Checks {\n"
         "    void check() { assertThrows(null, null); Frobnicator.run(); }\n}\n",
         {},
         {},
         {"No package is imported.", "(a static import may be missing): assertThrows.",
          "no class was found for these names, so nothing imports them: Frobnicator."},
         false},
        // Syntax newer than the grammar holds the only names to import: its first line is told.
        {"NewerSyntaxIsToldWithItsLine",
         "app/Lists.java",
         "package app;\n\npublic class Lists {\n"
         "    Object make() {\n"
         "        List<String> names = new ArrayList<>();\n"
         "        return names;\n    }\n}\n",
         {},
         {},
         {"Line 5 holds syntax this program does not read", "List<String> names = new ArrayList<>();"},
         false},
    };
    return table;
}

TEST(OrganizeImportsChoiceTest, MembersUsedChooseTheClassAndEveryNameNotImportedIsTold) {
    TALVOR_REQUIRE_JDK();
    testsupport::TemporaryFolder folder;
    std::vector<std::string> jarSources;
    for (const auto& [path, text] : kJar)
        jarSources.push_back(folder.write("jar-src/" + path, text));
    std::vector<std::string> javac{"-d", folder / "jar-classes"};
    javac.insert(javac.end(), jarSources.begin(), jarSources.end());
    ASSERT_TRUE(runJdkTool("javac", javac, kToolTimeoutMs).succeeded());
    ASSERT_TRUE(
        runJdkTool("jar", {"cf", folder / "lib.jar", "-C", folder / "jar-classes", "."}, kToolTimeoutMs)
            .succeeded());
    for (const auto& [path, text] : kProject)
        folder.write("src/" + path, text);
    for (const Case& c : cases())
        folder.write(std::string("src/") + c.path, c.text);

    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const std::string file = folder / (std::string("src/") + c.path);
        const ProgramRun run =
            runProgram({TALVOR_JSYM, "--jdk", testsupport::machineJdk()->home, "--classpath",
                        folder / "lib.jar", "--sourcepath", folder / "src", "--organize-imports", file},
                       kToolTimeoutMs);
        ASSERT_EQ(run.status.exitCode, 0) << run.errors;
        // Whole lines: an alternative left as a comment is no import.
        const std::vector<std::string> lines = testsupport::linesOf(run.output);
        const auto has = [&lines](const std::string& line) {
            return std::find(lines.begin(), lines.end(), line) != lines.end();
        };
        for (const std::string& line : c.holds)
            EXPECT_TRUE(has(line)) << line << " in:\n" << run.output;
        for (const std::string& line : c.lacks)
            EXPECT_FALSE(has(line)) << line << " in:\n" << run.output;
        for (const std::string& piece : c.report)
            EXPECT_NE(run.errors.find(piece), std::string::npos) << piece << " in:\n" << run.errors;
        if (!c.compiles)
            continue;
        const std::string written = folder.write(std::string("out/") + c.path, run.output);
        // The files organized before it stand in for their sources as written.
        const ProgramRun compiled =
            runJdkTool("javac",
                       {"-d", folder / "classes", "-cp", folder / "lib.jar", "-sourcepath",
                        folder / "out" + ":" + folder / "src", written},
                       kToolTimeoutMs);
        EXPECT_TRUE(compiled.succeeded()) << compiled.errors << run.output;
    }
}

} // namespace
} // namespace talvor
