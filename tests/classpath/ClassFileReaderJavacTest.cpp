/*
 * Compiles fixture Java sources with the JDK on this machine at several release levels, reads the
 * classes back and compares their declaration texts with the texts spelled out here. Loose class
 * files go through readAll, which keeps only the text of each class; jar entries go through
 * readArchive, which keeps the class objects, so that declarationText can ask for their local
 * variables later. Both maps are keyed by names such as fix/Shapes.class, so one can be checked
 * against the other. The three helpers take the global write lock themselves.
 */
#include "classpath/ClassFileReader.h"
#include "classpath/JarReader.h"
#include "core/Throwable.h"
#include "platform/Process.h"
#include "platform/SingleLock.h"
#include "symbols/ClassInfo.h"
#include "symbols/MethodInfo.h"
#include "symbols/SymbolsLockState.h"

#include "support/ProgramRun.h"
#include "support/TemporaryFolder.h"
#include "support/TestJdk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace talvor {

namespace {

using ClassRef = antlr_improved::RefCount<ClassInfo>;

const std::filesystem::path kSources = std::filesystem::path(TALVOR_FIXTURES_DIR) / "classfiles";

// Compiles the fixture sources with `javac --release N -g` into `out`; false (with a failure) when javac
// fails.
bool compile(const std::string& release, const std::vector<std::string>& sources,
             const std::filesystem::path& out) {
    platform::Process javac;
    platform::Process::Options options;
    // -g makes javac write the local-variable tables that the expected texts list, and -d lays the
    // classes out by package, so fix.Shapes lands in fix/Shapes.class below the folder.
    options.argv = {testsupport::machineJdk()->home + "/bin/javac",
                    "--release",
                    release,
                    "-g",
                    "-nowarn",
                    "-d",
                    out.string()};
    for (const std::string& source : sources)
        options.argv.push_back((kSources / source).string());
    // ADD_FAILURE records the failure without leaving the function; an ASSERT macro could not be
    // used here because the function returns a value. The false result lets the caller's
    // ASSERT_TRUE end the test.
    if (!javac.start(options)) {
        ADD_FAILURE() << "javac did not start";
        return false;
    }
    std::string output;
    std::string errors;
    javac.readToEnd(output, errors, 300000, 1U << 20);
    javac.wait(10000);
    const bool compiled = javac.exitStatus().succeeded();
    if (!compiled)
        ADD_FAILURE() << "javac --release " << release << ": " << errors;
    return compiled;
}

// Every class file below `folder`, by its path relative to it, read into its declaration text.
std::map<std::string, std::string> readAll(const std::filesystem::path& folder) {
    std::map<std::string, std::string> texts;
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.path().extension() != ".class")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // A new empty reference for each file, because parseClassFile merges into a class it is
        // handed instead of making another.
        ClassRef cls;
        try {
            parseClassFile(in, cls);
        } catch (Throwable* failure) {
            // The exception comes as a pointer that this handler has to delete, so the message is
            // copied out first. The file is then missing from the map.
            ADD_FAILURE() << entry.path() << ": " << stringToStdString(failure->getMessage());
            delete failure;
            continue;
        }
        // EXPECT_TRUE only records the failure, so the guard below is what keeps a null class from
        // being dereferenced.
        EXPECT_TRUE(cls) << entry.path();
        if (cls)
            texts[std::filesystem::relative(entry.path(), folder).string()] =
                cls->getDeclarationText(0).toStdString();
    }
    return texts;
}

// Every class entry of the archive read through the reader as the package index reads it (its
// local-variable records left in the archive), by entry name; the classes stay alive in `classes`.
std::map<std::string, ClassRef> readArchive(const std::filesystem::path& archive) {
    std::map<std::string, ClassRef> classes;
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    // The reader ends with this function while the classes live on, so local variables asked for
    // later cannot come through this object.
    JarReader reader{String(archive.string())};
    EXPECT_TRUE(reader.open()) << archive;
    for (; (reader.getStatus() & JarReader::noCurrentEntry) == 0; reader.goToNextEntry()) {
        const std::string name = reader.getCurrentEntryNameBytes();
        // The length is tested first: for a shorter name such as a.txt, size() - 6 would wrap
        // round and compare would throw std::out_of_range.
        if (name.size() < 6 || name.compare(name.size() - 6, 6, ".class") != 0)
            continue;
        ClassRef cls;
        EXPECT_TRUE(reader.readCurrentClass(cls)) << name;
        EXPECT_TRUE(cls) << name;
        classes[name] = cls;
    }
    return classes;
}

std::string declarationText(const ClassRef& cls) {
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    return cls->getDeclarationText(0).toStdString();
}

// Compared as a prefix: it stops after the last method, before the closing brace. Fields come
// first, then methods, each group in name order with upper case before lower case. Parameters are
// numbered a1, a2, while the block under a method lists local variables by their real names.
// Constants appear as the class file stores them, so the boolean true is 1, the char 'A' is 65,
// and the string is neither quoted nor escaped, its tab being a real one.
const char* const kShapes = "public class Shapes implements java.lang.Comparable\n"
                            "{\n"
                            "    private int $value;\n"
                            "    public static final byte BYTE = 8;\n"
                            "    public static final char CHAR = 65;\n"
                            "    public static final double DOUBLE = 0.125;\n"
                            "    public static final boolean FLAG = 1;\n"
                            "    public static final float FLOAT = 2.5;\n"
                            "    public static final int INT = -7;\n"
                            "    public static final long LONG = 1234567890123;\n"
                            "    public static final short SHORT = 300;\n"
                            "    public static final java.lang.String TEXT = tab\there;\n"
                            "    private final java.util.List items;\n"
                            "    public Shapes(int a1)\n"
                            "    {\n"
                            "        fix.Shapes this;\n"
                            "        int first;\n"
                            "    }\n"
                            "    public int compareTo(fix.Shapes a1)\n"
                            "    {\n"
                            "        fix.Shapes this;\n"
                            "        fix.Shapes other;\n"
                            "    }\n"
                            "    public java.lang.String join(java.lang.String a1, java.lang.Object[] a2)\n"
                            "    {\n"
                            "        java.lang.Object part;\n"
                            "        fix.Shapes this;\n"
                            "        java.lang.String separator;\n"
                            "        java.lang.Object[] parts;\n"
                            "        java.lang.StringBuilder out;\n"
                            "    }\n"
                            "    public static int max(int a1, int a2)\n"
                            "    {\n"
                            "        int a;\n"
                            "        int b;\n"
                            "    }\n"
                            "    public java.lang.Runnable task()\n"
                            "    {\n"
                            "        fix.Shapes this;\n"
                            "        fix.Shapes.1Counter counter;\n"
                            "    }\n";

// Compared whole, unlike kShapes. The constructor's two parameters are the name and ordinal that
// javac adds for an enum. Methods without local-variable records, <clinit> and values(), end in a
// semicolon instead of a block.
const char* const kColor = "public static enum Color extends java.lang.Enum\n"
                           "{\n"
                           "    public static final fix.Shapes.Color GREEN;\n"
                           "    public static final fix.Shapes.Color RED;\n"
                           "    static void <clinit>();\n"
                           "    private Color(java.lang.String a1, int a2)\n"
                           "    {\n"
                           "        fix.Shapes.Color this;\n"
                           "    }\n"
                           "    public fix.Shapes.Color next()\n"
                           "    {\n"
                           "        fix.Shapes.Color this;\n"
                           "    }\n"
                           "    public static fix.Shapes.Color valueOf(java.lang.String a1)\n"
                           "    {\n"
                           "        java.lang.String name;\n"
                           "    }\n"
                           "    public static fix.Shapes.Color[] values();\n"
                           "    public static final class Color { file name: fix/Shapes$Color.class }\n"
                           "}\n";

// Pairs of a class file and the start of its text. Some heads end at a constructor's closing
// parenthesis, so either a semicolon or a block may follow. The parameters show what javac passes
// in: the outer instance for Inner, that and the captured counter for the anonymous class 1,
// nothing for the static Nested.
const char* const kHeads[][2] = {
    {"fix/Shapes$1.class",
     "class 1 implements java.lang.Runnable\n{\n    1(fix.Shapes a1, fix.Shapes.1Counter a2)\n"},
    {"fix/Shapes$1Counter.class", "class 1Counter implements java.lang.Runnable\n{\n    int n;\n"},
    {"fix/Shapes$Area.class", "static interface Area\n{\n    public abstract double area();\n"},
    {"fix/Shapes$Marker.class",
     "public static @interface Marker extends java.lang.annotation.Annotation\n{\n"
     "    public abstract int[] ranks();\n    public abstract java.lang.String value();\n"},
    {"fix/Shapes$Nested.class", "static class Nested implements fix.Shapes.Area\n{\n    Nested()\n"},
    {"fix/Shapes$Inner.class", "class Inner\n{\n    Inner(fix.Shapes a1)\n"},
};

// Compared whole, so a synthetic lambda$ method in the output would break the match. The default
// method isEmpty prints without a default keyword. The Lookup line comes from the inner-class
// entry that javac records for classes using lambdas.
const char* const kLambdas =
    "public interface Lambdas\n"
    "{\n"
    "    public static java.util.function.Supplier greeting(java.lang.String a1)\n"
    "    {\n"
    "        java.lang.String name;\n"
    "    }\n"
    "    public boolean isEmpty()\n"
    "    {\n"
    "        fix.Lambdas this;\n"
    "    }\n"
    "    public abstract int size();\n"
    "    public static final class Lookup { file name: java/lang/invoke/MethodHandles$Lookup.class }\n"
    "}\n";

const char* const kPointHead = "public final class Point extends java.lang.Record\n"
                               "{\n"
                               "    private final int x;\n"
                               "    private final int y;\n"
                               "    public Point(int a1, int a2)\n";

bool startsWith(const std::string& text, const std::string& head) {
    return text.compare(0, head.size(), head) == 0;
}

void expectShapes(const std::map<std::string, std::string>& texts, const std::string& release) {
    // An ASSERT macro leaves only this function, not the calling test. It also guards the at()
    // below, which throws for a missing key.
    ASSERT_EQ(texts.count("fix/Shapes.class"), 1u) << release;
    const std::string& shapes = texts.at("fix/Shapes.class");
    EXPECT_TRUE(startsWith(shapes, kShapes)) << release << "\n" << shapes;
    // Compiler-made members never show: outer references, accessors, bridges, lambda bodies. (A
    // constructor's local-variable records, indented further, may still name this$0.)
    for (const auto& [file, text] : texts) {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            // Keeps only lines indented by exactly four spaces, the members. The header and braces
            // fail the compare, and a local-variable line has a blank at index 4. The length test
            // comes first so that index 4 exists.
            if (line.size() < 5 || line.compare(0, 4, "    ") != 0 || line[4] == ' ')
                continue;
            // The last pattern is the bridge that javac adds beside compareTo(fix.Shapes); the
            // real method has another parameter type and does not match.
            for (const char* made : {"this$0", "access$", "lambda$", "$VALUES", "compareTo(java.lang.Object"})
                EXPECT_EQ(line.find(made), std::string::npos) << release << " " << file << ": " << line;
        }
    }
    ASSERT_EQ(texts.count("fix/Shapes$Color.class"), 1u) << release;
    EXPECT_EQ(texts.at("fix/Shapes$Color.class"), kColor) << release;
    for (const auto& [file, head] : kHeads) {
        ASSERT_EQ(texts.count(file), 1u) << release << " " << file;
        EXPECT_TRUE(startsWith(texts.at(file), head)) << release << "\n" << texts.at(file);
    }
}

class ClassFileReaderJavacTest : public ::testing::Test {
protected:
    // compile() dereferences machineJdk() without a check, so the need for a JDK is settled before
    // a test body runs.
    void SetUp() override { TALVOR_REQUIRE_JDK(); }
    testsupport::TemporaryFolder folder;
};

TEST_F(ClassFileReaderJavacTest, Release7ClassesWithAccessorsAndOuterReferences) {
    // Before Java 11 there are no nest mates, so javac reaches the private members of another
    // nested class through synthetic access$ methods; expectShapes wants the same text with these
    // left out.
    ASSERT_TRUE(compile("7", {"Shapes.java"}, folder.path()));
    expectShapes(readAll(folder.path()), "7");
}

TEST_F(ClassFileReaderJavacTest, Release8LambdasAndDefaultMethods) {
    ASSERT_TRUE(compile("8", {"Shapes.java", "Lambdas.java"}, folder.path()));
    const auto texts = readAll(folder.path());
    expectShapes(texts, "8");
    ASSERT_EQ(texts.count("fix/Lambdas.class"), 1u);
    EXPECT_EQ(texts.at("fix/Lambdas.class"), kLambdas);
}

TEST_F(ClassFileReaderJavacTest, Release17StringConcatenationRecordsAndNestMates) {
    ASSERT_TRUE(compile("17", {"Shapes.java", "Lambdas.java", "Point.java"}, folder.path()));
    const auto texts = readAll(folder.path());
    // The expected text is that of releases 7 and 8, although javac now joins strings through
    // invokedynamic and needs no access$ methods.
    expectShapes(texts, "17");
    EXPECT_EQ(texts.at("fix/Lambdas.class"), kLambdas);
    ASSERT_EQ(texts.count("fix/Point.class"), 1u);
    const std::string& point = texts.at("fix/Point.class");
    EXPECT_TRUE(startsWith(point, kPointHead)) << point;
    for (const char* member :
         {"public java.lang.String describe()", "public final boolean equals(java.lang.Object a1)",
          "public int x()", "public int y()"})
        EXPECT_NE(point.find(member), std::string::npos) << member;
}

// Classes read from an archive leave their local-variable records there until a declaration text
// asks for them: the texts are those of the same classes read whole, while the archive stays.
TEST_F(ClassFileReaderJavacTest, LocalVariablesLeftInTheArchiveReadAsFromTheClassFiles) {
    // The classes get a folder of their own so that the jar, written beside it, is neither packed
    // into itself nor walked by readAll.
    const std::filesystem::path classes = folder.path() / "classes";
    std::filesystem::create_directories(classes);
    ASSERT_TRUE(compile("17", {"Shapes.java", "Lambdas.java", "Point.java"}, classes));
    const std::filesystem::path jar = folder.path() / "fix.jar";
    // -C with a dot stores names relative to the classes folder, equal to the keys of readAll. The
    // manifest that the tool adds is passed over because of its suffix.
    ASSERT_TRUE(testsupport::runProgram({testsupport::machineJdk()->home + "/bin/jar", "cf", jar.string(),
                                         "-C", classes.string(), "."})
                    .succeeded());
    const std::map<std::string, std::string> whole = readAll(classes);
    const std::map<std::string, ClassRef> archived = readArchive(jar);
    ASSERT_EQ(archived.size(), whole.size());
    // Gives the comparison below its worth: with no local variables in the loose classes either,
    // the texts could agree without any record being fetched.
    ASSERT_NE(whole.at("fix/Shapes.class").find("        int first;\n"), std::string::npos);
    for (const auto& [name, cls] : archived) {
        ASSERT_EQ(whole.count(name), 1U) << name;
        EXPECT_EQ(declarationText(cls), whole.at(name)) << name;
    }

    // Threads asking at once share each method's one list, read from the archive once.
    const std::map<std::string, ClassRef> again = readArchive(jar);
    // The second read of the jar gave new class objects, as the texts above have already loaded
    // the lists of the first ones.
    std::vector<const MethodInfo*> methods;
    for (const SymbolsTable::SymbolRef& symbol : again.at("fix/Shapes.class")->methodTable.symbols())
        methods.push_back(dynamic_cast<const MethodInfo*>(symbol.get()));
    std::vector<std::vector<const LocalVariableList*>> seen(4);
    std::vector<std::thread> readers;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // i is captured by value because the loop changes it while threads run. Each thread fills
        // its own vector in seen, which was sized beforehand, so no lock is needed here; the
        // sharing rests on codeLocalVariables itself.
        readers.emplace_back([&, i] {
            for (const MethodInfo* method : methods)
                seen[i].push_back(method->codeLocalVariables());
        });
    }
    for (std::thread& reader : readers)
        reader.join();
    ASSERT_EQ(seen[0].size(), methods.size());
    // Some methods may have no list, but at least one must; otherwise the comparison below would
    // only match null with null.
    EXPECT_NE(std::count(seen[0].begin(), seen[0].end(), nullptr), static_cast<long>(methods.size()));
    // Compares pointers, so equal lists at different addresses would fail: the threads must have
    // got the very same objects.
    for (const std::vector<const LocalVariableList*>& lists : seen)
        EXPECT_EQ(lists, seen[0]);
    EXPECT_EQ(declarationText(again.at("fix/Shapes.class")), whole.at("fix/Shapes.class"));
}

// An archive rebuilt after its classes were read no longer holds their records: the declaration
// texts show the methods without them rather than another version's variables.
TEST_F(ClassFileReaderJavacTest, LocalVariablesOfARebuiltArchiveAreNotShown) {
    const std::filesystem::path classes = folder.path() / "classes";
    std::filesystem::create_directories(classes);
    ASSERT_TRUE(compile("17", {"Shapes.java"}, classes));
    const std::filesystem::path jar = folder.path() / "fix.jar";
    const auto makeJar = [&] {
        return testsupport::runProgram({testsupport::machineJdk()->home + "/bin/jar", "cf", jar.string(),
                                        "-C", classes.string(), "."})
            .succeeded();
    };
    ASSERT_TRUE(makeJar());
    // Only reads the classes. No text is asked for yet, so the local-variable records are still in
    // the jar when it is removed.
    const std::map<std::string, ClassRef> archived = readArchive(jar);
    ASSERT_EQ(archived.count("fix/Shapes.class"), 1U);
    std::filesystem::remove(jar);
    ASSERT_TRUE(makeJar()); // the same classes in a new file

    const std::string text = declarationText(archived.at("fix/Shapes.class"));
    // Without records the method ends in a semicolon where kShapes has a block; a1 and a2 remain,
    // as they do not depend on the records.
    EXPECT_NE(text.find("    public static int max(int a1, int a2);\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("        int first;"), std::string::npos) << text;
    // The class's own brace stands at the start of its line, so only a method's block could match.
    EXPECT_EQ(text.find("    {\n"), std::string::npos) << text;
}

} // namespace

} // namespace talvor
