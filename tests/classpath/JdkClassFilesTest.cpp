/*
 * Runs the class-file and archive readers over what a real JDK makes and compares the results with
 * the JDK's own tools or with a second, plain decoding of the same bytes. Small Java sources are
 * compiled into a temporary folder, or an existing module archive is opened, and the bytes of a
 * class go through one BytesReader. readClass must come first: it takes the header, the pool and
 * the class's own index, and leaves the reader where readMembersAndAttributes begins. The
 * truncation test reuses the pool's end offset from that first step. The archive tests walk a
 * JarReader entry by entry until its status says there is no current one.
 */
#include "classpath/AttributeReaders.h"
#include "classpath/BytesReader.h"
#include "classpath/ClassFileHeader.h"
#include "classpath/ClassFileReader.h"
#include "classpath/ConstPool.h"
#include "classpath/ConstPoolEntry.h"
#include "classpath/InnerClassInfo.h"
#include "classpath/JarReader.h"
#include "platform/Process.h"
#include "platform/SingleLock.h"
#include "symbols/ClassInfo.h"
#include "symbols/SymbolsLockState.h"

#include "ThrownMessage.h"
#include "support/TemporaryFolder.h"
#include "support/TestJdk.h"
#include "support/TextLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace talvor {

namespace {

using antlr_improved::RefCount;

// The default is failure, so a process that never started and one that ended badly look the same
// to a caller that checks only `succeeded`.
struct RunResult {
    bool succeeded = false;
    std::string output;
};

// Runs a tool to its end and collects what it prints. A start that fails returns at once and
// records no test failure, so callers have to check `succeeded` or the output they got; a tool
// that started and then failed is also reported here with its error text.
RunResult run(const std::vector<std::string>& argv, const std::string& workingFolder = {}) {
    platform::Process process;
    platform::Process::Options options;
    options.argv = argv;
    options.workingFolder = workingFolder;
    RunResult result;
    if (!process.start(options))
        return result;
    std::string errors;
    const auto read = process.readToEnd(result.output, errors, 120000, 64U * 1024U * 1024U);
    process.wait(10000);
    // Both parts are needed: output that was not read to its end makes the run a failure even if
    // the exit status is good.
    result.succeeded = read == platform::Process::ReadResult::Finished && process.exitStatus().succeeded();
    if (!result.succeeded)
        ADD_FAILURE() << argv[0] << " failed: " << errors;
    return result;
}

std::string tool(const char* name) {
    // Dereferences machineJdk(), so a JDK has to be present; the fixture's SetUp asks for one
    // before a test body gets here.
    return (std::filesystem::path(testsupport::machineJdk()->home) / "bin" / name).string();
}

using testsupport::linesOf;

// The entry is dereferenced unchecked, so the pool has to answer an object for whatever index an
// entry holds.
std::uint8_t typeAt(const ConstPool& pool, std::uint16_t index) {
    return pool.getEntry(index)->getTypecode();
}

// Every index an entry holds names an entry of the kind the format requires.
void expectReferencesResolve(const ConstPool& pool, const std::string& where) {
    using E = ConstPoolEntry;
    // Index 0 names no constant in the class-file format, so the check begins at 1. A long or
    // double takes two indexes; the second one must still have an entry object here, and its type
    // falls through to the default case.
    for (std::int32_t i = 1; i < pool.size(); ++i) {
        RefCount<ConstPoolEntry> entry = pool.getEntry(static_cast<std::uint16_t>(i));
        const std::uint16_t first = entry->firstIndex();
        const std::uint16_t second = entry->secondIndex();
        switch (entry->getTypecode()) {
        case E::kClass:
        case E::kString:
        case E::kMethodType:
        case E::kModule:
        case E::kPackage:
            EXPECT_EQ(typeAt(pool, first), E::kUtf8) << where << " #" << i;
            break;
        case E::kFieldref:
        case E::kMethodref:
        case E::kInterfaceMethodref:
            EXPECT_EQ(typeAt(pool, first), E::kClass) << where << " #" << i;
            EXPECT_EQ(typeAt(pool, second), E::kNameAndType) << where << " #" << i;
            break;
        case E::kNameAndType:
            EXPECT_EQ(typeAt(pool, first), E::kUtf8) << where << " #" << i;
            EXPECT_EQ(typeAt(pool, second), E::kUtf8) << where << " #" << i;
            break;
        case E::kMethodHandle:
            // The first value of a method handle is its reference kind, 1 to 9, and not a pool
            // index. The second must name a field, method or interface method, which the range
            // test can express because those three tags are consecutive: 9, 10 and 11.
            EXPECT_TRUE(first >= 1 && first <= 9) << where << " #" << i;
            EXPECT_TRUE(typeAt(pool, second) >= E::kFieldref &&
                        typeAt(pool, second) <= E::kInterfaceMethodref)
                << where << " #" << i;
            break;
        case E::kDynamic:
        case E::kInvokeDynamic:
            // The first value counts into the BootstrapMethods attribute, which comes much later
            // in the file, so only the second is a pool index that can be checked here.
            EXPECT_EQ(typeAt(pool, second), E::kNameAndType) << where << " #" << i;
            break;
        default:
            break;
        }
    }
}

struct ClassSummary {
    std::uint16_t major = 0;
    std::string thisClass;
    std::set<std::uint8_t> tags;
    RefCount<ConstPool> pool;
    // Offset of the first byte after the constant pool, counted from the start of the class file.
    std::size_t poolEnd = 0;
};

// Reads a class file's header and whole pool, checks the pool's references, and names the class.
ClassSummary readClass(BytesReader& in, std::size_t size, const std::string& where) {
    ClassSummary summary;
    ClassFileHeader header;
    EXPECT_TRUE(header.read(in)) << where;
    summary.major = header.majorVersion;
    summary.pool = header.pool;
    // `size` has to be the full length the reader was made with, because the offset is what has
    // been consumed: with 1000 bytes in all and 400 remaining, the pool ends at 600.
    summary.poolEnd = size - in.remaining();
    expectReferencesResolve(*summary.pool, where);
    // Unlike the reference check this starts at 0, so the type code of the unused first slot lands
    // in the set too. That does no harm, since the callers test only that expected tags are
    // present.
    for (std::int32_t i = 0; i < summary.pool->size(); ++i)
        summary.tags.insert(summary.pool->getEntry(static_cast<std::uint16_t>(i))->getTypecode());
    // The flags stand between the pool and this_class and must be consumed to reach it. After the
    // next read the reader stands at super_class.
    in.readU2(); // access flags
    const std::uint16_t thisClass = in.readU2();
    summary.thisClass = stringToStdString(summary.pool->getClassName(thisClass));
    return summary;
}

// The (name, descriptor) of each record of the last LocalVariableTable of a Code attribute's body,
// read here from the bytes themselves; empty without one.
std::vector<std::pair<std::string, std::string>> rawLocalVariables(BytesReader body, const ConstPool& pool) {
    // `body` is a copy of the caller's reader, so nothing read here moves the caller's position.
    // One four-byte read passes over two two-byte fields.
    body.readU4(); // max_stack, max_locals
    body.readBytes(body.readU4());
    // Each exception table record is four two-byte values, so a table of 3 records takes 24 bytes.
    body.readBytes(8U * body.readU2());
    std::vector<std::pair<std::string, std::string>> locals;
    for (std::uint16_t count = body.readU2(); count > 0; --count) {
        const String name = pool.getString(body.readU2());
        // Cutting the attribute out by its declared length moves `body` to the next one, so the
        // attributes passed over below need no reading of their own.
        BytesReader attribute = body.part(body.readU4());
        if (name.value() != u"LocalVariableTable")
            continue;
        // The format allows several of these tables in one Code attribute. Clearing first makes
        // the last one win, and the reader under test is held to the same rule.
        locals.clear();
        for (std::uint16_t entries = attribute.readU2(); entries > 0; --entries) {
            attribute.readU4(); // start_pc, length
            const String variable = pool.getString(attribute.readU2());
            locals.emplace_back(stringToStdString(variable),
                                stringToStdString(pool.getString(attribute.readU2())));
            attribute.readU2(); // index
        }
    }
    return locals;
}

// Reads the rest of a class file after this_class: every member and attribute, the Code and
// InnerClasses attributes through their readers. Fails the test for an attribute that was skipped or
// for bytes left over.
void readMembersAndAttributes(BytesReader& in, const ConstPool& pool, const std::string& where) {
    // `seen` counts the attributes the file announces and `interpreted` those whose callback ran
    // to its end. A difference between them at the end reveals an attribute that readAttribute
    // passed over. Attributes nested inside Code are in neither count.
    std::size_t interpreted = 0;
    std::size_t seen = 0;
    // Fields, methods and the class itself end in the same attribute list, so this one step serves
    // all three. It continues from wherever `in` stands.
    const auto readAttributes = [&] {
        const std::uint16_t count = in.readU2();
        for (std::uint16_t i = 0; i < count; ++i) {
            ++seen;
            readAttribute(pool, in, [&](const String& name, std::uint32_t length, BytesReader& body) {
                if (name.value() == u"Code") {
                    // Copied before readCodeLocals consumes `body`, so the second decoding starts
                    // at the same byte as the first.
                    BytesReader raw = body;
                    const RefCount<CodeInfo> code = readCodeLocals(body, pool);
                    std::vector<std::pair<std::string, std::string>> locals;
                    // No code object and no list both count as no locals, which must then agree
                    // with an empty result from the raw bytes.
                    if (const LocalVariableList* list = code ? code->localVariableList() : nullptr) {
                        for (std::int32_t v = 0; v < list->size(); ++v)
                            locals.emplace_back(stringToStdString(list->at(v).name),
                                                stringToStdString(list->at(v).descriptor));
                    }
                    // The lists are compared as vectors, so a changed order or a repeated record
                    // fails as well as a missing one.
                    EXPECT_EQ(locals, rawLocalVariables(raw, pool)) << where;
                } else if (name.value() == u"InnerClasses") {
                    const ArrayBase records = readInnerClasses(pool, body);
                    for (std::int32_t r = 0; r < records.size(); ++r)
                        EXPECT_FALSE(records.at(r)->toString().isNull()) << where;
                } else {
                    // An attribute without a reader of its own must keep its bytes in full, as
                    // many as its declared length.
                    EXPECT_EQ(readOtherAttribute(name, length, body)->bytes().size(), length) << where;
                }
                // Holds for all three branches: a reader that stops early would leave bytes behind
                // and show up here by attribute name.
                EXPECT_TRUE(body.atEnd()) << where << " " << stringToStdString(name);
                ++interpreted;
            });
        }
    };
    in.readU2(); // super_class
    const std::uint16_t interfaces = in.readU2();
    // The names are not used; the calls make the pool resolve each interface index.
    for (std::uint16_t i = 0; i < interfaces; ++i)
        pool.getClassName(in.readU2());
    // Fields come first and methods second, both with the same layout: flags, name, descriptor,
    // attributes. Two passes of one loop therefore read both tables.
    for (int memberKind = 0; memberKind < 2; ++memberKind) {
        const std::uint16_t members = in.readU2();
        for (std::uint16_t i = 0; i < members; ++i) {
            in.readU2();
            pool.getEntry(in.readU2())->getString();
            pool.getEntry(in.readU2())->getString();
            readAttributes();
        }
    }
    readAttributes();
    EXPECT_EQ(interpreted, seen) << where << ": no attribute may be skipped";
    EXPECT_TRUE(in.atEnd()) << where;
}

// Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty string and no
// error.
std::string fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Chosen for the constants it produces: a long, a double, and lambdas with a method reference that
// need method handles, method types and invokedynamic even at release 8. In this raw string the
// escapes in TEXT reach javac untouched. It compiles to five class files, a number the first test
// relies on.
const char* const kSample = R"java(package demo;
import java.util.*;
import java.util.function.*;
public class Sample {
    public static final String TEXT = "nul\0emoji\uD83D\uDE00";
    public static final long BIG = 1234567890123L;
    public static final double HALF = 0.5;
    enum Color { RED, GREEN }
    interface Shape { default double area() { return 0; } }
    public List<String> names(List<String> in) {
        Function<String, String> upper = s -> s.toUpperCase() + "!" + in.size();
        Runnable r = () -> System.out.println(TEXT);
        r.run();
        List<String> out = new ArrayList<>();
        for (String s : in) out.add(upper.apply(s));
        out.sort(Comparator.comparing(String::length));
        return out;
    }
    public String concat(int a, Object b) { return "a=" + a + ", b=" + b; }
    class Inner { int x = names(null).size(); }
    Object anon() { return new Object() { public String toString() { return "anon"; } }; }
}
)java";

// Uses records and sealed types, so it goes only into the release 17 compilation.
const char* const kModern = R"java(package demo;
public sealed interface Modern permits Modern.Point, Modern.Named {
    record Point(int x, int y) implements Modern {}
    record Named(String name) implements Modern {}
    static String describe(Object o) {
        if (o instanceof Point p) return "point " + p.x() + "," + p.y();
        return "other " + o;
    }
}
)java";

class JdkClassFilesTest : public ::testing::Test {
protected:
    void SetUp() override { TALVOR_REQUIRE_JDK(); }

    // Compiles the sources for a release; answers every class file made, by its path below `out`.
    std::vector<std::filesystem::path> compile(const std::string& release, bool modern) {
        const std::string source = folder / ("src" + release);
        // Sources and output go into folders named after the release, so compiling for 8 and then
        // for 17 in one test does not mix their classes. No -g is passed, and javac then writes no
        // local-variable tables, so for these classes the comparison of locals is between two
        // empty lists. The module archive supplies the classes that have some.
        std::vector<std::string> argv{tool("javac"),
                                      "--release",
                                      release,
                                      "-d",
                                      folder / ("out" + release),
                                      folder.write("src" + release + "/demo/Sample.java", kSample)};
        if (modern) {
            argv.push_back(folder.write("src" + release + "/demo/Modern.java", kModern));
            argv.push_back(
                folder.write("src" + release + "/module-info.java", "module demo.mod { exports demo; }\n"));
        }
        // An empty list is how a failed compilation reaches the test, so callers assert on the
        // size before they open a class file.
        if (!run(argv).succeeded)
            return {};
        std::vector<std::filesystem::path> classes;
        for (const auto& file : std::filesystem::recursive_directory_iterator(folder / ("out" + release)))
            if (file.path().extension() == ".class")
                classes.push_back(std::filesystem::relative(file.path(), folder / ("out" + release)));
        // The directory iterator promises no order; sorting makes the sequence of checks and
        // messages the same from run to run.
        std::sort(classes.begin(), classes.end());
        return classes;
    }

    // gtest makes a new fixture object for each test, so each test compiles into its own folder.
    testsupport::TemporaryFolder folder;
};

TEST_F(JdkClassFilesTest, PoolsOfCompiledClassesReadWhole) {
    struct Case {
        const char* release;
        bool modern;
        std::uint16_t major;
        std::set<std::uint8_t> tagsExpected;
    };
    // The major version is the release plus 44: 8 gives 52 and 17 gives 61. The tags are a
    // minimum, and extra ones pass. Tags 19 and 20, module and package, come from module-info, so
    // only the modern case expects them.
    const std::vector<Case> cases{
        {"8", false, 52, {1, 7, 8, 9, 10, 11, 12, 15, 16, 18}},
        {"17", true, 61, {1, 7, 8, 9, 10, 11, 12, 15, 16, 18, 19, 20}},
    };
    for (const Case& c : cases) {
        const std::vector<std::filesystem::path> classes = compile(c.release, c.modern);
        // Sample, its enum, interface, inner and anonymous classes; Modern, its two records, module-info.
        ASSERT_EQ(classes.size(), c.modern ? 9U : 5U) << "release " << c.release;
        // Collected over all classes of the release, since no single class has to hold every kind
        // of constant.
        std::set<std::uint8_t> tagsSeen;
        bool textFound = false;
        for (const std::filesystem::path& relative : classes) {
            const std::string where = "release " + std::string(c.release) + " " + relative.string();
            const std::string bytes = fileBytes(folder.path() / ("out" + std::string(c.release)) / relative);
            // The same reader goes through both calls below, and the second continues exactly
            // where the first stopped.
            BytesReader in(bytes);
            ClassSummary summary = readClass(in, bytes.size(), where);
            readMembersAndAttributes(in, *summary.pool, where);
            EXPECT_EQ(summary.major, c.major) << where;
            // The internal name already uses slashes and dollar signs as the path does, as in
            // demo/Sample$Inner, so adding the extension must give the file's relative path.
            EXPECT_EQ(summary.thisClass + ".class", relative.string()) << where;
            tagsSeen.insert(summary.tags.begin(), summary.tags.end());
            for (std::int32_t i = 1; i < summary.pool->size(); ++i) {
                RefCount<ConstPoolEntry> entry = summary.pool->getEntry(static_cast<std::uint16_t>(i));
                // The length is given because the text holds a zero character, where a plain
                // literal would end after "nul". It counts UTF-16 units: 3 + 1 + 5 + 2 = 11, the
                // last two being the surrogate pair.
                if (entry->getTypecode() == ConstPoolEntry::kUtf8 &&
                    entry->getString().value() == std::u16string(u"nul\0emoji\U0001F600", 11))
                    textFound = true;
            }
        }
        for (std::uint8_t tag : c.tagsExpected)
            EXPECT_TRUE(tagsSeen.count(tag) == 1)
                << "release " << c.release << " has no entry of tag " << int(tag);
        EXPECT_TRUE(textFound) << "the constant with U+0000 and U+1F600 decodes exactly, release "
                               << c.release;
    }
}

TEST_F(JdkClassFilesTest, EveryTruncationOfARealClassFailsCleanly) {
    ASSERT_FALSE(compile("17", false).empty());
    const std::string bytes = fileBytes(folder.path() / "out17" / "demo" / "Sample.class");
    BytesReader whole(bytes);
    const std::size_t poolEnd = readClass(whole, bytes.size(), "Sample.class").poolEnd;
    // Keeps the loop below from passing without having tested a real range of lengths.
    ASSERT_GT(poolEnd, 100U);
    // Stops before poolEnd because a prefix of exactly that length holds the whole header and pool
    // and would read without error.
    for (std::size_t length = 0; length < poolEnd; ++length) {
        BytesReader in(std::string_view(bytes).substr(0, length));
        // Two outcomes are told apart: with 0 to 3 bytes read() answers false, and from 4 bytes
        // on, where the magic number is complete, running out of data must throw the truncation
        // message.
        if (length < 4) {
            EXPECT_FALSE(ClassFileHeader().read(in)) << "too short for the magic number";
            continue;
        }
        EXPECT_EQ(messageThrownBy<ClassFileParseException>([&] { ClassFileHeader().read(in); }),
                  BytesReader::kTruncated)
            << "cut after " << length << " bytes";
    }
}

TEST_F(JdkClassFilesTest, JarsMadeByTheJarToolListAndReadWhole) {
    ASSERT_FALSE(compile("17", true).empty());
    const std::string jar = folder / "demo.jar";
    ASSERT_TRUE(run({tool("jar"), "cf", jar, "-C", folder / "out17", "."}).succeeded);
    const std::vector<std::string> expected = linesOf(run({tool("jar"), "tf", jar}).output);
    // Nine entries are the compiled classes, so at least one more, such as the manifest, has to be
    // there.
    ASSERT_GE(expected.size(), 10U);

    JarReader reader{String(jar)};
    ASSERT_TRUE(reader.open());
    std::vector<std::string> listed;
    // open() leaves the reader on the first entry, so the status is tested before each pass and
    // the reader moves only after the entry has been handled.
    for (; (reader.getStatus() & JarReader::noCurrentEntry) == 0; reader.goToNextEntry()) {
        const std::string name = stringToStdString(reader.getCurrentEntryName());
        listed.push_back(name);
        std::string data;
        EXPECT_TRUE(reader.readCurrentEntry(data)) << name;
        if (name.ends_with(".class") && name != "module-info.class") { // the tool rewrites that one
            EXPECT_EQ(data, fileBytes(folder.path() / "out17" / name)) << name;
        }
    }
    // Compared as sequences: the reader must give the tool's names in the tool's order, including
    // entries that are not classes.
    EXPECT_EQ(listed, expected);
}

TEST_F(JdkClassFilesTest, EveryEntryOfTheBaseModuleListsAndReads) {
    const std::string jmod = testsupport::machineJdk()->home + "/jmods/java.base.jmod";
    TALVOR_REQUIRE(std::filesystem::exists(jmod), "no " << jmod);
    std::vector<std::string> expected;
    // The tool prints paths with their section in front. Only the classes section is kept, and its
    // 8-character prefix is cut off, so classes/java/lang/Object.class becomes
    // java/lang/Object.class, the form the reader is expected to answer.
    for (const std::string& line : linesOf(run({tool("jmod"), "list", jmod}).output))
        if (line.starts_with("classes/"))
            expected.push_back(line.substr(8));
    // A tool run that failed would leave this list nearly empty; the bound stops the test here
    // instead of in a long comparison.
    ASSERT_GT(expected.size(), 5000U);

    JarReader reader{String(jmod)};
    // Switched on before open(), so that the walk below can fill the index with the entries it
    // passes.
    ASSERT_TRUE(reader.setIndexEnabled(true));
    ASSERT_TRUE(reader.open());
    ASSERT_TRUE(reader.isJmod());
    std::vector<std::string> listed;
    std::size_t classesRead = 0;
    for (; (reader.getStatus() & JarReader::noCurrentEntry) == 0; reader.goToNextEntry()) {
        const std::string name = stringToStdString(reader.getCurrentEntryName());
        listed.push_back(name);
        const bool read = reader.readCurrentEntryStream([&](std::istream& in) {
            // Leaving the stream unread for other files is allowed: the call must still report
            // success for them.
            if (!name.ends_with(".class"))
                return;
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            BytesReader file(bytes);
            ClassSummary summary = readClass(file, bytes.size(), name);
            readMembersAndAttributes(file, *summary.pool, name);
            EXPECT_EQ(summary.thisClass + ".class", name);
            ++classesRead;
        });
        EXPECT_TRUE(read) << name;
    }
    EXPECT_EQ(listed, expected);
    EXPECT_GT(classesRead, 5000U);
    // Must follow the full walk, since only then has the reader passed every entry.
    EXPECT_TRUE(reader.isIndexComplete());

    // The complete index finds a class by its exact name only.
    reader.setIndexRecording(false);
    EXPECT_TRUE(reader.seekEntry(String("java/lang/String.class")));
    // Differs from the entry found above only in the case of one letter, and the miss leaves -1 as
    // the last result.
    EXPECT_FALSE(reader.seekEntry(String("java/lang/string.class")));
    EXPECT_EQ(reader.getLastResult(), -1);
}

// Classes the package index reads from a module leave their local-variable records there; the
// declaration text reads them from the module and shows what the whole class file gives.
TEST_F(JdkClassFilesTest, ModuleClassesShowTheLocalVariablesOfTheirClassFiles) {
    const std::string jmod = testsupport::machineJdk()->home + "/jmods/java.base.jmod";
    TALVOR_REQUIRE(std::filesystem::exists(jmod), "no " << jmod);
    // Held to the end of the test, so the class objects of both routes are made and compared under
    // the write lock.
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    JarReader reader{String(jmod)};
    ASSERT_TRUE(reader.open());
    for (const char* entry :
         {"java/lang/String.class", "java/util/HashMap.class",
          "java/util/concurrent/ConcurrentHashMap$Node.class", "java/lang/Object.class"}) {
        ASSERT_TRUE(reader.seekEntry(String(entry))) << entry;
        antlr_improved::RefCount<ClassInfo> archived;
        ASSERT_TRUE(reader.readCurrentClass(archived)) << entry;
        // Reads the entry a second time: readCurrentClass must leave the reader on the same entry,
        // or the two objects would describe different classes.
        std::string bytes;
        ASSERT_TRUE(reader.readCurrentEntry(bytes)) << entry;
        std::istringstream in(bytes);
        antlr_improved::RefCount<ClassInfo> whole;
        parseClassFile(in, whole);
        ASSERT_TRUE(archived && whole) << entry;
        const std::string text = whole->getDeclarationText(0).toStdString();
        EXPECT_EQ(archived->getDeclarationText(0).toStdString(), text) << entry;
        // Without this the comparison could pass with both texts lacking locals. A run of eight
        // spaces, the deeper indentation, is taken as the sign that they are shown.
        EXPECT_NE(text.find("        "), std::string::npos) << entry << " shows local variables\n" << text;
    }
}

} // namespace

} // namespace talvor
