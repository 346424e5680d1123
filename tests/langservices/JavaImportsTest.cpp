// Imports of parsed sources against a package index of classes javac compiles at test time: what
// each import makes visible, what stays unresolved, and the text organize imports writes.

#include "classpath/ClassFileNameToInfoMap.h"
#include "classpath/PackageInfo.h"
#include "classpath/PackageManager.h"
#include "langservices/OrganizeImports.h"
#include "platform/SingleLock.h"
#include "sourcemodel/JavaSourceFile.h"
#include "sourcemodel/SourcePathModel.h"
#include "symbols/IdentifierLookup.h"
#include "symbols/SymbolsLockState.h"

#include "classpath/CompiledClasses.h"
#include "classpath/PackageIndexFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace talvor {

namespace {

using namespace packagetest;

// Static members at three depths of nesting, and an enum's constants.
std::string outerClasses(const std::string& package) {
    return "package " + package +
           ";\n"
           "public class Outer {\n"
           "  public static final String LIMIT = \"x\";\n"
           "  public static class Inner {\n"
           "    public static final String DEPTH = \"y\";\n"
           "    public static class Deep { public static int deepest() { return 0; } } }\n"
           "  public enum Side { LEFT, RIGHT } }\n";
}

const std::map<std::string, std::string> kLibrary = {
    {"a/b/C.java", "package a.b; public class C {\n"
                   "  public static class Inner {}\n"
                   "  public static int max(int x, int y) { return x; }\n"
                   "  public static final int LIMIT = 3;\n"
                   "  public Runnable task() { return new Runnable() { public void run() {} }; } }\n"},
    {"a/b/Cache.java", "package a.b; public class Cache {}\n"},
    {"a/b/Calendar.java", "package a.b; public class Calendar {}\n"},
    {"a/b/Problem.java", "package a.b; public class Problem extends Exception {}\n"},
    {"x1/Dup.java", "package x1; public class Dup {}\n"},
    {"x2/Dup.java", "package x2; public class Dup {}\n"},
    {"q/Outer.java", outerClasses("q")},
    {"t/Test.java", "package t; public @interface Test {}\n"},
    // Holder: a private and a package-private nested class, a package-private top-level one, one
    // public nested class of a package-private class, and one a file may import.
    {"n1/Lists.java", "package n1; public class Lists { private static class Holder {} }\n"},
    {"n2/Maps.java", "package n2; public class Maps { static class Holder {} }\n"},
    {"n3/Holder.java", "package n3; class Holder {}\n"},
    {"n4/Hidden.java", "package n4; class Hidden { public static class Holder {} }\n"},
    {"n5/Holder.java", "package n5; public class Holder {}\n"},
    // Lst: a JDK-internal package, javax, and two others ranked by name.
    {"com/sun/lists/Lst.java", "package com.sun.lists; public class Lst {}\n"},
    {"jdk/internal/lists/Lst.java", "package jdk.internal.lists; public class Lst {}\n"},
    {"sun/lists/Lst.java", "package sun.lists; public class Lst {}\n"},
    {"zz/Lst.java", "package zz; public class Lst {}\n"},
    {"javax/lists/Lst.java", "package javax.lists; public class Lst {}\n"},
    {"aa/Lst.java", "package aa; public class Lst {}\n"},
    // Box: a plain class ranked first by name, and a generic one.
    {"g1/Box.java", "package g1; public class Box {}\n"},
    {"g2/Box.java", "package g2; public class Box<T> {}\n"},
    // Mark: a class, and an annotation type of a package after it; Old: a deprecated class first.
    {"cl/Mark.java", "package cl; public class Mark {}\n"},
    {"zan/Mark.java", "package zan; public @interface Mark {}\n"},
    {"d1/Old.java", "package d1; @Deprecated public class Old {}\n"},
    {"d2/Old.java", "package d2; public class Old {}\n"},
    // Matcher: one of the file's own package, and a library's with one method more.
    {"app/Matcher.java",
     "package app; public abstract class Matcher { public abstract boolean matches(Object o); }\n"},
    {"hm/Matcher.java",
     "package hm; public abstract class Matcher { public abstract boolean matches(Object o);\n"
     "  public void describeMismatch(Object o) {} }\n"},
};

class JavaImportsTest : public CompiledClassesSuite {
protected:
    static void SetUpTestSuite() { compileOnce(kLibrary, "a/b/C$Inner.class"); }
    void SetUp() override {
        CompiledClassesSuite::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        manager = std::make_unique<PackageManager>();
        manager->setClasspath(paths({*compiled / "classes"}), 0);
        // No bootstrap classes here: the manager counts as holding its core packages.
        manager->getCorePackagesReady().set();
        newMainFile();
    }
    void TearDown() override {
        file.reset();
        manager.reset();
    }

    void newMainFile() {
        file = std::make_unique<JavaSourceFile>();
        file->setPath(String("/src/app/Main.java"));
        file->setPackageManager(manager.get());
    }

    void parse(const std::string& text) {
        std::istringstream in(text);
        ASSERT_TRUE(file->parseStream(in, "Main.java", 8, nullptr, 0, 0));
    }

    // What Organize Imports makes of a new Main.java holding `text`.
    struct Organized {
        std::string imports;
        int result = 0;
        std::vector<std::string> missing;
    };
    Organized organizeNew(const std::string& text) {
        newMainFile();
        parse(text);
        OrganizeImports organize(*file, *manager);
        Organized organized;
        organized.result = organize.buildMissingImports(organized.imports);
        organized.missing = organize.missingNames();
        return organized;
    }

    static std::vector<std::string> names(const std::vector<CodeUnit::SymbolRef>& symbols) {
        std::vector<std::string> result;
        for (const CodeUnit::SymbolRef& symbol : symbols)
            result.push_back(symbol ? symbol->name.toStdString() : "(empty)");
        return result;
    }

    // "key -> entry entry ..." per candidate list.
    std::vector<std::string> candidates() const {
        std::vector<std::string> result;
        for (const auto& [key, entries] : file->importCandidates) {
            std::string line = key.toStdString() + " ->";
            for (const CodeUnit::SymbolRef& entry : entries)
                line += " " + entry->getPackage()->name.toStdString() + "/" + entry->name.toStdString();
            result.push_back(line);
        }
        return result;
    }

    struct LookupCase {
        const char* name;
        unsigned kinds;
        const char* owner; // the found symbol's owner; null: nothing found
    };
    // Each name looked up from inside the file's last class; the caller holds the write lock.
    void expectLookups(std::initializer_list<LookupCase> cases) const {
        CodeUnit* main = nullptr;
        for (const CodeUnit::SymbolRef& symbol : file->classes.symbols())
            main = symbol.get();
        ASSERT_NE(main, nullptr);
        for (const LookupCase& c : cases) {
            const CodeUnit::SymbolRef found = lookupIdentifier(c.kinds, main, 0, 0, 0, true, String(c.name));
            if (c.owner == nullptr) {
                EXPECT_FALSE(found) << c.name;
                continue;
            }
            ASSERT_TRUE(found) << c.name;
            const auto* owner = dynamic_cast<const LSymbol*>(found->owner);
            ASSERT_NE(owner, nullptr) << c.name;
            EXPECT_EQ(owner->name.toStdString(), c.owner) << c.name;
        }
    }

    std::unique_ptr<PackageManager> manager;
    std::unique_ptr<JavaSourceFile> file;
};

TEST_F(JavaImportsTest, EachKindOfImportFillsItsList) {
    const std::string source = "package app;\n"
                               "import a.b.*;\n"
                               "import static x1.*;\n"
                               "import a.b.C.Inner;\n"
                               "import static a.b.C.max;\n"
                               "import x.y.Missing;\n"
                               "import a.b.Nope;\n"
                               "import Single;\n"
                               "import a.b;\n"
                               "class Main {}\n";
    // A second parse rebuilds the lists rather than adding to them.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        parse(source);
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        EXPECT_EQ(names(file->onDemandImports), std::vector<std::string>{"a.b"});
        EXPECT_EQ(names(file->staticOnDemandImports), std::vector<std::string>{"x1"});
        EXPECT_EQ(candidates(), std::vector<std::string>{"a.b.C$Inner -> a.b/C$Inner"});
        EXPECT_EQ(names(file->singleNameImports), std::vector<std::string>{"max"});
        ASSERT_EQ(file->unresolvedImports.size(), 2u);
        EXPECT_EQ(file->unresolvedImports[0]->getName().toStdString(), "x.y.Missing");
        EXPECT_EQ(file->unresolvedImports[0]->line, 6);
        EXPECT_EQ(file->unresolvedImports[1]->getName().toStdString(), "a.b.Nope");
        EXPECT_NE(file->unresolvedImports[1].get(), file->importDeclarations[6].get()) << "kept as a copy";
        EXPECT_EQ(file->importDeclarations.size(), 8u);
    }
}

// "import a.b.C.*" imports the member types of C, not the classes of a.b that begin with "C".
TEST_F(JavaImportsTest, OnDemandImportOfAClassGivesItsMemberTypes) {
    parse("package app;\nimport a.b.C.*;\nimport static a.b.C.*;\nclass Main {}\n");
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    EXPECT_EQ(candidates(), std::vector<std::string>{"a.b.C$Inner -> a.b/C$Inner"})
        << "neither Cache, Calendar nor the anonymous C$1";
    std::vector<std::string> members = names(file->singleNameImports);
    std::sort(members.begin(), members.end());
    EXPECT_TRUE(std::binary_search(members.begin(), members.end(), "max"));
    EXPECT_TRUE(std::binary_search(members.begin(), members.end(), "LIMIT"));
    EXPECT_FALSE(std::binary_search(members.begin(), members.end(), "Inner")) << "fields and methods only";
    EXPECT_TRUE(file->unresolvedImports.empty());
}

// What the lists make visible to lookups from inside the file's classes.
TEST_F(JavaImportsTest, ImportedNamesAreFoundFromTheFile) {
    parse("package app;\n"
          "import a.b.C.Inner;\n"
          "import x1.*;\n"
          "import static a.b.C.max;\n"
          "class Main {}\n");
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    expectLookups({
        {"Inner", 4, "C"},     // a single-type import of a member class
        {"Dup", 4, "x1"},      // an on-demand import
        {"max", 2, "C"},       // a static member import
        {"Cache", 4, nullptr}, // a.b is not imported
        {"LIMIT", 1, nullptr}, // only the imported member's name
    });
}

// The classes a file names through its imports; those of its own package are not added, even when
// the file imports that package too.
TEST_F(JavaImportsTest, VisibleClassesAreThoseOfTheImports) {
    parse("package x2;\n"
          "import a.b.*;\n"
          "import x1.Dup;\n"
          "import x2.*;\n"
          "class Main {}\n");
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    SymbolsTable visible;
    file->collectVisibleClasses(visible);
    std::vector<std::string> qualified;
    for (const CodeUnit::SymbolRef& symbol : visible.symbols())
        qualified.push_back(symbol->getPackage()->name.toStdString() + "." + symbol->name.toStdString());
    std::sort(qualified.begin(), qualified.end());
    EXPECT_EQ(qualified,
              (std::vector<std::string>{"a.b.C", "a.b.Cache", "a.b.Calendar", "a.b.Problem", "x1.Dup"}));
}

TEST_F(JavaImportsTest, OrganizeImportsWritesOneLinePerNeededClass) {
    parse("package app;\n"
          "import a.b.*;\n"
          "class Main extends Cache {\n"
          "    Calendar c = new Calendar();\n"
          "    Dup d;\n"
          "    Local l;\n"
          "    a.b.C qualified;\n"
          "    Missing m;\n"
          "    C.Inner i;\n"
          "    void f() throws Problem { this.hashCode(); }\n"
          "}\n"
          "class Local {}\n");
    OrganizeImports organize(*file, *manager);
    std::string text;
    const int result = organize.buildMissingImports(text);
    EXPECT_EQ(text, "import a.b.C;\r\n"
                    "import a.b.Cache;\r\n"
                    "import a.b.Calendar;\r\n"
                    "import a.b.Problem;\r\n"
                    "import x1.Dup;\r\n"
                    "  // import x2.Dup;\r\n");
    EXPECT_EQ(result, OrganizeImports::kNameMissing | OrganizeImports::kNameNotConsidered |
                          OrganizeImports::kNoImportNeeded | OrganizeImports::kCandidatesDuplicated);

    // The file keeps seeing its imports until its next parse.
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    EXPECT_EQ(names(file->onDemandImports), std::vector<std::string>{"a.b"});
}

// A name written with type arguments anywhere in the file is a class with type parameters (java.awt.List
// cannot be the List of List<String>); written raw only, every class of the name stays a candidate.
TEST_F(JavaImportsTest, OrganizeImportsTakesAGenericClassForANameWithTypeArguments) {
    struct Case {
        const char* body;
        const char* imports;
    };
    const Case cases[] = {
        {"Box b;", "import g1.Box;\r\n  // import g2.Box;\r\n"},
        {"Box<String> b;", "import g2.Box;\r\n"},
        {"Object o = new Box<String>();", "import g2.Box;\r\n"},
        {"void f(java.util.List<Box<String>> boxes) {}", "import g2.Box;\r\n"},
        {"Box<String>[] boxes;", "import g2.Box;\r\n"},
        {"Box raw; Box<Integer> typed;", "import g2.Box;\r\n"},
        {"static <T extends Box<T>> void f() {}", "import g2.Box;\r\n"},
        {"class Sub extends Box<String> {}", "import g2.Box;\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(organizeNew(std::string("package app;\nclass Main {\n    ") + c.body + "\n}\n").imports,
                  c.imports)
            << c.body;
}

// Type parameters are declared where they are named: a class's in its header, bounds and body, a
// method's in its signature and body, a member class's in its own; none is a name to import.
TEST_F(JavaImportsTest, TypeParametersAreNoNamesToImport) {
    parse("package app;\n"
          "import a.b.*;\n"
          "class Table<K extends Cache, V> extends Calendar<K> {\n"
          "    Calendar<K, V> rows;\n"
          "    <T extends V> T pick(T... from) { T t = from[0]; return t; }\n"
          "    static <E> E[] all(E[] items) { return items; }\n"
          "    class Cell<C extends K> extends Calendar<Cell<C>> {\n"
          "        C value;\n"
          "        <D extends C> D same(D d) { return d; }\n"
          "    }\n"
          "    interface Visitor<R> { R visit(K key); }\n"
          "}\n");
    OrganizeImports organize(*file, *manager);
    std::string text;
    const int result = organize.buildMissingImports(text);
    EXPECT_EQ(organize.missingNames(), std::vector<std::string>{}) << text;
    EXPECT_EQ(result & OrganizeImports::kNameMissing, 0) << text;
    EXPECT_EQ(text, "import a.b.Cache;\r\nimport a.b.Calendar;\r\n");
}

// The first part of a dotted name is a variable wherever one of that name is in scope (a field of
// the class or of an outer or super class, a static import, a parameter, a local declared before it):
// neither imported nor missing, even where a class bears its name. Elsewhere it is a class.
TEST_F(JavaImportsTest, VariablesBeforeADotAreNoNamesToImport) {
    const struct {
        const char* source;
        const char* imports;
    } cases[] = {
        {"class Main { static final Calendar LONDON = null; int f() { return LONDON.hashCode(); } }",
         "import a.b.Calendar;\r\n"},
        {"class Main { Calendar Cache; int f() { return Cache.hashCode(); } }", "import a.b.Calendar;\r\n"},
        {"class Main { static Calendar PARIS;\n"
         "  static class In { int f() { return PARIS.hashCode(); } } }",
         "import a.b.Calendar;\r\n"},
        {"class Main { int f(Calendar Cache) { return Cache.hashCode(); } }", "import a.b.Calendar;\r\n"},
        {"class Main { int f() { Calendar Cache = null; return Cache.hashCode(); } }",
         "import a.b.Calendar;\r\n"},
        {"import q.Outer;\nclass Main extends Outer { int f() { return LIMIT.length(); } }",
         "import q.Outer;\r\n"},
        {"import static q.Outer.LIMIT;\nclass Main { int f() { return LIMIT.length(); } }", ""},
        // Classes: no variable of the name, or one declared only after the use.
        {"class Main { Calendar other; int f() { return Cache.class.hashCode() + C.max(1, 2); } }",
         "import a.b.C;\r\nimport a.b.Cache;\r\nimport a.b.Calendar;\r\n"},
        {"class Main { int f() { int n = Cache.class.hashCode(); Calendar Cache = null; return n; } }",
         "import a.b.Cache;\r\nimport a.b.Calendar;\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const Organized organized = organizeNew(std::string("package app;\n") + c.source + "\n");
        EXPECT_EQ(organized.imports, c.imports);
        EXPECT_EQ(organized.missing, std::vector<std::string>{});
        EXPECT_EQ(organized.result & OrganizeImports::kNameMissing, 0);
    }
}

// Of several classes of a name, the one its uses allow: an annotation type for a name written as an
// annotation, another type for one never written so nor in a class literal, not the class the file
// writes qualified elsewhere, a deprecated one last; and for the one supertype of a class, the one
// with every method the class overrides (its own package's class only when that has them).
TEST_F(JavaImportsTest, OrganizeImportsTakesTheClassTheNamesUsesAllow) {
    const struct {
        const char* source;
        const char* imports;
    } cases[] = {
        {"class Main { @Mark void f() {} }", "import zan.Mark;\r\n"},
        {"class Main { @Mark void f() {} Mark m; }", "import zan.Mark;\r\n"},
        {"class Main { Mark f(Object o) { return (Mark) o; } }", "import cl.Mark;\r\n"},
        {"class Main { Object o = Mark.class; Mark m; }", "import cl.Mark;\r\n  // import zan.Mark;\r\n"},
        {"class Main { x1.Dup first; Dup second; }", "import x2.Dup;\r\n"},
        {"class Main { Dup d; }", "import x1.Dup;\r\n  // import x2.Dup;\r\n"},
        {"class Main { Old o; }", "import d2.Old;\r\n  // import d1.Old;\r\n"},
        {"class Main extends Matcher { @Override public boolean matches(Object o) { return true; } }", ""},
        {"class Main extends Matcher { @Override public boolean matches(Object o) { return true; }\n"
         "  @Override public void describeMismatch(Object o) {} }",
         "import hm.Matcher;\r\n"},
        {"class Main extends Matcher { public boolean matches(Object o) { return true; }\n"
         "  public void describeMismatch(Object o) {} }",
         ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(organizeNew(std::string("package app;\n") + c.source + "\n").imports, c.imports)
            << c.source;
}

TEST_F(JavaImportsTest, OrganizeImportsOfAFileThatNeedsNone) {
    parse("package a.b;\nclass Main extends Cache { Main other; int n; }\n");
    std::string text = "left over";
    // The lower-case "a" of the package clause is a name not considered.
    EXPECT_EQ(OrganizeImports(*file, *manager).buildMissingImports(text),
              OrganizeImports::kNoImportNeeded | OrganizeImports::kNameNotConsidered);
    EXPECT_EQ(text, "");
}

TEST_F(JavaImportsTest, ImportTextOfNestedClasses) {
    parse("package app;\nimport a.b.C.Inner;\nclass Main {}\n");
    std::string text;
    EXPECT_EQ(OrganizeImports(*file, *manager).buildImportText(file->importCandidates, text), 0);
    EXPECT_EQ(text, "import a.b.C.Inner;\r\n");
}

// The whole command never drops an import the file may still use, and writes for each name the class
// a developer means, accessible from the file.
TEST_F(JavaImportsTest, OrganizeKeepsWhatTheFileMayUseAndPicksAccessibleClasses) {
    const struct {
        const char* name;
        const char* source;
        const char* text;              // the statements written
        std::vector<std::string> kept; // the imports already written that stay
        bool syntaxErrors;
    } cases[] = {
        {"an import used by an annotation only",
         "package app;\nimport t.Test;\nimport a.b.Cache;\n"
         "class Main { @Test void f() {} @t.Test void g() {} }\n",
         "import t.Test;\r\n",
         {},
         false},
        {"names on lines with newer syntax",
         "package app;\nimport a.b.Cache;\nimport a.b.Calendar;\n"
         "import x1.Dup;\nimport a.b.Problem;\nclass Main {\n"
         "  Object m() { return new Cache<>(); }\n  Runnable r = () -> Calendar.class.getName();\n"
         "  void n() { for (var d : new Dup[0]) {} }\n}\n",
         // Dup's line parses: its import is written again; Problem is unused, but kept all the same.
         "import x1.Dup;\r\n",
         {"a.b.Cache", "a.b.Calendar", "a.b.Problem"},
         true},
        {"a file with a syntax error keeps every import",
         "package app;\nimport a.b.Cache;\nimport a.b.*;\n"
         "import x1.Dup;\nclass Main { Cache c; void f() { int x = ; } }\n",
         "import a.b.Cache;\r\n",
         {"a.b.*", "x1.Dup"},
         true},
        {"a documentation reference keeps its import, an unused one goes",
         "package app;\n"
         "import a.b.Cache;\nimport a.b.Calendar;\nimport a.b.C;\nimport x1.Dup;\n"
         "/** Holds a {@link Cache#get(Calendar[], int)} and {@linkplain Dup a dup}.\n * @see a.b.C */\n"
         "class Main { Problem p; }\n",
         "import a.b.Problem;\r\n",
         {"a.b.Cache", "a.b.Calendar", "x1.Dup"},
         false},
        {"an on-demand import gives way to the statements of its names",
         "package app;\nimport a.b.*;\n"
         "class Main { Cache c; Calendar d; }\n",
         "import a.b.Cache;\r\nimport a.b.Calendar;\r\n",
         {},
         false},
        {"private, package-private and nested in package-private never chosen",
         "package app;\n"
         "class Main { Holder h; }\n",
         "import n5.Holder;\r\n",
         {},
         false},
        {"javax first, then by name; internal packages never",
         "package app;\nclass Main { Lst l; }\n",
         "import javax.lists.Lst;\r\n  // import aa.Lst;\r\n  // import zz.Lst;\r\n",
         {},
         false},
        {"an import the index lacks stays, and no other class of its name comes beside it",
         "package app;\nimport x.y.Lst;\nclass Main { Lst l; }\n",
         "",
         {"x.y.Lst"},
         false},
        {"a member class and a type parameter need no import",
         "package app;\n"
         "class Main<Lst> { static class Holder {} Holder h; Lst l; }\n",
         "",
         {},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        parse(c.source);
        OrganizeImports organize(*file, *manager);
        std::string text;
        const int result = organize.organize(c.source, text);
        if (c.text != nullptr) {
            EXPECT_EQ(text, c.text);
        }
        EXPECT_EQ(organize.keptImports(), c.kept);
        EXPECT_EQ((result & OrganizeImports::kSyntaxErrors) != 0, c.syntaxErrors);
    }
}

// Static imports of members of nested classes, at any depth, whether the classes come from class
// files on the class path or from the project's sources: each imported name resolves to the member
// of the nested class, and a missing member gives nothing.
TEST_F(JavaImportsTest, StaticImportsReachMembersOfNestedClasses) {
    testsupport::TemporaryFolder sources;
    sources.write("s/Outer.java", outerClasses("s"));
    SourcePathModel sourcePath(*manager);
    std::string error;
    ASSERT_TRUE(sourcePath.load({sources.path().string()}, 8, error,
                                [](const std::string& path, const std::string& message) {
                                    ADD_FAILURE() << path << ": " << message;
                                }))
        << error;

    for (const char* package : {"q", "s"}) { // class files, sources
        SCOPED_TRACE(package);
        std::string text = "package app;\n";
        for (const char* imported : {"Inner.DEPTH", "Side.LEFT", "Side.*", "LIMIT", "Inner.Deep.deepest",
                                     "Inner.MISSING", "Nowhere.*"})
            text += "import static " + std::string(package) + ".Outer." + imported + ";\n";
        parse(text + "class Main {}\n");
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        expectLookups({
            {"DEPTH", 1, "Inner"},
            {"LEFT", 1, "Side"},
            {"RIGHT", 1, "Side"},
            {"LIMIT", 1, "Outer"},
            {"deepest", 2, "Deep"},
            {"MISSING", 1, nullptr},
            {"DEPTH", 2, nullptr}, // a field is no method
        });
    }
}

} // namespace

} // namespace talvor
