/*
 * Checks the argument list and working folder that compiling one file hands to the tool runner,
 * with a fake runner recording each start. The same runner serves all three calls, so its list of
 * starts grows and the later checks depend on the earlier ones.
 */
#include "editors/language/CompileFileCommand.h"

#include "project/FakeToolRunner.h"
#include "project/ScriptedPrompter.h"
#include "support/TemporaryFolder.h"

#include "project/model/AdmCompiler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace talvor {

namespace {

TEST(CompileFileCommand, JavacOrTheProfilesOwnCommandWithTheFileAsOneArgument) {
    testsupport::TemporaryFolder folder;
    const std::string home = folder.path().string() + "/jdk";
    std::filesystem::create_directories(home + "/bin");
    std::ofstream(home + "/bin/javac") << "#!/bin/sh\n";
    // The blank and the semicolon would break this path apart if it were split at spaces or read
    // by a shell.
    const std::string file = folder.path().string() + "/src dir/A; rm -rf x.java";

    AdmCompiler jdk;
    jdk.setHomePath(home);
    testsupport::FakeToolRunner tools;
    testsupport::ScriptedPrompter prompter;
    ASSERT_TRUE(CompileFileCommand::start(jdk, file, tools, prompter));
    ASSERT_EQ(tools.started.size(), 1u);
    EXPECT_EQ(tools.started[0].argv,
              (std::vector<std::string>{home + "/bin/javac", "-encoding", "utf8", "-g", file}));
    EXPECT_EQ(tools.started[0].workingFolder, folder.path().string() + "/src dir");
    tools.finish(OutputPane::Build, 0);

    // The quotes keep the blank inside the program's path, so this gives four arguments and the
    // file becomes the fifth; javac's own options are not added.
    jdk.setCustomCommand("\"/opt/my javac\" -nowarn -source 8");
    ASSERT_TRUE(CompileFileCommand::start(jdk, file, tools, prompter));
    EXPECT_EQ(tools.started[1].argv,
              (std::vector<std::string>{"/opt/my javac", "-nowarn", "-source", "8", file}));
    tools.finish(OutputPane::Build, 0);

    // Without a compiler the user is told and nothing starts.
    AdmCompiler none;
    none.setHomePath(folder.path().string() + "/nowhere");
    prompter.expectMessage("Error: Compiler is not found in the specific location");
    EXPECT_FALSE(CompileFileCommand::start(none, file, tools, prompter));
    // Still the two earlier starts.
    EXPECT_EQ(tools.started.size(), 2u);
}

} // namespace

} // namespace talvor
