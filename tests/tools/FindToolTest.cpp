#include "support/ProgramRun.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>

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
}

} // namespace

} // namespace talvor
