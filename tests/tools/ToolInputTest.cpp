#include "support/ProgramRun.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace talvor {

namespace {

using testsupport::ProgramRun;
using testsupport::runProgram;

// Every tool answers a folder, a device, a pipe or a missing file with one line naming the path and
// a non-zero status; nothing is printed as if an empty source had been read.
TEST(ToolInputTest, PathsThatAreNoSourceFileGiveOneLineAndAFailure) {
    testsupport::TemporaryFolder folder;
    const std::string pipe = folder / "Pipe.java";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string sourceFolder = folder / "src";
    folder.write("src/Keep.java", "class Keep {}\n");
    const std::vector<std::string> paths = {sourceFolder, "/dev/null", "/dev/zero", pipe,
                                            folder / "Missing.java"};

    struct Tool {
        std::vector<std::string> argv; // the path is appended
        bool takesFolders;             // the class dump reads class folders
    };
    std::vector<Tool> tools = {
        {{TALVOR_JTOK}, false},     {{TALVOR_JTREE}, false},
        {{TALVOR_JSYM}, false},     {{TALVOR_JSYM, "--summary"}, false},
        {{TALVOR_CLASSDUMP}, true}, {{TALVOR_JSTYLE}, false},
    };
#ifdef TALVOR_EDITDEMO
    tools.push_back({{TALVOR_EDITDEMO}, false});
#endif
    for (const Tool& tool : tools) {
        for (const std::string& path : paths) {
            if (tool.takesFolders && path == sourceFolder)
                continue;
            std::vector<std::string> argv = tool.argv;
            argv.push_back(path);
            const ProgramRun run = runProgram(argv);
            const std::string what = argv.front() + " " + path;
            EXPECT_TRUE(run.status.exited) << what;
            EXPECT_EQ(run.status.signal, 0) << what;
            EXPECT_NE(run.status.exitCode, 0) << what;
            EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << what << ":\n"
                                                                                 << run.errors;
            EXPECT_NE(run.errors.find(path), std::string::npos) << what << ":\n" << run.errors;
            // Only a summary line, never a token list or a dump of an empty file.
            const bool summary = argv.size() > 2;
            EXPECT_EQ(run.output.empty(), !summary) << what << ":\n" << run.output;
        }
    }

    // The code-assistance requests read the same way.
    for (const char* request : {"--complete", "--resolve"}) {
        const ProgramRun run = runProgram({TALVOR_JSYM, request, sourceFolder + ":1:1"});
        EXPECT_EQ(run.status.exitCode, 1) << request;
        EXPECT_EQ(run.errors, "talvor-jsym: " + sourceFolder + ": Is a directory\n") << request;
    }
}

#ifdef TALVOR_EDIT
// With --screenshot no one is there to answer a message box: its text goes to standard error and the
// run goes on to its picture (a file holding a NUL byte is no text file, which is said).
TEST(ToolInputTest, EditScreenshotRunsThroughAMessage) {
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "talvor-edit needs a display";
    testsupport::ScopedEnvironment environment;
    environment.set("LSAN_OPTIONS", std::string("suppressions=") + TALVOR_FIXTURES_DIR + "/../gui/lsan.supp");
    testsupport::TemporaryFolder folder;
    const std::string file = folder.write("nul.txt", std::string("a\0b\n", 4));
    const std::string picture = folder / "shot.png";
    const ProgramRun run = runProgram({TALVOR_EDIT, "--screenshot", picture, file}, 60000);
    EXPECT_EQ(run.status.exitCode, 0) << run.errors;
    EXPECT_NE(run.errors.find("Unexpected characters detected."), std::string::npos) << run.errors;
    EXPECT_TRUE(std::filesystem::is_regular_file(picture));
}
#endif

} // namespace

} // namespace talvor
