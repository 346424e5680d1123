// Member lists and name resolution against the JDK 17 bootstrap classes (read from its jmods):
// a String local, a HashMap field, a project class extending a JDK class, a string literal, a
// package name. Positions are marked in the source: /*.name*/ is a caret just after a ".",
// /*@name*/ stands before a name to resolve.

#include "classpath/BootstrapLoader.h"
#include "classpath/PackageManager.h"
#include "langservices/CodeAssistProbe.h"
#include "platform/SingleLock.h"
#include "sourcemodel/JavaSourceFile.h"
#include "support/BrokenAnnotations.h"
#include "support/JavaCorpus.h"
#include "support/JdkLoadedTest.h"
#include "support/SourceMarkers.h"
#include "support/TemporaryFolder.h"
#include "support/TestJdk.h"
#include "symbols/ClassInfo.h"
#include "symbols/MethodInfo.h"
#include "symbols/SymbolsDatabase.h"
#include "symbols/SymbolsLockState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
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
                            "import java.util.ArrayList;\n"
                            "class Probe extends ArrayList<String> {\n"
                            "    HashMap<String, Integer> map;\n"
                            "    void run() {\n"
                            "        String s = \"x\";\n"
                            "        s./*.string*/length();\n"
                            "        map./*.map*/size();\n"
                            "        this./*.project*/size();\n"
                            "        \"lit\"./*.literal*/length();\n"
                            "        s.length()./*.primitive*/x();\n"
                            "        int n = s./*@length*/length();\n"
                            "        Object o = /*@object*/map;\n"
                            "        java.util./*.package*/List.of();\n"
                            "    }\n"
                            "}\n";

class CompletionJdkTest : public testsupport::JdkLoadedTest {
protected:
    void SetUp() override {
        JdkLoadedTest::SetUp();
        if (jdkMissing())
            return;
        project = std::make_unique<PackageManager>();
        load(kSource);
    }

    // Parses `source` as the project file app/Probe.java and notes its markers.
    // Loads `source` as app/Probe.java, and writes it into a folder of its own under `folder` for javac.
    void loadKeptForJavac(const std::string& source, const std::filesystem::path& folder,
                          std::vector<testsupport::JavacJob>& jobs) {
        const std::filesystem::path root = folder / ("case" + std::to_string(jobs.size() + 1));
        std::filesystem::create_directories(root / "app");
        testsupport::writeFileBytes((root / "app" / "Probe.java").string(), source);
        jobs.push_back({root, root.string() + "-classes", "", {}});
        load(source.c_str());
    }
    void load(const char* source) {
        probe.reset();
        file = antlr_improved::RefCount<JavaSourceFile>(new JavaSourceFile());
        file->setPackageManager(project.get());
        file->setPath(String("/src/app/Probe.java"));
        std::istringstream in(source);
        ASSERT_TRUE(file->parseStream(in, "Probe.java", 8, nullptr, 0, 0));
        markers = testsupport::SourceMarkers(source);
        probe = std::make_unique<CodeAssistProbe>(*file, markers.lines(), 8);
    }
    void TearDown() override {
        probe.reset();
        file.reset();
        sibling.reset();
        project.reset();
    }

    // The qualified name of the class the name at the marker denotes; "" for none.
    std::string resolvedClass(const std::string& marker) {
        const auto [line, column] = markers.at(marker);
        const CodeAssistProbe::SymbolRef symbol = probe->resolveAt(line, column);
        const auto* cls = dynamic_cast<const ClassInfo*>(symbol.get());
        return cls != nullptr ? cls->qualifiedName.toString(false).toStdString() : "";
    }

    // "class.name" of the declaration the name at the marker resolves to; "" for none.
    std::string declarationAt(const std::string& marker) {
        const auto [line, column] = markers.at(marker);
        const CodeAssistProbe::SymbolRef symbol = probe->resolveAt(line, column);
        const auto* cls = symbol ? dynamic_cast<const ClassInfo*>(symbol->getClass()) : nullptr;
        if (cls == nullptr)
            return "";
        return cls->qualifiedName.toString(false).toStdString() + "." + symbol->name.toStdString();
    }

    // Name -> how many entries of that name the list at the marker holds.
    std::map<std::string, int> members(const std::string& marker) {
        const auto [line, column] = markers.caret(marker);
        std::vector<SymbolResultSet::Item> items;
        probe->memberList(line, column, items);
        std::map<std::string, int> counts;
        for (const SymbolResultSet::Item& item : items)
            ++counts[item.name.toStdString()];
        return counts;
    }

    std::unique_ptr<PackageManager> project;
    // Counted, as its owners hold it: a member list at file level (an import) holds the file.
    antlr_improved::RefCount<JavaSourceFile> file;
    std::unique_ptr<JavaSourceFile> sibling; // another file of package app
    std::unique_ptr<CodeAssistProbe> probe;
    testsupport::SourceMarkers markers{""};
};

TEST_F(CompletionJdkTest, MemberListsHoldTheClassAndWhatItInherits) {
    const struct {
        const char* marker;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    } cases[] = {
        // String's own members and Object's; never constructors or class initializers.
        {"string",
         {"length", "charAt", "substring", "CASE_INSENSITIVE_ORDER", "hashCode", "getClass", "notify"},
         {"<init>", "<clinit>", "run", "map"}},
        {"literal", {"length", "isEmpty", "wait"}, {"<init>"}},
        // A field of a JDK class: HashMap with AbstractMap, Map and Object.
        {"map", {"put", "get", "entrySet", "size", "putIfAbsent", "toString", "getClass"}, {"<init>", "add"}},
        // A project class extending a JDK class: its own members, ArrayList's, AbstractList's,
        // the interfaces' and Object's.
        {"project", {"run", "map", "add", "subList", "iterator", "stream", "equals", "wait"}, {"<init>"}},
        // A package name: its classes.
        {"package", {"List", "HashMap", "Map"}, {"length"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.marker);
        const std::map<std::string, int> offered = members(c.marker);
        for (const std::string& name : c.present)
            EXPECT_GE(offered.count(name), 1u) << name;
        for (const std::string& name : c.absent)
            EXPECT_EQ(offered.count(name), 0u) << name;
    }
    EXPECT_TRUE(members("primitive").empty());
    // Overloads of one class each appear: String.indexOf has several.
    EXPECT_GE(members("string")["indexOf"], 4);
}

TEST_F(CompletionJdkTest, NamesResolveToJdkDeclarations) {
    const auto [line, column] = markers.at("length");
    const CodeAssistProbe::SymbolRef length = probe->resolveAt(line, column);
    ASSERT_TRUE(length);
    auto* method = dynamic_cast<MethodInfo*>(length.get());
    ASSERT_NE(method, nullptr);
    EXPECT_EQ(method->getClass()->name.toStdString(), "String");
    EXPECT_EQ(method->getParameterCount(), 0);
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    EXPECT_TRUE(method->isBootstrapSymbol());
    EXPECT_EQ(method->getSourceRelativePath().toStdString(), "/java/lang/String.java");

    const auto [mapLine, mapColumn] = markers.at("object");
    const CodeAssistProbe::SymbolRef map = probe->resolveAt(mapLine, mapColumn);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->getClass()->name.toStdString(), "Probe");
    EXPECT_FALSE(map->isBootstrapSymbol());
    EXPECT_EQ(map->getSourceRelativePath().toStdString(), "/app/Probe.java");
}

} // namespace

namespace {

TEST_F(CompletionJdkTest, TypeNamesFollowTheImportOrder) {
    // A class of the file's own package, beside the file.
    sibling = std::make_unique<JavaSourceFile>();
    sibling->setPackageManager(project.get());
    sibling->setPath(String("/src/app/Map.java"));
    std::istringstream in("package app;\nclass Map {}\n");
    ASSERT_TRUE(sibling->parseStream(in, "Map.java", 8, nullptr, 0, 0));
    load("package app;\n"
         "import java.util.*;\n"
         "import java.awt.List;\n"
         "class Probe {\n"
         "    /*@single*/List a;\n"  // the single-type import before the on-demand one
         "    /*@own*/Map b;\n"      // the file's package before the on-demand import
         "    /*@demand*/Set c;\n"   // an on-demand import
         "    /*@lang*/Integer d;\n" // java.lang last
         "    java.util./*@qualified*/List e;\n"
         "}\n");
    EXPECT_EQ(resolvedClass("single"), "java.awt.List");
    EXPECT_EQ(resolvedClass("own"), "app.Map");
    EXPECT_EQ(resolvedClass("demand"), "java.util.Set");
    EXPECT_EQ(resolvedClass("lang"), "java.lang.Integer");
    EXPECT_EQ(resolvedClass("qualified"), "java.util.List");

    // The classes the imports and java.lang make visible; the file's own package is not among them.
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    SymbolsTable visible;
    file->collectVisibleClasses(visible);
    std::set<std::string> qualified;
    for (const CodeUnit::SymbolRef& symbol : visible.symbols()) {
        if (const auto* cls = dynamic_cast<const ClassInfo*>(symbol->getRealSymbol().get()))
            qualified.insert(cls->qualifiedName.toString(false).toStdString());
    }
    for (const char* name : {"java.awt.List", "java.util.Set", "java.util.List", "java.lang.Integer"})
        EXPECT_EQ(qualified.count(name), 1u) << name;
    EXPECT_EQ(qualified.count("app.Map"), 0u);
    EXPECT_EQ(qualified.count("app.Probe"), 0u);
}

} // namespace

namespace {

// What recovery leaves of an unfinished import or supertype clause is walked: the names typed so
// far have their nodes, and the package before the dot offers its classes.
TEST_F(CompletionJdkTest, UnfinishedImportsAndSupertypesOfferThePackagesClasses) {
    load("package app;\n"
         "import java.util./*.import*/\n"
         "import java.io.File;\n"
         "class Probe extends java.util./*.extends*/ {\n"
         "}\n"
         "class Other implements java.util./*.implements*/ , Runnable {}\n");
    EXPECT_FALSE(file->errors.empty());
    for (const char* marker : {"import", "extends", "implements"}) {
        SCOPED_TRACE(marker);
        const std::map<std::string, int> offered = members(marker);
        for (const char* name : {"ArrayList", "HashMap", "List"})
            EXPECT_EQ(offered.count(name), 1u) << name;
        EXPECT_EQ(offered.count("File"), 0u);
    }
    // The import after the broken one is still read.
    ASSERT_EQ(file->importDeclarations.size(), 1u);
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    const NodeRef util = file->findNodeAt(2, 13, true);
    ASSERT_TRUE(util);
    EXPECT_EQ(util->getText(), "util");
}

// Code as it stands while a name is typed, cut short where the typing stopped: each source is parsed
// alone with its errors, and the list after the marked "." must hold the names the finished code uses.
TEST_F(CompletionJdkTest, MemberListsAnswerInCodeCutShortWhereTheNameIsTyped) {
    const std::string head = "package app;\n"
                             "import java.util.*;\n"
                             "class Probe {\n"
                             "    interface A { interface B { interface C {} } }\n"
                             "    static Probe spread(String... s) { return null; }\n"
                             "    Probe(String... s) {}\n"
                             "    int count;\n";
    struct Case {
        std::string body;
        std::vector<std::string> present;
        std::string after = {};
    };
    std::vector<Case> cases = {
        // A for header broken in its condition or its update: the loop's variables are known there.
        {"    void m(List<String> names) {\n"
         "        for (Iterator<String> it = names.iterator(); it./*.at*/ha); ) { }\n    }\n",
         {"hasNext", "next"}},
        {"    void m(List<String> names) {\n"
         "        for (Iterator<String> it = names.iterator(); it.hasNext(); it./*.at*/ne { }\n    }\n",
         {"next", "remove"}},
        {"    void m(List<String> names) {\n"
         "        for (ListIterator<String> a = names.listIterator(), b = a; b./*.at*/; ) { }\n    }\n",
         {"previous", "hasNext"}},
        // A wildcard's bound: either direction, nested levels, a later or a nested type argument.
        {"    Class<? extends Map./*.at*/En c;\n", {"Entry"}},
        {"    Class<? super Map./*.at*/En c;\n", {"Entry"}},
        {"    Map<String, ? extends A.B./*.at*/C m;\n", {"C"}},
        {"    List<List<? super A./*.at*/B l;\n", {"B"}},
        {"    void m(Class<? extends A./*.at*/B c, int x) {}\n", {"B"}},
        {"    void m() { Comparator<? super java.util.Map./*.at*/En c; }\n", {"Entry"}},
        // A call of a variable-arity method or constructor with none, one or several arguments.
        {"    void m() { spread()./*.at*/co }\n", {"count"}},
        {"    void m() { spread(\"a\")./*.at*/co }\n", {"count"}},
        {"    void m() { spread(\"a\", \"b\")./*.at*/co }\n", {"count"}},
        {"    void m() { new Probe()./*.at*/co }\n", {"count"}},
        {"    void m() { new Probe(\"a\", \"b\")./*.at*/co }\n", {"count"}},
        {"    void m() throws Exception { getClass().getConstructor()./*.at*/ne }\n", {"newInstance"}},
    };
    // The class literal of every primitive type, of void and of arrays, before what may follow it.
    for (const char* type : {"boolean", "byte", "char", "short", "int", "long", "float", "double", "void",
                             "int[]", "boolean[][]", "String[]"}) {
        cases.push_back(
            {std::string("    void m() { Object o = ") + type + ".class./*.at*/; }\n", {"getName"}});
        cases.push_back({std::string("    void m() { f(") + type + ".class./*.at*/); }\n", {"getName"}});
        cases.push_back({std::string("    void m() { f(") + type + ".class./*.at*/, 1); }\n", {"isArray"}});
    }
    // An annotation type's member cut short in its type (a type argument, a wildcard's bound, an array
    // of either) or in its default value, before a member or the end of the body: top-level, in the
    // class, and in an interface of the class.
    const std::vector<Case> annotationMembers = {
        {"Class<Map./*.at*/En value();", {"Entry"}},
        {"Class<Map./*.at*/En value(); int n() default 1;", {"Entry"}},
        {"Class<? extends Map./*.at*/En value() default Object.class;", {"Entry"}},
        {"Class<? super Thread./*.at*/St value();", {"State"}},
        {"List<Map./*.at*/En[] value();", {"Entry"}},
        {"Map<String, ? extends Character./*.at*/Un[] value(); String s();", {"UnicodeBlock"}},
        {"int value() default Integer./*.at*/;", {"MAX_VALUE"}},
    };
    // A type declared at the top level (after the class, with `modifiers`), in the class, and in an
    // interface of the class.
    const auto inEveryTypeScope = [&cases](const std::string& type, const std::vector<std::string>& present,
                                           const std::string& modifiers) {
        cases.push_back({"", present, modifiers + type});
        cases.push_back({"    " + type, present});
        cases.push_back({"    interface I { " + type + " }\n", present});
    };
    for (const Case& member : annotationMembers)
        inEveryTypeScope("@interface P { " + member.body + " }\n", member.present, "public ");
    // The same in an enum's members, top-level and in the class.
    for (const std::string& type : {std::string("enum E { A; Class<Map./*.at*/En x; int y; }\n"),
                                    std::string("enum E { A, B; List<? extends Map./*.at*/En[] x; }\n")}) {
        cases.push_back({"", {"Entry"}, type});
        cases.push_back({"    " + type, {"Entry"}});
    }
    // An annotation's array value cut short: alone, before or after other values, as a named value,
    // in an annotation nested in the array; on a type, a method, a field, an enum constant, a local, a
    // parameter and a member of an anonymous class, and as an annotation type member's default.
    const std::vector<std::string> arrayValues = {
        "{ Integer./*.at*/ }",
        "{ 1, Integer./*.at*/ }",
        "{ Integer./*.at*/, 2 }",
        "{ Integer./*.at*/ , }",
        "v = { Integer./*.at*/ }",
        "{ @A(Integer./*.at*/) }",
        "{ @A(v = { 1, Integer./*.at*/ }) }",
    };
    for (const std::string& value : arrayValues) {
        const std::string annotation = "@SuppressWarnings(" + value + ")";
        cases.push_back({"", {"MAX_VALUE"}, annotation + " class Q { int y; }\n"});
        cases.push_back({"    " + annotation + " void f() {}\n    int y;\n", {"MAX_VALUE"}});
        cases.push_back({"    interface I { " + annotation + " int f(); int g(); }\n", {"MAX_VALUE"}});
        cases.push_back({"    enum E { " + annotation + " ONE, TWO; int y; }\n", {"MAX_VALUE"}});
        cases.push_back({"    void m() { " + annotation + " int x = 1; }\n", {"MAX_VALUE"}});
        cases.push_back({"    void m(" + annotation + " int x) {}\n", {"MAX_VALUE"}});
        cases.push_back({"    Object o = new Object() { " + annotation + " int y; };\n", {"MAX_VALUE"}});
        if (value[0] == '{') {
            cases.push_back(
                {"", {"MAX_VALUE"}, "@interface P { int[] value() default " + value + "; int n(); }\n"});
            cases.push_back({"    interface I { @interface P { int[] value() default " + value + "; } }\n",
                             {"MAX_VALUE"}});
        }
    }
    // A member of an enum constant's body cut short: the list answers in it, and in the rest of the
    // enum, which stays (its field names is known in the next constant's body); top-level, in the
    // class and in an interface of the class.
    const std::vector<Case> constantBodies = {
        {"Class<Map./*.at*/En x; void f() {}", {"Entry"}},
        {"int n = Integer./*.at*/; int m;", {"MAX_VALUE"}},
        {"void f(Map./*.at*/) {}", {"Entry"}},
        {"void f() { names./*.at*/ }", {"add"}},
        {"Class<Map.En x;", {"add"}, "void f() { names./*.at*/ }"},
        {"int n = Integer.; void g() {}", {"add"}, "void f() { names./*.at*/ }"},
        {"List<? super Thread./*.at*/St[] x;", {"State"}},
    };
    for (const Case& body : constantBodies)
        inEveryTypeScope("enum E { ONE { " + body.body + " }, TWO { " + body.after +
                             " }, THREE; List<String> names; }\n",
                         body.present, "");
    // An array as a wildcard's bound, written in full or cut short; the declaration is read, so its
    // variable is known after it.
    const std::vector<Case> arrayBounds = {
        {"    Class<? extends Map./*.at*/Entry[]> c;\n", {"Entry"}},
        {"    Class<? extends Map./*.at*/En[] c;\n    int y;\n", {"Entry"}},
        {"    List<? super Thread./*.at*/St[][]> l;\n", {"State"}},
        {"    Map<String, ? extends A.B./*.at*/C[]> m;\n", {"C"}},
        {"    void m(List<? super int[]> l) { l./*.at*/ }\n", {"add"}},
        {"    void m(Map<String, ? extends Map.Entry<String, int[]>[]> m) { m./*.at*/ }\n", {"put"}},
        {"    List<? extends String[]> words;\n    void m() { words./*.at*/ }\n", {"size"}},
        {"    void m() { Comparator<? super java.lang.Thread./*.at*/St[]> c; }\n", {"State"}},
        {"    Object o = new Object() { List<? extends Map./*.at*/En[] x; };\n", {"Entry"}},
    };
    cases.insert(cases.end(), arrayBounds.begin(), arrayBounds.end());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body + c.after);
        load((head + c.body + "}\n" + c.after).c_str());
        const std::map<std::string, int> offered = members("at");
        for (const std::string& name : c.present)
            EXPECT_GE(offered.count(name), 1u) << name;
    }
}

} // namespace

namespace {

// A method declared again in a generic superinterface and in a plain one: the call binds the one
// whose result, with the receiver's type arguments, is the most specific (javac's choice), the list
// shows that result, and what follows the call lists its members. Interfaces and classes, one and
// two levels, arrays, several type arguments, wildcards; each finished source compiles.
TEST_F(CompletionJdkTest, RedeclarationsBindTheMostSpecificResultThroughTypeArguments) {
    const std::string head = "package app;\n"
                             "import java.util.*;\n"
                             "interface A { Object get(); }\n"
                             "interface C { CharSequence get(); }\n"
                             "interface G<T> { T get(); }\n"
                             "interface P<K, V> { V get(); }\n"
                             "interface H extends A, G<String> {}\n"
                             "interface H2 extends H {}\n"
                             "interface R extends G<String>, A {}\n"
                             "interface Arr extends A, G<String[]> {}\n"
                             "interface Two extends A, P<Integer, String> {}\n"
                             "interface Narrow extends C, G<String> {}\n"
                             "interface Wide extends G<Object>, C {}\n"
                             "interface Own<T> extends A, G<T> {}\n"
                             "abstract class K implements A, G<String> {}\n"
                             "abstract class K2 extends K {}\n"
                             "class Probe {\n";
    const struct {
        std::string body;
        std::string owner;  // the interface whose get() binds
        std::string member; // listed after the call's "."
    } cases[] = {
        {"int m(H h) { return h./*@at*/get()./*.at*/length(); }", "app.G", "length"},
        {"int m(H2 h) { return h./*@at*/get()./*.at*/length(); }", "app.G", "length"},
        {"int m(R h) { return h./*@at*/get()./*.at*/length(); }", "app.G", "length"},
        {"int m(K k) { return k./*@at*/get()./*.at*/length(); }", "app.G", "length"},
        {"int m(K2 k) { return k./*@at*/get()./*.at*/length(); }", "app.G", "length"},
        {"int m(Arr a) { return a./*@at*/get()./*.at*/length; }", "app.G", "length"},
        {"int m(Two t) { return t./*@at*/get()./*.at*/length(); }", "app.P", "length"},
        {"int m(Narrow n) { return n./*@at*/get()./*.at*/length(); }", "app.G", "length"},
        {"char m(Wide w) { return w./*@at*/get()./*.at*/charAt(0); }", "app.C", "charAt"},
        {"int m(Own<String> o) { return o./*@at*/get()./*.at*/length(); }", "app.G", "length"},
        {"int m(Own<? extends String> o) { return o./*@at*/get()./*.at*/length(); }", "app.G", "length"},
        {"int m(List<H> l) { return l.get(0)./*@at*/get()./*.at*/length(); }", "app.G", "length"},
        {"int m(H[] hs) { return hs[0]./*@at*/get()./*.at*/length(); }", "app.G", "length"},
    };
    testsupport::TemporaryFolder folder;
    std::vector<testsupport::JavacJob> jobs;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        loadKeptForJavac(head + "    " + c.body + "\n}\n", folder.path(), jobs);
        EXPECT_EQ(declarationAt("at"), c.owner + ".get");
        EXPECT_GE(members("at").count(c.member), 1u);
    }
    const std::vector<std::multiset<std::string>> errors = testsupport::javacErrorsOfEach(jobs);
    for (std::size_t i = 0; i < errors.size(); ++i)
        EXPECT_TRUE(errors[i].empty()) << cases[i].body << ": " << *errors[i].begin();
}

} // namespace

namespace {

// A statement before the caret that lacks its ";" (a call, a declaration, an assignment, a return,
// an increment, a throw) does not stop the list at the caret: the parse recovers at the next
// statement, in a method, a constructor, an initializer, a lambda's block and an anonymous class.
TEST_F(CompletionJdkTest, MemberListsAnswerAfterAStatementWithoutItsSemicolon) {
    const std::string head = "package app;\n"
                             "import java.util.*;\n"
                             "class Probe {\n"
                             "    int count;\n";
    const std::vector<std::string> before = {
        "s = s.substring()",
        "s.trim()",
        "int k = 1",
        "String t = s.trim()",
        "List<String> l = null",
        "k2 += 2",
        "count++",
        "new Probe()",
        "int[] a = {1, 2}",
        "Map<String, int[]> m = null",
        "s = s + \"x\"",
        // Several such lines in a row, one of them cut short after its ".".
        "s = s.substring()\n        int n0 = s.\n        int k = 1",
    };
    const std::vector<std::pair<std::string, std::vector<std::string>>> afters = {
        {"int n = s./*.at*/", {"length", "substring"}},
        {"this./*.at*/", {"count", "hashCode"}},
        {"s./*.at*/", {"isEmpty"}},
    };
    struct Place {
        std::string open;
        std::string close;
    };
    const std::vector<Place> places = {
        {"    void m(String s, int k2) {\n", "    }\n"},
        {"    Probe(String s, int k2) {\n", "    }\n"},
        {"    String s; int k2;\n    {\n", "    }\n"},
        {"    void m(String s, int k2) {\n        Runnable r = () -> {\n", "        };\n    }\n"},
        {"    void m(final String s, final int k2) {\n        Object o = new Object() {\n"
         "            void f() {\n",
         "            }\n        };\n    }\n"},
    };
    for (const Place& place : places) {
        for (const std::string& statement : before) {
            for (const auto& [after, present] : afters) {
                // An anonymous class's this is that class: count belongs to Probe.
                if (after.rfind("this", 0) == 0 && place.open.find("new Object()") != std::string::npos)
                    continue;
                const std::string body =
                    place.open + "        " + statement + "\n        " + after + "\n" + place.close;
                SCOPED_TRACE(body);
                load((head + body + "}\n").c_str());
                const std::map<std::string, int> offered = members("at");
                for (const std::string& name : present)
                    EXPECT_GE(offered.count(name), 1u) << name;
            }
        }
    }
}

} // namespace

namespace {

// Receivers typed by a type variable take the members of Object; a conditional argument of a
// String and an Object chooses the Object overload, as the compiler does.
TEST_F(CompletionJdkTest, TypeVariableReceiversAndConditionalArguments) {
    load("package app;\n"
         "import java.util.Map;\n"
         "class Probe<K, V> {\n"
         "    Map<K, V> map;\n"
         "    boolean same(K key, Object o) { return key./*@equals*/equals(o); }\n"
         "    int hash(K k) { V v = map.get(k); return v./*@hashCode*/hashCode(); }\n"
         "    void cond(boolean flag, Object obj, StringBuilder sb) {\n"
         "        sb./*@append*/append(flag ? \"text\" : obj);\n"
         "        sb./*@appendText*/append(flag ? \"text\" : null);\n"
         "    }\n"
         "    static class Nested<V> {\n"
         "        int hash(V v, java.util.List<V> list) { return v./*@nestedHash*/hashCode() + "
         "list./*@nestedSize*/size(); }\n"
         "    }\n"
         "}\n");
    const struct {
        const char* marker;
        const char* declaringClass;
        const char* parameters;
    } cases[] = {
        {"equals", "java.lang.Object", "(java.lang.Object)"},
        {"hashCode", "java.lang.Object", "()"},
        {"append", "java.lang.StringBuilder", "(java.lang.Object)"},
        {"appendText", "java.lang.StringBuilder", "(java.lang.String)"},
        // In a member class: its own type variable, a qualified JDK type.
        {"nestedHash", "java.lang.Object", "()"},
        {"nestedSize", "java.util.List", "()"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.marker);
        const auto [line, column] = markers.at(c.marker);
        const CodeAssistProbe::SymbolRef symbol = probe->resolveAt(line, column);
        auto* method = dynamic_cast<MethodInfo*>(symbol.get());
        ASSERT_NE(method, nullptr);
        const auto* cls = dynamic_cast<const ClassInfo*>(method->getClass());
        ASSERT_NE(cls, nullptr);
        EXPECT_EQ(cls->qualifiedName.toString(false).toStdString(), c.declaringClass);
        EXPECT_EQ(method->getParametersText().toStdString(), c.parameters);
    }
}

} // namespace

namespace {

// Overload choice names a parameter's type where the method is declared (a type variable of the
// method's class stands for its bound even when the caller has none of that name), boxes a
// primitive argument for a reference parameter, and a source override hides the class file's
// method whatever way each spells its parameter types.
TEST_F(CompletionJdkTest, CallsBindAcrossTypeVariablesBoxingAndOverrides) {
    load("package app;\n"
         "class Graph<V> {\n"
         "    boolean addEdge(int a, int b) { return false; }\n"
         "    boolean addEdge(V a, V b) { return true; }\n"
         "}\n"
         "class Probe {\n"
         "    public boolean equals(Object o) { return false; }\n"
         "    void run(Graph<String> g, Probe p, java.util.List<Integer> list, Iterable<String> items) {\n"
         "        items./*@interfaceObject*/toString();\n"
         "        g./*@generic*/addEdge(\"a\", \"b\");\n"
         "        p./*@override*/equals(p);\n"
         "        list./*@boxed*/add(1);\n"
         "    }\n"
         "}\n");
    const struct {
        const char* marker;
        const char* declaringClass;
        const char* parameters;
    } cases[] = {{"generic", "app.Graph", "(V, V)"},
                 {"override", "app.Probe", "(Object)"},
                 {"boxed", "java.util.List", "(java.lang.Object)"},
                 // An interface read from a class file has Object's methods.
                 {"interfaceObject", "java.lang.Object", "()"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.marker);
        const auto [line, column] = markers.at(c.marker);
        const CodeAssistProbe::SymbolRef symbol = probe->resolveAt(line, column);
        ASSERT_TRUE(symbol);
        const auto* cls = dynamic_cast<const ClassInfo*>(symbol->getClass());
        ASSERT_NE(cls, nullptr);
        EXPECT_EQ(cls->qualifiedName.toString(false).toStdString(), c.declaringClass);
        auto* method = dynamic_cast<MethodInfo*>(symbol.get());
        ASSERT_NE(method, nullptr);
        EXPECT_EQ(method->getParametersText().toStdString(), c.parameters);
    }
}

} // namespace

namespace {

// A member's type reads through the type arguments of the value it is reached from, from source
// and from the class files' generic signatures: an element of a List<Vertex> has Vertex's fields,
// a Map<K, Set<V>> gives a Set from get, type arguments pass up a chain of supertypes (also a third
// one a declared type does not keep), an inherited member named without a qualifier reads through
// the class's own supertype clause, and a method's own type variable stands for its bound.
TEST_F(CompletionJdkTest, TypeArgumentsCarryThroughMembersAndSupertypes) {
    load(
        "package app;\n"
        "import java.util.*;\n"
        "class Vertex { Vertex next; int size() { return 0; } }\n"
        "class Pair<A, B, C> { C third() { return null; } }\n"
        "class Triple extends Pair<String, Integer, Vertex> {}\n"
        "class Names extends ArrayList<String> {}\n"
        "class Holder<T extends Vertex> { <U extends Number> U pick(T t) { return null; } T held; }\n"
        "class Probe extends HashMap<String, Vertex> {\n"
        "    List<Vertex> nodes;\n"
        "    Map<String, Set<Vertex>> index;\n"
        "    void run(Triple triple, Names names, Holder<Vertex> holder, Map.Entry<String, Vertex> entry) {\n"
        "        nodes.get(0)./*@elementField*/next.size();\n"
        "        index.get(\"a\")./*@setMethod*/iterator();\n"
        "        index.get(\"a\").iterator().next()./*@iterated*/next.size();\n"
        "        triple.third()./*@thirdArgument*/next.size();\n"
        "        names.get(0)./*@throughSuperclass*/length();\n"
        "        get(\"x\")./*@inheritedUnqualified*/next.size();\n"
        "        holder.held./*@boundField*/next.size();\n"
        "        holder.pick(null)./*@methodVariable*/intValue();\n"
        "        entry.getValue()./*@entryValue*/next.size();\n"
        "        for (Vertex n : values()) n./*@loopVariable*/size();\n"
        "    }\n"
        "}\n");
    const struct {
        const char* marker;
        const char* declaration;
    } cases[] = {{"elementField", "app.Vertex.next"},
                 {"setMethod", "java.util.Set.iterator"},
                 {"iterated", "app.Vertex.next"},
                 {"thirdArgument", "app.Vertex.next"},
                 {"throughSuperclass", "java.lang.String.length"},
                 {"inheritedUnqualified", "app.Vertex.next"},
                 {"boundField", "app.Vertex.next"},
                 {"methodVariable", "java.lang.Number.intValue"},
                 {"entryValue", "app.Vertex.next"},
                 {"loopVariable", "app.Vertex.size"}};
    for (const auto& c : cases)
        EXPECT_EQ(declarationAt(c.marker), c.declaration) << c.marker;
}

} // namespace

namespace {

// Overload choice as the compiler makes it: candidates that fit without boxing before those that
// need it, the most specific of them (not the first in table order), arrays by their element types
// and as Objects, a nested call by the overload its own arguments choose, and explicit type
// arguments that are not arguments; a concatenation in parentheses is a String.
TEST_F(CompletionJdkTest, OverloadsChooseTheMostSpecificFit) {
    load("package app;\n"
         "import java.util.*;\n"
         "interface Maker<V, T> { void make(Map<String, T> made, V first); }\n"
         "class Wheel<V> implements Maker<V, V> { public void make(Map<String, V> made, V first) {} }\n"
         "class Probe {\n"
         "    void run(String[] names, Double d, double x, List<String> list, Wheel<Integer> wheel) {\n"
         "        wheel./*@override*/make(null, 1);\n"
         "        (\"a\" + x)./*@concatenation*/trim();\n"
         "        d./*@boxedArgument*/compareTo(x);\n"
         "        Math./*@nestedResult*/min(Math.min(1, 2), 3);\n"
         "        Arrays./*@referenceArray*/sort(names, null);\n"
         "        String./*@arrayAsObject*/valueOf(names);\n"
         "        Collections.<String>/*@typeArguments*/reverseOrder();\n"
         "        list./*@strictBeforeBoxing*/remove(1);\n"
         "    }\n"
         "}\n");
    const struct {
        const char* marker;
        const char* declaration;
    } cases[] = {{"boxedArgument", "java.lang.Double.compareTo(java.lang.Double)"},
                 {"nestedResult", "java.lang.Math.min(int, int)"},
                 {"referenceArray", "java.util.Arrays.sort(java.lang.Object[], java.util.Comparator)"},
                 {"arrayAsObject", "java.lang.String.valueOf(java.lang.Object)"},
                 {"typeArguments", "java.util.Collections.reverseOrder()"},
                 {"strictBeforeBoxing", "java.util.List.remove(int)"},
                 // Parameters spelled with the supertype's type arguments: the override answers.
                 {"override", "app.Wheel.make(Map<String, V>, V)"},
                 {"concatenation", "java.lang.String.trim()"}};
    for (const auto& c : cases) {
        const auto [line, column] = markers.at(c.marker);
        auto* method = dynamic_cast<MethodInfo*>(probe->resolveAt(line, column).get());
        std::string declaration = declarationAt(c.marker);
        if (method != nullptr) {
            platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
            declaration += method->getParametersText().toStdString();
        }
        EXPECT_EQ(declaration, c.declaration) << c.marker;
    }
}

} // namespace

namespace {

// What a subclass cannot use it does not inherit: HashMap's package-private member class Node does
// not hide the project's own Node from a subclass in another package.
TEST_F(CompletionJdkTest, InaccessibleMembersOfSupertypesAreNotInherited) {
    load("package app;\n"
         "import java.util.HashMap;\n"
         "class Node { int weight; }\n"
         "class Probe extends HashMap<String, Node> {\n"
         "    void run(/*@typeName*/Node n) { n./*@field*/weight = 1; }\n"
         "}\n");
    EXPECT_EQ(resolvedClass("typeName"), "app.Node");
    EXPECT_EQ(declarationAt("field"), "app.Node.weight");
}

} // namespace

namespace {

// An array type reached through a type argument: a type variable's value (a method's result, a field,
// a wildcard's bound, a map's value, nested arguments, a supertype's argument), an array's clone() and
// element, and the enhanced for. Each source is finished code that javac compiles; the list at the "."
// holds the names given, and the name written after it resolves into the class given ("" for the
// arrays' own class).
TEST_F(CompletionJdkTest, ArraysReachedThroughTypeArgumentsHaveArrayMembers) {
    const std::string head = "package app;\n"
                             "import java.util.*;\n"
                             "class Probe {\n"
                             "    static class Box<T> { T value; T get() { return value; } }\n"
                             "    static <T> T first(T t) { return t; }\n";
    const std::vector<std::string> array = {"length", "clone"};
    const std::vector<std::string> string = {"isEmpty", "charAt", "substring"};
    const struct {
        std::string body;
        std::vector<std::string> present;
        std::string owner;
        std::string parameters = {}; // of the method the name binds, when given
    } cases[] = {
        // A method's result typed by a type variable: one and several dimensions, of classes, of
        // primitives, of generic types; a wildcard's bound.
        {"int m(List<String[]> l) { return l.get(0)./*.at*//*@at*/length; }", array, ""},
        {"int m(List<? extends String[]> l) { return l.get(0)./*.at*//*@at*/length; }", array, ""},
        {"int m(List<int[]> l) { return l.get(0)./*.at*//*@at*/length; }", array, ""},
        {"int m(List<String[][]> l) { return l.get(0)./*.at*//*@at*/length; }", array, ""},
        {"int m(List<List<String>[]> l) { return l.get(0)./*.at*//*@at*/length; }", array, ""},
        {"int m(Iterator<? extends double[][]> i) { return i.next()./*.at*//*@at*/length; }", array, ""},
        {"int m(Map<String, int[]> m) { return m.get(\"a\")./*.at*//*@at*/length; }", array, ""},
        {"int m(Map.Entry<String, long[]> e) { return e.getValue()./*.at*//*@at*/length; }", array, ""},
        {"int m(List<List<String[]>> l) { return l.get(0).get(0)./*.at*//*@at*/length; }", array, ""},
        {"int m(Box<char[]> b) { return b.get()./*.at*//*@at*/length; }", array, ""},
        {"int m() { return first(new int[0])./*.at*//*@at*/length; }", array, ""},
        {"int m(List<String> l) { return l.toArray(new String[0])./*.at*//*@at*/length; }", array, ""},
        // A field of a generic type, directly and through a wildcard.
        {"int m(Box<String[]> b) { return b.value./*.at*//*@at*/length; }", array, ""},
        {"int m(Box<? extends byte[][]> b) { return b.value./*.at*//*@at*/length; }", array, ""},
        // A supertype's argument, named without a qualifier.
        {"static class Rows extends ArrayList<char[]> { int m() { return get(0)./*.at*//*@at*/length; } }",
         array, ""},
        // clone() answers the array's own type.
        {"int m(List<String[]> l) { return l.get(0).clone()./*.at*//*@at*/length; }", array, ""},
        {"boolean m(Map<String, String[]> m) { return m.get(\"a\").clone()[0]./*.at*//*@at*/isEmpty(); }",
         string, "java.lang.String"},
        // The element: a String, a generic type, an array of the next dimension.
        {"boolean m(List<String[]> l) { return l.get(0)[0]./*.at*//*@at*/isEmpty(); }", string,
         "java.lang.String"},

        {"int m(List<String[][]> l) { return l.get(0)[0]./*.at*//*@at*/length; }", array, ""},
        {"int m(List<List<String>[]> l) { return l.get(0)[0]./*.at*//*@at*/size(); }",
         {"size", "get"},
         "java.util.List"},
        {"boolean m(Box<String[]> b) { return b.get()[0]./*.at*//*@at*/isEmpty(); }", string,
         "java.lang.String"},
        {"boolean m(List<String> l) { return l.toArray(new String[0])[0]./*.at*//*@at*/isEmpty(); }", string,
         "java.lang.String"},
        // The enhanced for over an Iterable of arrays and over an array of a generic type.
        {"int m(Iterable<String[]> it) { int n = 0; for (String[] a : it) n += a./*.at*//*@at*/length; "
         "return "
         "n; }",
         array, ""},
        {"void m(List<String>[] ls) { for (List<String> l : ls) l.get(0)./*.at*//*@at*/isEmpty(); }", string,
         "java.lang.String"},
        {"int m(Map<String, String[]> m) { int n = 0; for (Map.Entry<String, String[]> e : m.entrySet()) n "
         "+= "
         "e.getValue()./*.at*//*@at*/length; return n; }",
         array, ""},
        // Such a value as a call's argument chooses the overload for its array type.
        {"String m(List<int[]> l) { return Arrays./*.at*//*@at*/toString(l.get(0)); }",
         {"toString", "sort"},
         "java.util.Arrays",
         "(int[])"},
        {"String m(Box<long[]> b) { return Arrays./*.at*//*@at*/toString(b.value); }",
         {"toString"},
         "java.util.Arrays",
         "(long[])"},
        {"String m(List<char[][]> l) { return Arrays./*.at*//*@at*/toString(l.get(0)[0]); }",
         {"toString"},
         "java.util.Arrays",
         "(char[])"},
        {"String m(Map<String, String[]> m) { return Arrays./*.at*//*@at*/toString(m.get(\"a\").clone()); }",
         {"toString"},
         "java.util.Arrays",
         "(java.lang.Object[])"},
    };
    testsupport::TemporaryFolder folder;
    std::vector<testsupport::JavacJob> jobs;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        loadKeptForJavac(head + "    " + c.body + "\n}\n", folder.path(), jobs);
        const std::map<std::string, int> offered = members("at");
        for (const std::string& name : c.present)
            EXPECT_GE(offered.count(name), 1u) << name;
        const auto [line, column] = markers.at("at");
        const CodeAssistProbe::SymbolRef symbol = probe->resolveAt(line, column);
        EXPECT_TRUE(symbol);
        if (!symbol)
            continue;
        const auto* cls = dynamic_cast<const ClassInfo*>(symbol->getClass());
        const std::string owner = cls != nullptr ? cls->qualifiedName.toString(false).toStdString() : "";
        if (c.owner.empty())
            EXPECT_EQ(symbol->getClass(), SymbolsDatabase::global().getArrayClass().get()) << owner;
        else
            EXPECT_EQ(owner, c.owner);
        if (!c.parameters.empty()) {
            auto* method = dynamic_cast<MethodInfo*>(symbol.get());
            EXPECT_EQ(method != nullptr ? method->getParametersText().toStdString() : "", c.parameters);
        }
    }
    // javac decides: each finished source compiles.
    const std::vector<std::multiset<std::string>> errors = testsupport::javacErrorsOfEach(jobs);
    for (std::size_t i = 0; i < errors.size(); ++i)
        EXPECT_TRUE(errors[i].empty()) << cases[i].body << ": " << *errors[i].begin();
}

} // namespace

namespace {

// A value typed by a wildcard's array bound (`List<? extends String[]>`'s get(0)) is, for javac, a type
// variable with the bound's members: its length is there, but it cannot be indexed and its clone() is
// an Object. Indexing an array of such values once is fine; inference takes the bound itself. javac
// decides which sources compile; where it refuses, the list offers nothing and the name binds nothing.
TEST_F(CompletionJdkTest, AWildcardsArrayBoundHasTheArraysMembersButNoElements) {
    const std::string head = "package app;\n"
                             "import java.util.*;\n"
                             "class Probe {\n"
                             "    static class Box<T> { T value; T[] rows; T get() { return value; } }\n"
                             "    static <T> T first(T t) { return t; }\n";
    const struct {
        std::string body;
        std::vector<std::string> present; // empty: javac refuses, nothing is offered
    } cases[] = {
        {"int m(List<? extends String[]> l) { return l.get(0)./*.at*//*@at*/length; }", {"length"}},
        {"boolean m(List<? extends String[]> l) { return l.get(0)[0]./*.at*//*@at*/isEmpty(); }", {}},
        {"int m(Box<? extends String[][]> b) { return b.value[0]./*.at*//*@at*/length; }", {}},
        {"int m(Iterator<? extends String[]> i) { return i.next()[0]./*.at*//*@at*/length(); }", {}},
        {"boolean m(List<? extends String[]> l) { return l.get(0).clone()[0]./*.at*//*@at*/isEmpty(); }", {}},
        {"Object m(List<? extends String[]> l) { return l.get(0).clone()./*.at*//*@at*/getClass(); }",
         {"getClass", "hashCode"}},
        {"boolean m(List<? extends String[]> l) { return first(l.get(0))[0]./*.at*//*@at*/isEmpty(); }",
         {"isEmpty", "charAt"}},
        {"int m(Box<? extends String[]> b) { return b.rows[0]./*.at*//*@at*/length; }", {"length"}},
        {"boolean m(Box<? extends String[]> b) { return b.rows[0][0]./*.at*//*@at*/isEmpty(); }", {}},
        {"int m(Box<? extends String[]>[] bs) { return bs[0].get()./*.at*//*@at*/length; }", {"length"}},
        {"boolean m(List<String[]> l) { return l.get(0)[0]./*.at*//*@at*/isEmpty(); }", {"isEmpty"}},
        {"Object m(List<? super String[]> l) { return l.get(0)./*.at*//*@at*/getClass(); }", {"getClass"}},
    };
    testsupport::TemporaryFolder folder;
    std::vector<testsupport::JavacJob> jobs;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        loadKeptForJavac(head + "    " + c.body + "\n}\n", folder.path(), jobs);
        const std::map<std::string, int> offered = members("at");
        for (const std::string& name : c.present)
            EXPECT_GE(offered.count(name), 1u) << name;
        if (c.present.empty()) {
            EXPECT_TRUE(offered.empty()) << offered.size() << " names, " << offered.begin()->first;
        }
        const auto [line, column] = markers.at("at");
        EXPECT_EQ(static_cast<bool>(probe->resolveAt(line, column)), !c.present.empty());
    }
    const std::vector<std::multiset<std::string>> errors = testsupport::javacErrorsOfEach(jobs);
    for (std::size_t i = 0; i < errors.size(); ++i)
        EXPECT_EQ(errors[i].empty(), !cases[i].present.empty()) << cases[i].body;
}

} // namespace

namespace {

// An annotation whose arguments are being typed, on every kind of declaration an annotation can modify
// (tests/support/BrokenAnnotations.h): the declaration stays, so the list after its name's "." holds its
// type's members and the name resolves to it, as with the finished annotation, which javac compiles.
TEST_F(CompletionJdkTest, DeclarationsStayKnownWhileTheirAnnotationsArgumentsAreTyped) {
    testsupport::TemporaryFolder folder;
    std::vector<testsupport::JavacJob> jobs;
    std::vector<std::string> kinds;
    for (const testsupport::AnnotatedPlace& place : testsupport::annotatedPlaces()) {
        std::vector<std::string> annotations = testsupport::brokenAnnotations();
        annotations.insert(annotations.begin(), testsupport::kFinishedAnnotation);
        for (const std::string& annotation : annotations) {
            if (!testsupport::keepsDeclaration(place, annotation))
                continue;
            SCOPED_TRACE(std::string(place.kind) + ": " + annotation);
            const std::string source = testsupport::annotatedSource(place, annotation);
            load(source.c_str());
            EXPECT_GE(members("at").count(place.present), 1u);
            const std::size_t marker = source.find("/*@def*/") + 8;
            std::size_t end = marker;
            while (end < source.size() && (std::isalnum(static_cast<unsigned char>(source[end])) != 0))
                ++end;
            const auto [line, column] = markers.at("def");
            const CodeAssistProbe::SymbolRef symbol = probe->resolveAt(line, column);
            EXPECT_EQ(symbol ? symbol->name.toStdString() : "", source.substr(marker, end - marker));
        }
        const std::filesystem::path root = folder.path() / ("case" + std::to_string(jobs.size() + 1));
        std::filesystem::create_directories(root / "app");
        testsupport::writeFileBytes((root / "app" / "Probe.java").string(),
                                    testsupport::annotatedSource(place, testsupport::kFinishedAnnotation));
        jobs.push_back({root, root.string() + "-classes", "", {}});
        kinds.push_back(place.kind);
    }
    // javac decides: each finished source compiles.
    const std::vector<std::multiset<std::string>> errors = testsupport::javacErrorsOfEach(jobs);
    for (std::size_t i = 0; i < errors.size(); ++i)
        EXPECT_TRUE(errors[i].empty()) << kinds[i] << ": " << *errors[i].begin();
}

} // namespace

} // namespace talvor
