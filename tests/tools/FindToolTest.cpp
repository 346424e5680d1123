#include "support/JavaCorpus.h"
#include "support/ProgramRun.h"
#include "support/TemporaryFolder.h"
#include "support/TestJdk.h"
#include "support/TextLines.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace talvor {

namespace {

using testsupport::runProgram;

// talvor-find prints the results pane's lines as they are, says how it went in its status, and
// rewrites files with --replace.
TEST(FindToolTest, PrintsThePaneAndReplaces) {
    testsupport::TemporaryFolder folder;
    folder.write("src/A.java", "int count;\n\tcount++;\n");
    folder.write("src/notes.txt", "count me\n");
    const std::string src = folder / "src";

    testsupport::ProgramRun run = runProgram({TALVOR_FIND, "--word", "--types", "*.java", "count", src});
    EXPECT_EQ(run.status.exitCode, 0) << run.errors;
    EXPECT_EQ(run.output, ">Find in Files\n"
                          "\"" +
                              src +
                              "/A.java\"(1,4):int count;\n"
                              "\"" +
                              src +
                              "/A.java\"(2,8):\tcount++;\n"
                              "2 occurrence(s) have been found.Completed in 0 sec(s)\n");

    run = runProgram({TALVOR_FIND, "absent", src});
    EXPECT_EQ(run.status.exitCode, 1);
    run = runProgram({TALVOR_FIND, "--regex", "a\\)", src});
    EXPECT_EQ(run.status.exitCode, 2);
    EXPECT_NE(run.errors.find("unmatched"), std::string::npos) << run.errors;

    run = runProgram({TALVOR_FIND, "--replace", "total", "count", src});
    EXPECT_EQ(run.status.exitCode, 0) << run.errors;
    EXPECT_EQ(run.output, "3 occurrence(s) replaced.\n");
    EXPECT_EQ(testsupport::readFileBytes(folder / "src/A.java"), "int total;\n\ttotal++;\n");

    folder.write("src/p/B.java", "package p;\nclass B { int totalCount; }\n");
    run = runProgram({TALVOR_FIND, "--symbols", "--prefix", "tot", src});
    EXPECT_EQ(run.status.exitCode, 0) << run.errors;
    EXPECT_EQ(run.output, ">Find Symbol in Project\n"
                          "Field: int \"B.totalCount\" - " +
                              src +
                              "/p/B.java(2,15)\n"
                              "1 occurrence(s) have been found.Completed in 0 sec(s)\n");

    // A generic class is named without its type parameters, and found by that name as a whole word.
    folder.write("src/p/Box.java", "package p;\nclass Box<T> { T held; }\n");
    run = runProgram({TALVOR_FIND, "--symbols", "--word", "Box", src});
    EXPECT_EQ(run.output, ">Find Symbol in Project\n"
                          "Class: \"Box\" - " +
                              src +
                              "/p/Box.java(2,7)\n"
                              "1 occurrence(s) have been found.Completed in 0 sec(s)\n");
    run = runProgram({TALVOR_FIND, "--symbols", "held", src});
    EXPECT_NE(run.output.find("Field: T \"Box.held\" - "), std::string::npos) << run.output;

    // "--" ends the options: a pattern may begin with "--".
    folder.write("src/run.sh", "java --verbose Main\n");
    run = runProgram({TALVOR_FIND, "--types", "*.sh", "--", "--verbose", src});
    EXPECT_EQ(run.status.exitCode, 0) << run.errors;
    EXPECT_NE(run.output.find("/run.sh\"(1,5):java --verbose Main\n"), std::string::npos) << run.output;
}

// --each: the list's searches run in turn over the folder opened once, each after a line naming it; a
// later one finds what an earlier Replace All wrote, a line that is no search is told and the rest
// still run, and the status is the worst of theirs.
TEST(FindToolTest, EachSearchOfAListRunsInTurn) {
    testsupport::TemporaryFolder folder;
    folder.write("src/A.java", "int count;\n\tcount++;\n");
    const std::string src = folder / "src";
    const std::string list =
        folder.write("list", "--word\t--replace\ttotal\tcount\n--word\ttotal\n--bogus\tx\n\nabsent\n");
    const testsupport::ProgramRun run = runProgram({TALVOR_FIND, "--each", list, src});
    EXPECT_EQ(run.status.exitCode, 2);
    EXPECT_EQ(run.output, "== --word\t--replace\ttotal\tcount\n"
                          "2 occurrence(s) replaced.\n"
                          "== --word\ttotal\n"
                          ">Find in Files\n"
                          "\"" +
                              src +
                              "/A.java\"(1,4):int total;\n"
                              "\"" +
                              src +
                              "/A.java\"(2,8):\ttotal++;\n"
                              "2 occurrence(s) have been found.Completed in 0 sec(s)\n"
                              "== --bogus\tx\n"
                              "== absent\n"
                              ">Find in Files\n"
                              "0 occurrence(s) have been found.Completed in 0 sec(s)\n");
    EXPECT_NE(run.errors.find("not one search: --bogus\tx"), std::string::npos) << run.errors;
    // Without a project there is nothing to search.
    EXPECT_EQ(runProgram({TALVOR_FIND, "--each", list}).status.exitCode, 2);
}

// Symbol search and Find ignore case by Unicode case folding, in every script: a name is found by
// its capitals and its small letters alike (Latin with diacritics, Greek with its final sigma,
// Cyrillic, German ß and its capital ẞ), and "Match case" still tells them apart.
TEST(FindToolTest, IgnoringCaseFoldsEveryScript) {
    TALVOR_REQUIRE_JDK();
    testsupport::TemporaryFolder folder;
    folder.write("src/u/Übung.java",
                 "package u;\n\npublic class Übung {\n    int grüße2;\n    void läuft() {}\n}\n");
    folder.write("src/u/Übung2.java", "package u;\n\npublic class Übung2 {\n}\n");
    folder.write("src/u/Straße.java",
                 "package u;\n\npublic class Straße {\n    int ΣΟΦΙΑ;\n    int λόγος;\n    int жук;\n}\n");
    ASSERT_TRUE(testsupport::javacErrors(folder / "src", folder / "out", "").empty());
    const std::string src = folder / "src";
    const struct {
        const char* search; // options and pattern, tab-separated
        std::vector<std::string> found;
    } cases[] = {
        {"--symbols\tÜbung", {"Class: \"Übung\"", "Class: \"Übung2\""}},
        {"--symbols\tübung", {"Class: \"Übung\"", "Class: \"Übung2\""}},
        {"--symbols\tÜBUNG2", {"Class: \"Übung2\""}},
        {"--symbols\t--prefix\tÜB", {"Class: \"Übung\"", "Class: \"Übung2\""}},
        {"--symbols\t--word\tLÄUFT", {"Method: void \"Übung.läuft()\""}},
        {"--symbols\tGRÜẞE", {"Field: int \"Übung.grüße2\""}},
        {"--symbols\tstrasse", {}},
        {"--symbols\tSTRAẞE", {"Class: \"Straße\""}},
        {"--symbols\tσοφια", {"Field: int \"Straße.ΣΟΦΙΑ\""}},
        {"--symbols\tΛΌΓΟΣ", {"Field: int \"Straße.λόγος\""}},
        {"--symbols\tЖУК", {"Field: int \"Straße.жук\""}},
        {"--symbols\t--case\tübung", {}},
        {"--types\t*.java;\tÜBUNG2", {"\"" + src + "/u/Übung2.java\"(3,13)"}},
        {"--types\t*.java;\tΛΌΓΟΣ", {"\"" + src + "/u/Straße.java\"(5,8)"}},
    };
    std::string list;
    for (const auto& c : cases)
        list += std::string(c.search) + "\n";
    const testsupport::ProgramRun run = runProgram({TALVOR_FIND, "--each", folder.write("list", list), src});
    // Each search's result lines, without the header and the summary, up to the position.
    std::map<std::string, std::vector<std::string>> found;
    std::string search;
    for (const std::string& line : testsupport::linesOf(run.output)) {
        if (line.rfind("== ", 0) == 0) {
            search = line.substr(3);
            found[search];
        } else if (line.rfind(">", 0) != 0 && line.find("occurrence(s)") == std::string::npos) {
            const std::size_t place = line.find(" - /");
            const std::size_t text = line.find(':', line.find(")"));
            found[search].push_back(line.rfind("\"/", 0) == 0 ? line.substr(0, text) : line.substr(0, place));
        }
    }
    for (const auto& c : cases)
        EXPECT_EQ(found[c.search], c.found) << c.search << " in\n" << run.output;
}

// Replace All over a folder with a file the user may not write: that file keeps its text and mode and
// is named in the report; the others are replaced.
TEST(FindToolTest, ReplaceAllSkipsAReadOnlyFileAndSaysSo) {
    testsupport::TemporaryFolder folder;
    folder.write("src/A.java", "int count;\n");
    const std::string locked = folder.write("src/B.java", "int count;\n");
    ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
    const testsupport::ProgramRun run =
        runProgram({TALVOR_FIND, "--replace", "total", "count", folder / "src"});
    EXPECT_EQ(run.output, "1 occurrence(s) replaced.\n"
                          "1 file(s) were skipped:\n"
                          "Cannot write " +
                              locked + ": the file is read-only; nothing was replaced in it.\n");
    EXPECT_EQ(testsupport::readFileBytes(folder / "src/A.java"), "int total;\n");
    EXPECT_EQ(testsupport::readFileBytes(locked), "int count;\n");
    struct stat info {};
    ASSERT_EQ(::stat(locked.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0444u);
}

} // namespace

} // namespace talvor
