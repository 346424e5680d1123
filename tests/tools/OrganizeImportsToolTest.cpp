// talvor-jsym --organize-imports against the machine's JDK: the classes a Java developer means, and
// JUnit 4's main sources (with Debian's hamcrest jar) still compiling as before after the command ran
// over every file, with their imports and with their imports deleted first.

#include "support/JavaCorpus.h"
#include "support/ProgramRun.h"
#include "support/TemporaryFolder.h"
#include "support/TestJdk.h"
#include "support/TextLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace talvor {

namespace {

namespace fs = std::filesystem;
using testsupport::javaFilesBelow;
using testsupport::linesOf;
using testsupport::ProgramRun;
using testsupport::readFileBytes;
using testsupport::runJdkTool;
using testsupport::runProgram;
using testsupport::writeFileBytes;

constexpr int kToolTimeoutMs = 900000;
const char* const kHamcrest = testsupport::kHamcrestJar;

// Runs the tool over every file of the tree in place, the project's sources being those below
// `sourcePath` (the tree itself when empty; folders joined by ':'); answers its report lines per file.
std::map<std::string, std::vector<std::string>> organizeTree(const fs::path& root,
                                                             const std::string& sourcePath = {},
                                                             const std::string& classPath = kHamcrest) {
    std::vector<std::string> argv{TALVOR_JSYM,
                                  "--jdk",
                                  testsupport::machineJdk()->home,
                                  "--classpath",
                                  classPath,
                                  "--sourcepath",
                                  sourcePath.empty() ? root.string() : sourcePath,
                                  "--organize-imports",
                                  "--in-place"};
    for (const std::string& file : javaFilesBelow(root))
        argv.push_back(file);
    const ProgramRun run = runProgram(argv, kToolTimeoutMs);
    EXPECT_EQ(run.status.exitCode, 0) << run.errors;
    std::map<std::string, std::vector<std::string>> reports;
    for (const std::string& line : linesOf(run.errors)) {
        const std::size_t mark = line.find(": >");
        if (mark != std::string::npos)
            reports[line.substr(0, mark)].push_back(line.substr(mark + 3));
    }
    return reports;
}

bool isPlainImport(const std::string& line) {
    return line.rfind("import ", 0) == 0 && line.rfind("import static ", 0) != 0;
}

// The text without its plain import lines.
std::string withoutPlainImports(const std::string& text) {
    std::string kept;
    for (const std::string& line : linesOf(text)) {
        if (!isPlainImport(line))
            kept += line + "\n";
    }
    return kept;
}

// The names the file's plain import lines import.
std::set<std::string> importsOf(const std::string& text) {
    std::set<std::string> names;
    for (const std::string& line : linesOf(text)) {
        if (!isPlainImport(line))
            continue;
        const std::size_t semicolon = line.find(';');
        names.insert(line.substr(7, semicolon == std::string::npos ? std::string::npos : semicolon - 7));
    }
    return names;
}

class OrganizeImportsToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        TALVOR_REQUIRE_JDK();
        TALVOR_REQUIRE(fs::exists(kHamcrest), "no " << kHamcrest << " (libhamcrest-java)");
    }
};

// The classes meant for the names of a test class: java.util's (its Map.Entry, not KeyStore's), not the JDK
// compiler's own List nor the private ArrayList nested in Arrays; the annotation's import and those of a
// diamond line stay.
TEST_F(OrganizeImportsToolTest, TheClassesADeveloperMeans) {
    testsupport::TemporaryFolder folder;
    const std::string source = "package lab;\n\n"
                               "import java.util.HashMap;\n"
                               "import java.util.Map;\n"
                               "import org.hamcrest.Factory;\n\n"
                               "public class NamesTest {\n"
                               "    List<String> names = new ArrayList<String>();\n"
                               "    Map<String, Integer> counts = new HashMap<>();\n"
                               "    Entry<String, Integer> first;\n"
                               "    @Factory\n"
                               "    public void names() {}\n"
                               "}\n";
    const std::string file = folder.write("src/lab/NamesTest.java", source);
    const ProgramRun run = runProgram({TALVOR_JSYM, "--jdk", testsupport::machineJdk()->home, "--classpath",
                                       kHamcrest, "--organize-imports", file},
                                      kToolTimeoutMs);
    ASSERT_EQ(run.status.exitCode, 0) << run.errors;
    const std::set<std::string> imports = importsOf(run.output);
    for (const char* wanted : {"java.util.List", "java.util.ArrayList", "java.util.HashMap", "java.util.Map",
                               "java.util.Map.Entry", "org.hamcrest.Factory"})
        EXPECT_EQ(imports.count(wanted), 1u) << wanted << " in:\n" << run.output;
    EXPECT_EQ(run.output.find("com.sun"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Arrays.ArrayList"), std::string::npos) << run.output;
    EXPECT_NE(run.errors.find(">Organize Imports done."), std::string::npos) << run.errors;

    // javac agrees.
    const fs::path written = folder.path() / "out" / "NamesTest.java";
    fs::create_directories(written.parent_path());
    writeFileBytes(written, run.output);
    const ProgramRun javac =
        runJdkTool("javac", {"-d", (folder.path() / "classes").string(), "-cp", kHamcrest, written.string()});
    EXPECT_TRUE(javac.succeeded()) << javac.errors << run.output;
}

// Two public classes named Test: the one the file's other names come from, else the one the project's
// files already import, not the first by name; the other stays a comment. Member classes of the
// project's sources are found by their outer class. javac agrees.
TEST_F(OrganizeImportsToolTest, OfTwoClassesOfOneNameTheProjectsChoiceComesFirst) {
    testsupport::TemporaryFolder folder;
    folder.write("src/lab/one/Test.java", "package lab.one;\npublic class Test {}\n");
    folder.write("src/lab/one/Widget.java", "package lab.one;\npublic class Widget {}\n");
    folder.write("src/lab/two/Test.java", "package lab.two;\npublic class Test {}\n");
    folder.write("src/lab/two/Outer.java", "package lab.two;\npublic class Outer {\n"
                                           "    public static class Inner {}\n"
                                           "}\n");
    folder.write("src/lab/two/Shape.java", "package lab.two;\npublic interface Shape {\n"
                                           "    class Corner {}\n"
                                           "}\n");
    folder.write("src/lab/tz/Provider.java", "package lab.tz;\npublic interface Provider {}\n");
    folder.write("src/lab/tz/UTCProvider.java",
                 "package lab.tz;\npublic class UTCProvider implements Provider {}\n");
    folder.write("src/lab/Uses.java",
                 "package lab;\nimport lab.two.Test;\npublic class Uses { Test test; }\n");
    folder.write("src/lab/OtherUses.java",
                 "package lab;\nimport lab.two.Test;\npublic class OtherUses { Test test; }\n");
    const struct {
        const char* file;
        const char* source;
        const char* line; // lines the organized text must hold
        const char* otherLine;
    } cases[] = {
        {"Fresh.java", "package lab;\n\npublic class Fresh { Test test; }\n", "import lab.two.Test;",
         "  // import lab.one.Test;"},
        {"Paired.java", "package lab;\n\npublic class Paired { Test test; Widget widget; }\n",
         "import lab.one.Test;", "  // import lab.two.Test;"},
        // The project's Provider beside its UTCProvider, although java.security supplies the file's other
        // names: the JDK's (java.security's, ServiceLoader's member interface) are no more than alternatives.
        {"Zones.java",
         "package lab;\n\npublic class Zones { Provider provider; Policy policy; Permission permission; "
         "CodeSource source; UTCProvider utc; }\n",
         "import lab.tz.Provider;", "  // import java.security.Provider;"},
        // A public member class of the project's sources, and one of an interface, public without saying.
        {"Nested.java", "package lab;\n\npublic class Nested { Inner inner; Corner corner; }\n",
         "import lab.two.Outer.Inner;", "import lab.two.Shape.Corner;"},
    };
    for (const auto& c : cases) {
        const std::string file = folder.write(std::string("src/lab/") + c.file, c.source);
        const ProgramRun run =
            runProgram({TALVOR_JSYM, "--jdk", testsupport::machineJdk()->home, "--sourcepath",
                        (folder.path() / "src").string(), "--organize-imports", file},
                       kToolTimeoutMs);
        ASSERT_EQ(run.status.exitCode, 0) << run.errors;
        const std::vector<std::string> lines = linesOf(run.output);
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end()) << c.file << ":\n"
                                                                              << run.output;
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.otherLine), lines.end()) << c.file << ":\n"
                                                                                   << run.output;
        const fs::path written = folder.path() / "out" / "lab" / c.file;
        fs::create_directories(written.parent_path());
        writeFileBytes(written, run.output);
        const ProgramRun javac =
            runJdkTool("javac", {"-d", (folder.path() / "classes").string(), "-sourcepath",
                                 (folder.path() / "src").string(), written.string()});
        EXPECT_TRUE(javac.succeeded()) << c.file << ": " << javac.errors << run.output;
    }
}

// A generic class's own type parameters, its methods' and its nested classes', in headers, bounds,
// fields and bodies, are no names to import: nothing is reported missing, and a second run changes
// nothing, with the groups of imports as the first run left them.
TEST_F(OrganizeImportsToolTest, TypeParametersAreNoMissingNamesAndTwiceIsOnce) {
    testsupport::TemporaryFolder folder;
    const std::string source =
        "package lab;\n\n"
        "import java.util.Map;\n\n"
        "import java.io.Serializable;\n\n"
        "public class Table<K extends Comparable<K>, V> implements Serializable {\n"
        "    Map<K, List<V>> rows;\n"
        "    K first;\n"
        "    <T extends V> T pick(List<? super T> from, T... more) { T t = null; return t; }\n"
        "    static <E> E[] all(E[] items) { return items; }\n"
        "    class Cell<C extends Number> implements Comparable<Cell<C>> {\n"
        "        C value;\n"
        "        K key;\n"
        "        public int compareTo(Cell<C> other) { return 0; }\n"
        "    }\n"
        "    interface Visitor<R> { R visit(R key); }\n"
        "}\n";
    const std::string file = folder.write("src/lab/Table.java", source);
    const auto organize = [&](const std::string& path) {
        return runProgram({TALVOR_JSYM, "--jdk", testsupport::machineJdk()->home, "--organize-imports", path},
                          kToolTimeoutMs);
    };
    const ProgramRun once = organize(file);
    ASSERT_EQ(once.status.exitCode, 0) << once.errors;
    EXPECT_EQ(once.errors.find("missing"), std::string::npos) << once.errors;
    const std::set<std::string> imports = importsOf(once.output);
    EXPECT_EQ(imports, (std::set<std::string>{"java.io.Serializable", "java.util.List", "java.util.Map"}))
        << once.output;
    // java.util's List is meant: java.awt's takes no type arguments, so it is no alternative to List<V>.
    EXPECT_NE(once.output.find("import java.util.List;\nimport java.util.Map;\n"), std::string::npos)
        << once.output;
    EXPECT_EQ(once.output.find("java.awt.List"), std::string::npos) << once.output;
    const std::string organized = folder.write("again/lab/Table.java", once.output);
    const ProgramRun twice = organize(organized);
    ASSERT_EQ(twice.status.exitCode, 0) << twice.errors;
    EXPECT_EQ(twice.output, once.output) << "a second run changed the text";
    const ProgramRun javac = runJdkTool("javac", {"-d", (folder.path() / "classes").string(), organized});
    EXPECT_TRUE(javac.succeeded()) << javac.errors << once.output;
}

TEST_F(OrganizeImportsToolTest, JUnitCompilesAfterItAsBefore) {
    const std::string archive = testsupport::junitCorpusArchive(TALVOR_SOURCE_DIR);
    TALVOR_REQUIRE(fs::exists(archive), "no " << archive);
    testsupport::TemporaryFolder folder;
    const fs::path original = testsupport::unpackJunitMainSources(archive, folder.path());
    ASSERT_TRUE(fs::is_directory(original));
    const std::vector<std::string> files = javaFilesBelow(original);
    ASSERT_GT(files.size(), 200u);
    // Against hamcrest 2.2 one call of JUnit's does not compile: the same errors after as before. The
    // trees are compiled in one run at the end.
    std::vector<testsupport::JavacJob> jobs{{original, folder.path() / "classes-before", kHamcrest, {}}};

    // With their imports.
    const fs::path organized = folder.path() / "organized";
    fs::copy(original, organized, fs::copy_options::recursive);
    organizeTree(organized);
    int changed = 0;
    for (const std::string& file : files)
        changed += readFileBytes(file) != readFileBytes(organized / fs::relative(file, original));
    jobs.push_back({organized, folder.path() / "classes-organized", kHamcrest, {}});
    // Run again over its own result: nothing moves.
    const fs::path again = folder.path() / "again";
    fs::copy(organized, again, fs::copy_options::recursive);
    organizeTree(again);
    int changedTwice = 0;
    for (const std::string& file : files) {
        const fs::path relative = fs::relative(file, original);
        const bool same = readFileBytes(organized / relative) == readFileBytes(again / relative);
        changedTwice += same ? 0 : 1;
        EXPECT_TRUE(same) << relative << " changed on a second run";
    }

    // With every plain import deleted first: the files whose names each have one public candidate
    // (no name missing, none with alternatives) must compile as they are; the others get their own
    // imports back, so that the rest of the tree compiles around them.
    const fs::path stripped = folder.path() / "stripped";
    fs::copy(original, stripped, fs::copy_options::recursive);
    int deleted = 0;
    for (const std::string& file : files) {
        const std::string text = readFileBytes(file);
        deleted += static_cast<int>(importsOf(text).size());
        writeFileBytes(stripped / fs::relative(file, original), withoutPlainImports(text));
    }
    const std::map<std::string, std::vector<std::string>> reports = organizeTree(stripped);
    int single = 0;
    int restored = 0;
    int importsOfSingle = 0;
    for (const std::string& file : files) {
        const fs::path copy = stripped / fs::relative(file, original);
        const auto report = reports.find(copy.string());
        const bool oneCandidateEach =
            report != reports.end() &&
            std::none_of(report->second.begin(), report->second.end(),
                         [](const std::string& line) { return line.rfind("Warning:", 0) == 0; });
        const std::set<std::string> wanted = importsOf(readFileBytes(file));
        if (!oneCandidateEach && !wanted.empty()) {
            writeFileBytes(copy, readFileBytes(file));
            continue;
        }
        single += !wanted.empty();
        importsOfSingle += static_cast<int>(wanted.size());
        const std::set<std::string> got = importsOf(readFileBytes(copy));
        for (const std::string& name : wanted)
            restored += got.count(name) != 0;
    }
    jobs.push_back({stripped, folder.path() / "classes-stripped", kHamcrest, {}});

    const std::vector<std::multiset<std::string>> errors = testsupport::javacErrorsOfEach(jobs);
    ASSERT_EQ(errors.size(), 3u);
    const std::multiset<std::string>& before = errors[0];
    EXPECT_EQ(errors[1], before) << "organized with their imports";
    EXPECT_EQ(errors[2], before) << "organized without their imports";
    // The figures, for the record.
    std::cout << "files " << files.size() << ", javac errors before " << before.size()
              << ", files changed with their imports " << changed
              << " (all compiling as before), changed by a "
              << "second run " << changedTwice << "; imports deleted " << deleted
              << ", files with one public candidate per name " << single << " (of "
              << std::count_if(
                     files.begin(), files.end(),
                     [](const std::string& file) { return !importsOf(readFileBytes(file)).empty(); })
              << " with imports), their imports " << importsOfSingle << ", restored as written " << restored
              << '\n';
    EXPECT_GT(single, 0);
}

// A library's sources as a developer meets them: folders of packages (relative to the unpacked
// archive) and the class path they compile against.
struct Library {
    const char* name;
    std::string archive;
    std::vector<std::string> sourceFolders;
    std::vector<std::string> classPath;
    // Fewer files than this means the archive is not the one meant.
    std::size_t leastFiles;
};

// Every file of each library with its plain imports deleted, the rest of the library as it is (as a
// developer deletes one file's imports), organized: javac compiles each as it compiled the file with
// its own imports. Static imports stay: the command never writes them.
TEST_F(OrganizeImportsToolTest, EveryFileOfBothLibrariesCompilesFromNothing) {
    // Commons Lang has NumberUtils both in its own package and in a subpackage; JDOM has its own Document
    // and Element beside org.w3c.dom's, in files that use both.
    const std::vector<Library> libraries{
        {"JUnit",
         testsupport::junitCorpusArchive(TALVOR_SOURCE_DIR),
         {"junit4/src/main/java"},
         {kHamcrest},
         200},
        {"Joda-Time",
         testsupport::jodaCorpusArchive(TALVOR_SOURCE_DIR),
         {"joda-time-2.10.14/src/main/java", "joda-time-2.10.14/src/test/java"},
         {testsupport::kJodaConvertJar, testsupport::kJunit4Jar},
         200},
        {"Commons-Lang",
         testsupport::commonsLangCorpusArchive(TALVOR_SOURCE_DIR),
         {"commons-lang-2.6/src/main/java"},
         {},
         80},
        {"JDOM",
         testsupport::jdomCorpusArchive(TALVOR_SOURCE_DIR),
         {"jdom-1.1.3/core/src/java"},
         {testsupport::kJaxenJar},
         60},
    };
    testsupport::TemporaryFolder folder;
    std::vector<testsupport::JavacJob> jobs;
    std::vector<std::vector<std::string>> filesOf;
    for (const Library& library : libraries) {
        TALVOR_REQUIRE(fs::exists(library.archive), "no " << library.archive);
        std::string classPath;
        for (const std::string& jar : library.classPath) {
            TALVOR_REQUIRE(fs::exists(jar), "no " << jar << " (scripts/setup.sh installs it)");
            classPath += (classPath.empty() ? "" : ":") + jar;
        }
        const fs::path unpacked = folder.path() / library.name;
        fs::create_directories(unpacked);
        const ProgramRun unpack =
            runProgram({"tar", "xJf", library.archive, "-C", unpacked.string()}, 120000);
        ASSERT_TRUE(unpack.succeeded()) << unpack.errors;
        // The original folders side by side below one root, and a copy of them with the imports deleted.
        const fs::path original = folder.path() / (std::string(library.name) + "-original");
        const fs::path alone = folder.path() / (std::string(library.name) + "-alone");
        std::string sourcePath;
        fs::create_directories(original);
        for (std::size_t i = 0; i < library.sourceFolders.size(); ++i) {
            const fs::path part = original / std::to_string(i);
            fs::copy(unpacked / library.sourceFolders[i], part, fs::copy_options::recursive);
            sourcePath += (sourcePath.empty() ? "" : ":") + part.string();
        }
        std::vector<std::string> relatives;
        for (const std::string& file : javaFilesBelow(original)) {
            const fs::path relative = fs::relative(file, original);
            relatives.push_back(relative.string());
            fs::create_directories((alone / relative).parent_path());
            writeFileBytes(alone / relative, withoutPlainImports(readFileBytes(file)));
        }
        ASSERT_GT(relatives.size(), library.leastFiles) << library.name;
        organizeTree(alone, sourcePath, classPath);
        jobs.push_back({original, folder.path() / (std::string(library.name) + "-classes"), classPath, {}});
        jobs.push_back(
            {alone, folder.path() / (std::string(library.name) + "-classes-alone"), classPath, {}});
        filesOf.push_back(std::move(relatives));
    }

    const std::vector<std::multiset<std::string>> errors = testsupport::javacErrorsOfEach(jobs);
    ASSERT_EQ(errors.size(), 2 * libraries.size());
    for (std::size_t i = 0; i < libraries.size(); ++i) {
        const std::multiset<std::string>& before = errors[2 * i];
        std::set<std::string> failing;
        for (const std::string& error : errors[2 * i + 1]) {
            if (before.count(error) == 0)
                failing.insert(error.substr(0, error.find(": ")));
        }
        std::set<std::string> failingBefore;
        for (const std::string& error : before)
            failingBefore.insert(error.substr(0, error.find(": ")));
        const std::size_t files = filesOf[i].size();
        std::cout << libraries[i].name << ": " << files << " files, " << files - failingBefore.size()
                  << " compiling with their own imports, " << files - failingBefore.size() - failing.size()
                  << " of them organized from nothing\n";
        std::string failures;
        for (const std::string& error : errors[2 * i + 1]) {
            if (before.count(error) == 0)
                failures += error + "\n";
        }
        EXPECT_TRUE(failing.empty()) << libraries[i].name << ": " << failing.size()
                                     << " files do not compile after Organize Imports from nothing:\n"
                                     << failures;
    }
}

} // namespace

} // namespace talvor
