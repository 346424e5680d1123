// talvor-jsym as a user runs it against the machine's JDK: go to definition on inherited members,
// member lists inside unfinished imports and supertype clauses, and no model error on valid Java 5.

#include "core/FileUtils.h"
#include "support/JavaCorpus.h"
#include "support/ProgramRun.h"
#include "support/TemporaryFolder.h"
#include "support/TestJdk.h"
#include "support/TextLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace talvor {

namespace {

using testsupport::ProgramRun;
using testsupport::runProgram;

std::string fixture(const std::string& name) {
    return std::string(TALVOR_FIXTURES_DIR) + "/" + name;
}

using testsupport::linesOf;

class JsymAssistTest : public ::testing::Test {
protected:
    void SetUp() override {
        TALVOR_REQUIRE_JDK();
        ASSERT_FALSE(testsupport::machineJdk()->classArchives.empty()) << testsupport::machineJdk()->home;
    }

    static std::string jdkHome() { return testsupport::machineJdk()->home; }
};

TEST_F(JsymAssistTest, InheritedMembersResolveToTheirDeclaringClass) {
    const std::string file = fixture("java/inherit/Inherit.java");
    const struct {
        const char* position;
        const char* answer; // the first line printed for the request
    } cases[] = {
        {"11:13", "void inherited()\tinherit.Base"},   // sub.inherited()
        {"12:14", "static class inherit.Base.Nested"}, // Sub.Nested as a type
        {"12:38", "static class inherit.Base.Nested"}, // new Sub.Nested()
        {"13:35", "public boolean containsAll(java.util.Collection a1)\tjava.util.AbstractCollection"},
        {"14:35", "public boolean isEmpty()\tjava.util.ArrayList"}, // ArrayList declares its own
    };
    std::vector<std::string> argv{TALVOR_JSYM, "--jdk", jdkHome(), "--resolve"};
    for (const auto& c : cases)
        argv.push_back(file + ":" + c.position);
    const ProgramRun run = runProgram(argv);
    ASSERT_EQ(run.status.exitCode, 0) << run.errors;
    std::vector<std::string> answers;
    for (const std::string& line : linesOf(run.output)) {
        if (line.rfind("  ", 0) != 0)
            answers.push_back(line);
    }
    ASSERT_EQ(answers.size(), std::size(cases)) << run.output;
    for (std::size_t i = 0; i < answers.size(); ++i)
        EXPECT_EQ(answers[i], cases[i].answer) << cases[i].position;
}

// With nothing typed after the dot yet, the package's classes are offered: in an import and in an
// extends clause.
TEST_F(JsymAssistTest, UnfinishedImportAndSupertypeOfferThePackagesClasses) {
    const std::string file = fixture("java/inherit/Unfinished.java");
    const ProgramRun run =
        runProgram({TALVOR_JSYM, "--jdk", jdkHome(), "--complete", file + ":3:18", file + ":6:36"});
    ASSERT_EQ(run.status.exitCode, 0) << run.errors;
    int arrayList = 0;
    int map = 0;
    int file_ = 0;
    for (const std::string& line : linesOf(run.output)) {
        // A class not read yet shows its qualified name only, one read shows its declaration.
        arrayList +=
            line.rfind("ArrayList\t", 0) == 0 && line.find("java.util.ArrayList") != std::string::npos;
        map += line.rfind("Map\t", 0) == 0 ? 1 : 0;
        file_ += line.rfind("File\t", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(arrayList, 2) << run.output;
    EXPECT_EQ(map, 2);
    EXPECT_EQ(file_, 0);
}

// A call whose applicable method is of variable arity, and a chain on what a member inherited
// through an anonymous class's parameterised supertype returns: resolution, go to definition and
// the member list after the call all follow the method javac binds.
TEST_F(JsymAssistTest, VariableArityCallsAndInheritedGenericMembersFollowTheBinding) {
    const std::string root = fixture("java/resolution");
    const std::string calls = root + "/VariableArityCalls.java";
    const std::string inherited = root + "/InheritedGenericMembers.java";
    const auto request = [&](const char* what, const std::vector<std::string>& positions) {
        std::vector<std::string> argv{TALVOR_JSYM, "--jdk", jdkHome(), "--sourcepath", root, what};
        argv.insert(argv.end(), positions.begin(), positions.end());
        const ProgramRun run = runProgram(argv);
        EXPECT_EQ(run.status.exitCode, 0) << what << ": " << run.errors;
        std::vector<std::string> answers;
        for (const std::string& line : linesOf(run.output)) {
            if (line.rfind("  ", 0) != 0)
                answers.push_back(line);
        }
        return answers;
    };
    const std::vector<std::string> resolved = {
        // String.format("%1$d of %2$d", Integer.valueOf(i), Integer.valueOf(n))
        "public static java.lang.String format(java.lang.String a1, java.lang.Object[] a2)\tjava.lang.String",
        // EnumSet.of with six arguments: not Set.of, which EnumSet does not inherit
        "public static java.util.EnumSet of(java.lang.Enum a1, java.lang.Enum[] a2)\tjava.util.EnumSet",
        // getIterator().next().getValue() in new Transformer<Map.Entry<Object, V>, V>(...) { ... }
        "public abstract java.lang.Object getValue()\tjava.util.Map.Entry",
    };
    EXPECT_EQ(request("--resolve", {calls + ":30:16", calls + ":52:17", inherited + ":41:45"}), resolved);
    // join("-", "a", "b") beside join(String) and join(String, Object)
    EXPECT_EQ(request("--definition", {calls + ":38:9"}),
              std::vector<std::string>{"project " + calls + " 15:19"});
    // The members after String.format("%d", i). and after getIterator().next(). in the anonymous
    // class.
    const std::vector<std::string> afterFormat = request("--complete", {calls + ":53:32"});
    EXPECT_NE(std::find(afterFormat.begin(), afterFormat.end(), "trim\tpublic java.lang.String trim()"),
              afterFormat.end());
    const std::vector<std::string> afterNext = request("--complete", {inherited + ":41:45"});
    EXPECT_NE(std::find(afterNext.begin(), afterNext.end(),
                        "getValue\tpublic abstract java.lang.Object getValue()"),
              afterNext.end());
}

TEST_F(JsymAssistTest, ValidJava5SourcesGiveNoModelError) {
    std::vector<std::string> argv{TALVOR_JSYM, "--jdk", jdkHome(), "--summary"};
    // (editing/Sample.java is not among them: its string literal on line 19 is left open for the stylers.)
    for (const char* name : {"java/Java5All.java", "java/scopes/Scopes.java", "java/inherit/Inherit.java",
                             "classfiles/Shapes.java", "editing/Edits.java"})
        argv.push_back(fixture(name));
    const ProgramRun run = runProgram(argv);
    ASSERT_EQ(run.status.exitCode, 0) << run.errors;
    EXPECT_NE(run.output.find("files 5, "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(", errors 0\n"), std::string::npos) << run.output;
}

} // namespace

namespace {

// With a source path the files see the classes of the others (the importing file comes first in
// the walk); without it the same request finds nothing.
TEST(JsymSourcePathTest, RequestsSeeTheClassesOfTheOtherSources) {
    const std::string root = fixture("java/sourcepath");
    const std::string use = root + "/app/Use.java";
    const ProgramRun alone = runProgram({TALVOR_JSYM, "--resolve", use + ":7:11"});
    EXPECT_EQ(alone.status.exitCode, 1);
    const ProgramRun run =
        runProgram({TALVOR_JSYM, "--sourcepath", "/nonexistent:" + root, "--resolve", use + ":7:11"});
    EXPECT_EQ(run.status.exitCode, 1) << "a source folder that does not exist";
    EXPECT_EQ(run.errors, "talvor-jsym: /nonexistent: not a folder\n");

    const ProgramRun resolved = runProgram(
        {TALVOR_JSYM, "--sourcepath", root, "--resolve", use + ":7:11", use + ":8:14", use + ":5:20"});
    ASSERT_EQ(resolved.status.exitCode, 0) << resolved.errors;
    EXPECT_EQ(resolved.output, "public void inherited()\tlib.Base\n"
                               "  public void inherited()\n"
                               "static class lib.Base.Nested\n"
                               "class lib.Base\n");
}

} // namespace

namespace {

// The code-assistance engine as the editors use it: the stored list text with its image digits, a
// hover tip, call-tip pages.
TEST(JsymEngineTest, ListHoverAndCallTipAsAnEditorShowsThem) {
    TALVOR_REQUIRE_JDK();
    const std::string file = std::string(TALVOR_FIXTURES_DIR) + "/assist/JdkCalls.java";
    const std::string jdk = testsupport::machineJdk()->home;
    const struct {
        const char* request;
        const char* position;
        std::vector<std::string> lines; // lines the output holds
    } cases[] = {
        // After "import java." the sub-packages by the part after the prefix.
        {"--list", "4:13", {"util?8", "lang?8"}},
        {"--list",
         "10:13",
         // Read through the field's type arguments.
         {"put(java.lang.String, java.lang.Integer)  -  java.lang.Integer?4", "size()  -  int?4"}},
        {"--hover", "12:13", {"int java.util.HashMap.size()"}},
        {"--calltip",
         "11:20",
         {"\\0011 of 2\\002 java.lang.String substring(int beginIndex)",
          "\\0012 of 2\\002 java.lang.String substring(int beginIndex, int endIndex)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.request) + " " + c.position);
        const testsupport::ProgramRun run =
            testsupport::runProgram({TALVOR_JSYM, "--jdk", jdk, c.request, file + ":" + c.position});
        ASSERT_EQ(run.status.exitCode, 0) << run.errors;
        const std::vector<std::string> lines = testsupport::linesOf(run.output);
        for (const std::string& expected : c.lines)
            EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected << " in\n"
                                                                                    << run.output;
    }
}

// What javac binds and declares, as tips, hovers and go to definition show it: type arguments at
// every depth, the JDK's parameter names (a class's from its class file, an interface's from the
// source archive), "this" and "Outer.this" taking their class's overload, "new" landing on the
// constructor bound in a source and in the page written from a class file, and a page's list
// without the methods made for it. Every source written compiles with javac.
TEST(JsymEngineTest, TipsAndBindingsFollowJavac) {
    TALVOR_REQUIRE_JDK();
    const std::string jdk = testsupport::machineJdk()->home;
    testsupport::TemporaryFolder folder;
    folder.write("lib/jbox/Box.java", "package jbox;\n"
                                      "\n"
                                      "public class Box {\n"
                                      "    public Box() {}\n"
                                      "    public Box(int a, String b) {}\n"
                                      "    public Box(String s) {}\n"
                                      "}\n");
    ASSERT_TRUE(testsupport::javacErrors(folder / "lib", folder / "classes", "").empty());
    folder.write("src/app/Printer.java", "package app;\n"
                                         "\n"
                                         "import java.util.List;\n"
                                         "\n"
                                         "public class Printer {\n"
                                         "    public String print(Page p) { return \"page\"; }\n"
                                         "    public String print(List l) { return \"list\"; }\n"
                                         "    public String print(Note n) { return \"note\"; }\n"
                                         "}\n");
    folder.write("src/app/Page.java", "package app;\npublic class Page {}\n");
    folder.write("src/app/Item.java", "package app;\npublic class Item {}\n");
    folder.write("src/app/Pair.java", "package app;\n"
                                      "\n"
                                      "public class Pair {\n"
                                      "    public Pair() {}\n"
                                      "    public Pair(int a, String b) {}\n"
                                      "    public Pair(String s) {}\n"
                                      "}\n");
    const std::string note =
        folder.write("src/app/Note.java",
                     "package app;\n"
                     "\n"
                     "import java.util.*;\n"
                     "\n"
                     "public class Note extends Item {\n"
                     "    public String toString() {\n"
                     "        return new Printer().print(this);\n"
                     "    }\n"
                     "    class Inner {\n"
                     "        String show() { return new Printer().print(Note.this); }\n"
                     "    }\n"
                     "    void use(String s) {\n"
                     "        Map<String, List<Integer>> map = new HashMap<String, List<Integer>>();\n"
                     "        map.put(\"a\", null);\n"
                     "        List<String> names = new ArrayList<String>();\n"
                     "        names.addAll(names);\n"
                     "        s.regionMatches(true, 0, \"b\", 0, 1);\n"
                     "        new Pair(1, \"a\");\n"
                     "        new jbox.Box();\n"
                     "        new jbox.Box(\"s\");\n"
                     "        new jbox.Box(1, \"a\");\n"
                     "    }\n"
                     "}\n");
    ASSERT_TRUE(testsupport::javacErrors(folder / "src", folder / "out", folder / "classes").empty());
    const std::string page = folder.write("web/page.jsp", "<html><body>\n"
                                                          "<%! int counter; %>\n"
                                                          "<%\n"
                                                          "    String name = \"x\";\n"
                                                          "    \n"
                                                          "%>\n"
                                                          "</body></html>\n");
    const std::string printer = folder / "src/app/Printer.java";
    const std::string pair = folder / "src/app/Pair.java";
    const struct {
        const char* request;
        std::string position;
        std::vector<std::string> lines; // lines the output holds
        std::vector<std::string> absent = {};
    } cases[] = {
        {"--calltip",
         note + ":14:16",
         {"abstract java.util.List<java.lang.Integer> put(java.lang.String key, "
          "java.util.List<java.lang.Integer> value)"}},
        {"--hover",
         note + ":14:13",
         {"abstract java.util.List<java.lang.Integer> java.util.Map.put(java.lang.String key, "
          "java.util.List<java.lang.Integer> value)"}},
        {"--calltip",
         note + ":16:21",
         {"\\0011 of 2\\002 abstract boolean addAll(java.util.Collection<? extends java.lang.String> c)"}},
        {"--calltip",
         note + ":17:24",
         {"\\0011 of 2\\002 boolean regionMatches(boolean ignoreCase, int toffset, java.lang.String other, "
          "int ooffset, int len)"}},
        {"--resolve", note + ":7:30", {"public String print(Note n)\tapp.Printer"}},
        {"--resolve", note + ":10:48", {"public String print(Note n)\tapp.Printer"}},
        {"--hover", note + ":7:30", {"String app.Printer.print(Note n)"}},
        {"--definition", note + ":7:30", {"project " + printer + " 8:19"}},
        {"--definition", note + ":18:14", {"project " + pair + " 5:12"}},
        // The page written from the class file: Box() at 10, Box(int, String) at 14, Box(String) at 18.
        {"--definition", note + ":19:18", {"stub jbox/Box.java 10:16"}},
        {"--definition", note + ":20:18", {"stub jbox/Box.java 18:16"}},
        {"--definition", note + ":21:18", {"stub jbox/Box.java 14:16"}},
        {"--list",
         page + ":5:5",
         {"counter  -  int?7", "name  -  String?7", "request  -  HttpServletRequest?7"},
         {"$(", "_jspService(", "_JspPage_"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.request) + " " + c.position);
        const testsupport::ProgramRun run =
            testsupport::runProgram({TALVOR_JSYM, "--jdk", jdk, "--classpath", folder / "classes",
                                     "--sourcepath", folder / "src", c.request, c.position});
        ASSERT_EQ(run.status.exitCode, 0) << run.errors;
        const std::vector<std::string> lines = testsupport::linesOf(run.output);
        for (const std::string& expected : c.lines)
            EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected << " in\n"
                                                                                    << run.output;
        for (const std::string& start : c.absent)
            for (const std::string& line : lines)
                EXPECT_NE(line.rfind(start, 0), 0U) << line;
    }
}

} // namespace

namespace {

// A project file stands in for the source path: its source folders are read.
TEST(JsymSourcePathTest, AProjectFileGivesItsSourceFolders) {
    const std::string root = fixture("java/sourcepath");
    const std::string use = root + "/app/Use.java";
    testsupport::TemporaryFolder folder;
    const std::string project = folder.write("demo.cpj", "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                                                         "<project version=\"010100\" projType=\"0\">\n"
                                                         "    <target name=\"compile_project\">\n"
                                                         "        <javac outputpath=\"./output\">\n"
                                                         "            <src path=\"" +
                                                             root +
                                                             "\" />\n"
                                                             "        </javac>\n"
                                                             "    </target>\n"
                                                             "</project>\n");
    const ProgramRun run = runProgram({TALVOR_JSYM, "--project", project, "--resolve", use + ":7:11"});
    ASSERT_EQ(run.status.exitCode, 0) << run.errors;
    EXPECT_EQ(run.output, "public void inherited()\tlib.Base\n"
                          "  public void inherited()\n");
    const ProgramRun missing = runProgram(
        {TALVOR_JSYM, "--project", (folder.path() / "none.cpj").string(), "--resolve", use + ":7:11"});
    EXPECT_EQ(missing.status.exitCode, 1);
    EXPECT_NE(missing.errors.find("none.cpj: not a readable project file"), std::string::npos)
        << missing.errors;
}

// Generate Getters and Setters on a file: after the first method, indented, only what is missing;
// a field that takes none is refused with the reason.
TEST(JsymAccessorsTest, AccessorsGoAfterTheFirstMethodAndRefusedFieldsSayWhy) {
    const std::string file = fixture("assist/Person.java");
    const ProgramRun run = runProgram({TALVOR_JSYM, "--accessors", file + ":Person.weight"});
    ASSERT_EQ(run.status.exitCode, 0) << run.errors;
    // Other.getWeight is another class's: Person still gets its own.
    // The file puts its braces after the heads: so do the accessors, one blank line apart.
    EXPECT_NE(run.output.find("    public Person() {\n"
                              "    }\n"
                              "\n"
                              "    public double getWeight() {\n"
                              "        return weight;\n"
                              "    }\n"
                              "\n"
                              "    public void setWeight(double weight) {\n"
                              "        this.weight = weight;\n"
                              "    }\n"
                              "\n"
                              "    public void speak() {\n"),
              std::string::npos)
        << run.output;
    const struct {
        const char* spec;
        const char* error;
    } refused[] = {
        {":Person.count", "no accessors to add"}, // static
        {":Person.title", "no accessors to add"}, // public
        {":Nope.x", "no class Nope"},
        {":Person.nothing", "Person has no field nothing"},
        {":Person", "expected FILE:CLASS.FIELD"},
    };
    for (const auto& c : refused) {
        const ProgramRun failed = runProgram({TALVOR_JSYM, "--accessors", file + c.spec});
        EXPECT_EQ(failed.status.exitCode, 1) << c.spec;
        EXPECT_EQ(failed.output, "") << c.spec;
        EXPECT_NE(failed.errors.find(c.error), std::string::npos) << c.spec << ": " << failed.errors;
    }
}

// --in-place over several fields of one file, as a project's source: each field sees what the ones
// before it added (the file is read again, not the source path's model of it as loaded), so a field
// named twice is refused the second time, and a later field's accessors land in the rewritten text.
TEST(JsymAccessorsTest, InPlaceEachFieldSeesTheAccessorsAddedBefore) {
    testsupport::TemporaryFolder folder;
    const std::string file =
        folder.write("src/demo/Person.java", testsupport::readFileBytes(fixture("assist/Person.java")));
    const ProgramRun run = runProgram({TALVOR_JSYM, "--sourcepath", (folder.path() / "src").string(),
                                       "--accessors", "--in-place", file + ":Person.weight",
                                       file + ":Person.weight", file + ":Person.age", file + ":Bare.size"});
    EXPECT_EQ(run.status.exitCode, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(linesOf(run.errors),
              std::vector<std::string>{"talvor-jsym: " + file +
                                       ":Person.weight: no accessors to add (the field is not private, or "
                                       "is static or final, or both exist)"});
    const std::string text = testsupport::readFileBytes(file);
    for (const char* once :
         {"public double getWeight() {\n        return weight;", "public void setWeight(double weight) {",
          "public void setAge(int age) {", "public int getSize() {", "public int getAge() { return age; }"}) {
        const std::size_t at = text.find(once);
        EXPECT_NE(at, std::string::npos) << once << " in:\n" << text;
        EXPECT_EQ(text.find(once, at + 1), std::string::npos) << once << " twice in:\n" << text;
    }
    // Bare's accessors inside Bare, after Person's and Other's.
    EXPECT_LT(text.find("class Bare"), text.find("getSize")) << text;
    EXPECT_LT(text.find("getSize"), text.find("abstract class Shape")) << text;
}

// The receivers a member list is read for, and what it offers there: a type written fully
// qualified, a generic instance creation (members read through its type arguments), each
// signature once, nothing the place cannot use (static interface methods on a value, another
// class's protected members), and a source constant's value in its hover.
TEST(JsymEngineTest, ReceiversAndWhatTheirListsOffer) {
    TALVOR_REQUIRE_JDK();
    const std::string file = std::string(TALVOR_FIXTURES_DIR) + "/assist/Receivers.java";
    const std::string jdk = testsupport::machineJdk()->home;
    const struct {
        const char* position;
        std::vector<std::string> present; // entries the list holds
        std::vector<std::string> absent;  // no entry begins with these
    } cases[] = {
        {"24:15",
         {"add(java.lang.String)  -  boolean?4", "get(int)  -  java.lang.String?4"},
         {"copyOf(", "of(", "clone()", "finalize()"}},
        {"29:16", {"add(java.lang.Integer)  -  boolean?4"}, {"copyOf("}},
        {"31:11",
         {"getTime()  -  long?4", "compareTo(java.util.Date)  -  int?4"},
         {"finalize()", "compareTo(java.lang.Object)"}},
        {"35:33",
         {"add(java.lang.String)  -  boolean?4", "size()  -  int?4", "clone()  -  java.lang.Object?4"},
         {}},
        {"36:43", {"add(java.lang.String)  -  boolean?4"}, {}},
        {"37:31",
         {"add(java.lang.String object)  -  boolean?4", "grow()  -  void?3"},
         {"add(java.lang.Object)", "add(E"}},
        {"41:14", {"size()  -  int?4"}, {"copyOf(", "of("}},
        {"42:11",
         {"length()  -  int?4", "compareTo(java.lang.String)  -  int?4"},
         {"compare(", "compareTo(java.lang.Object)"}},
        {"43:11", {"hashCode()  -  int?4"}, {"clone()", "finalize()"}},
        {"44:14", {"clone()  -  java.lang.Object?3", "finalize()  -  void?3"}, {}},
    };
    std::vector<std::string> argv{TALVOR_JSYM, "--jdk", jdk, "--list"};
    for (const auto& c : cases)
        argv.push_back(file + ":" + c.position);
    const testsupport::ProgramRun run = testsupport::runProgram(argv);
    ASSERT_EQ(run.status.exitCode, 0) << run.errors;
    // One list after the other, an empty line between two.
    std::vector<std::vector<std::string>> lists(1);
    for (const std::string& line : testsupport::linesOf(run.output)) {
        if (line.empty())
            lists.emplace_back();
        else
            lists.back().push_back(line);
    }
    ASSERT_EQ(lists.size(), std::size(cases)) << run.output;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        SCOPED_TRACE(cases[i].position);
        const std::vector<std::string>& list = lists[i];
        for (const std::string& entry : cases[i].present)
            EXPECT_EQ(std::count(list.begin(), list.end(), entry), 1) << entry;
        for (const std::string& prefix : cases[i].absent)
            EXPECT_EQ(std::count_if(list.begin(), list.end(),
                                    [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }),
                      0)
                << prefix;
        for (std::size_t k = 1; k < list.size(); ++k)
            EXPECT_NE(list[k], list[k - 1]) << "an entry twice";
    }

    const testsupport::ProgramRun hover =
        testsupport::runProgram({TALVOR_JSYM, "--jdk", jdk, "--hover", file + ":45:30", file + ":46:31"});
    ASSERT_EQ(hover.status.exitCode, 0) << hover.errors;
    const std::vector<std::string> tips = testsupport::linesOf(hover.output);
    ASSERT_EQ(tips.size(), 2U) << hover.output;
    EXPECT_NE(tips[0].find("LIMIT = 42"), std::string::npos) << tips[0];
    EXPECT_NE(tips[1].find("NAME = bag42"), std::string::npos) << tips[1];
}

// A type named directly offers its static members, an interface's too (top-level and nested: they
// are not inherited, so only the interface named has them); a value of that type does not. A hover
// on a field shows the literal it is initialised with, as written.
TEST(JsymEngineTest, InterfacesNamedOfferTheirStaticsAndHoversShowInitialisers) {
    TALVOR_REQUIRE_JDK();
    testsupport::TemporaryFolder folder;
    const std::string file =
        folder.write("Statics.java", "package app;\n"
                                     "import java.util.Map;\n"
                                     "class Statics {\n"
                                     "    protected String label = \"x\";\n"
                                     "    int count = -3;\n"
                                     "    Object none = null;\n"
                                     "    java.util.List<String> items = new java.util.ArrayList<String>();\n"
                                     "    void run(java.util.List<String> list) {\n"
                                     "        java.util.List.of();\n"
                                     "        java.util.Comparator.comparing(null);\n"
                                     "        Map.entry(1, 2);\n"
                                     "        Map.Entry.comparingByKey();\n"
                                     "        list.size();\n"
                                     "        label.length(); count++; none.hashCode();\n"
                                     "    }\n"
                                     "}\n");
    const std::string jdk = testsupport::machineJdk()->home;
    const struct {
        const char* position;
        std::vector<std::string> present; // entries the list holds, by the text before "  -  "
        std::vector<std::string> absent;
    } cases[] = {
        {"9:24", {"of()", "of(java.lang.Object)", "copyOf(java.util.Collection)"}, {"size()"}},
        {"10:30", {"comparing(java.util.function.Function)", "naturalOrder()"}, {"compare("}},
        {"11:13", {"entry(java.lang.Object, java.lang.Object)", "of()", "Entry"}, {"size()"}},
        {"12:19", {"comparingByKey()"}, {"entry("}},
        {"13:14", {"size()"}, {"of(", "copyOf("}},
    };
    std::vector<std::string> argv{TALVOR_JSYM, "--jdk", jdk, "--list"};
    for (const auto& c : cases)
        argv.push_back(file + ":" + c.position);
    const testsupport::ProgramRun run = testsupport::runProgram(argv);
    ASSERT_EQ(run.status.exitCode, 0) << run.errors;
    std::vector<std::vector<std::string>> lists(1);
    for (const std::string& line : testsupport::linesOf(run.output)) {
        if (line.empty()) {
            lists.emplace_back();
            continue;
        }
        // "name(...)  -  type?4" or "Name?1": the part before the type and the image.
        std::string entry = line.substr(0, line.find("  -  "));
        entry = entry.substr(0, entry.rfind('?'));
        lists.back().push_back(entry);
    }
    ASSERT_EQ(lists.size(), std::size(cases)) << run.output;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        SCOPED_TRACE(cases[i].position);
        const std::vector<std::string>& list = lists[i];
        for (const std::string& entry : cases[i].present)
            EXPECT_EQ(std::count(list.begin(), list.end(), entry), 1) << entry << " in\n" << run.output;
        for (const std::string& prefix : cases[i].absent)
            EXPECT_EQ(std::count_if(list.begin(), list.end(),
                                    [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }),
                      0)
                << prefix;
    }

    const testsupport::ProgramRun hover =
        testsupport::runProgram({TALVOR_JSYM, "--jdk", jdk, "--hover", file + ":14:9", file + ":14:25",
                                 file + ":14:34", file + ":7:28"});
    ASSERT_EQ(hover.status.exitCode, 0) << hover.errors;
    EXPECT_EQ(testsupport::linesOf(hover.output),
              (std::vector<std::string>{"String app.Statics.label = \"x\"", "int app.Statics.count = -3",
                                        "Object app.Statics.none = null",
                                        "java.util.List<String> app.Statics.items"}))
        << hover.output;
}

// A method declared again in unrelated superinterfaces, one result type a subtype of the others': the
// tip, go to definition and the member list take the one with the most specific result, as javac
// binds it, whatever order the superinterfaces are named in.
TEST_F(JsymAssistTest, ARedeclarationInUnrelatedSuperinterfacesBindsTheMostSpecificResult) {
    const std::string root = fixture("java/resolution");
    const std::string file = root + "/Redeclarations.java";
    std::string text;
    ASSERT_TRUE(readRegularFile(file, text));
    const std::vector<std::string> lines = linesOf(text);
    // FILE:LINE:COLUMN of the "get" after `receiver` + "." on its call's line, and of TextGetter's get.
    const auto callOn = [&](const std::string& receiver) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::size_t at = lines[i].find("        " + receiver + ".get();");
            if (at == 0)
                return file + ":" + std::to_string(i + 1) + ":" + std::to_string(receiver.size() + 10);
        }
        return std::string();
    };
    int declared = 0;
    for (std::size_t i = 0; i < lines.size() && declared == 0; ++i)
        declared = lines[i] == "    String get();" ? static_cast<int>(i) + 1 : 0;
    ASSERT_GT(declared, 0);
    const auto request = [&](const std::vector<std::string>& argv) {
        std::vector<std::string> all{TALVOR_JSYM, "--jdk", jdkHome(), "--sourcepath", root};
        all.insert(all.end(), argv.begin(), argv.end());
        const ProgramRun run = runProgram(all);
        EXPECT_EQ(run.status.exitCode, 0) << run.errors;
        return linesOf(run.output);
    };
    for (const char* receiver : {"getters", "reversed"}) {
        SCOPED_TRACE(receiver);
        const std::string at = callOn(receiver);
        ASSERT_FALSE(at.empty());
        EXPECT_EQ(request({"--hover", at}), std::vector<std::string>{"String resolution.TextGetter.get()"});
        EXPECT_EQ(request({"--definition", at}),
                  std::vector<std::string>{"project " + file + " " + std::to_string(declared) + ":12"});
        const std::vector<std::string> list = request({"--list", at});
        std::string shown;
        for (const std::string& entry : list)
            shown += entry + "\n";
        EXPECT_EQ(std::count(list.begin(), list.end(), "get()  -  String?4"), 1) << shown;
        EXPECT_EQ(std::count_if(list.begin(), list.end(),
                                [](const std::string& e) { return e.starts_with("get()"); }),
                  1);
    }
}

// A JSP page's scriptlet gets the list its Java's value has, also after a creation of a class
// named with its package in an expression; go to definition on a scriptlet's local lands on the
// page's line that declares it.
TEST(JsymEngineTest, APageScriptletListsItsValuesMembers) {
    TALVOR_REQUIRE_JDK();
    testsupport::TemporaryFolder folder;
    const std::string page = folder.write("index.jsp", "<%@ page import=\"java.util.*\" %>\n"
                                                       "<html><% Date g = new Date();\n"
                                                       "   g.getTime(); %><%= g.getTime() %></html>\n"
                                                       "<%= new java.util.Date().getTime() %>\n");
    const std::string jdk = testsupport::machineJdk()->home;
    const testsupport::ProgramRun run = testsupport::runProgram(
        {TALVOR_JSYM, "--jdk", jdk, "--list", page + ":3:6", page + ":3:25", page + ":4:26"});
    ASSERT_EQ(run.status.exitCode, 0) << run.errors;
    const std::vector<std::string> lines = testsupport::linesOf(run.output);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "getTime()  -  long?4"), 3) << run.output;
    const testsupport::ProgramRun definition =
        testsupport::runProgram({TALVOR_JSYM, "--jdk", jdk, "--definition", page + ":3:4"});
    ASSERT_EQ(definition.status.exitCode, 0) << definition.errors;
    EXPECT_EQ(definition.output, "project " + page + " 2:15\n");
    const testsupport::ProgramRun markup = testsupport::runProgram({TALVOR_JSYM, "--list", page + ":2:3"});
    EXPECT_EQ(markup.status.exitCode, 1);
    EXPECT_NE(markup.errors.find("not in the page's Java"), std::string::npos) << markup.errors;
}

// A page of a web project names the project's classes in full, as it names the JDK's: after the
// package, after the class, and after a value of a type so named.
TEST(JsymEngineTest, APageNamesTheProjectsClassesInFull) {
    TALVOR_REQUIRE_JDK();
    testsupport::TemporaryFolder folder;
    folder.write("src/web/Greeter.java", "package web;\n"
                                         "public class Greeter {\n"
                                         "    public static String hello() { return \"hi\"; }\n"
                                         "    public int size() { return 0; }\n"
                                         "}\n");
    const std::string lines[] = {"<html>", "<%= web.Greeter.hello() %>",
                                 "<% web.Greeter g = new web.Greeter(); %><%= g.size() %>", "</html>"};
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    const std::string page = folder.write("web/page.jsp", text);
    // FILE:LINE:COLUMN just after the `at`-th "." of the page's line.
    const auto after = [&](int line, const std::string& dotted) {
        const std::size_t at = lines[line - 1].find(dotted);
        return page + ":" + std::to_string(line) + ":" + std::to_string(at + dotted.size() + 1);
    };
    const testsupport::ProgramRun run =
        testsupport::runProgram({TALVOR_JSYM, "--jdk", testsupport::machineJdk()->home, "--sourcepath",
                                 (folder.path() / "src").string(), "--list", after(2, "web."),
                                 after(2, "web.Greeter."), after(3, "g."), after(3, "new web.")});
    ASSERT_EQ(run.status.exitCode, 0) << run.errors;
    const std::vector<std::string> found = testsupport::linesOf(run.output);
    for (const char* entry : {"Greeter?1", "hello()  -  String?4", "size()  -  int?4"})
        EXPECT_NE(std::find(found.begin(), found.end(), entry), found.end()) << entry << " in\n"
                                                                             << run.output;
    EXPECT_EQ(std::count(found.begin(), found.end(), "Greeter?1"), 2) << run.output;
}

} // namespace

} // namespace talvor
