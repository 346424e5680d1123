// talvor-project --parse as a user runs it: a first start finds the machine's JDK, makes it the
// default, loads it and parses the project's sources in the background; the JDK's classes still
// loading when the parse is done end before the program does.

#include "support/ProgramRun.h"
#include "support/TemporaryFolder.h"
#include "support/TestJdk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST(ProjectToolTest, ParseWithTheSettingsDefaultJdkEndsCleanly) {
    TALVOR_REQUIRE_JDK();
    testsupport::TemporaryFolder root;
    const std::string project = root.write("demo/demo.cpj", R"(<?xml version="1.0" encoding="UTF-8" ?>
<project version="010100" type="0">
    <target name="compile_project"><javac outputpath="./out"><src path="./src" /></javac></target>
</project>
)");
    root.write("demo/src/p/A.java", "package p;\npublic class A { java.util.List<String> names; }\n");
    std::filesystem::create_directories(root.path() / "demo" / "out");
    const testsupport::ProgramRun run = testsupport::runProgram(
        {"env", "XDG_CONFIG_HOME=" + (root.path() / "config").string(), TALVOR_PROJECT, "--parse", project},
        300000);
    EXPECT_TRUE(run.succeeded()) << run.output << run.errors;
    EXPECT_NE(run.output.find("jdk Default_JDK "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("parse: parsed 1, skipped 0, failed 0"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("parse again: parsed 0, skipped 1, failed 0"), std::string::npos) << run.output;
}

} // namespace
