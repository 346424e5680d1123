#include "ProjectTestBed.h"
#include "core/ProcessHelpers.h"
#include "project/AdmAppProject.h"
#include "project/AdmAppRunProfile.h"
#include "support/TestJdk.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace talvor {
namespace {

TEST(RunCommandIntegrationTest, ProgramReceivesItsArgumentsVerbatim) {
    TALVOR_REQUIRE_JDK();
    const std::string home = testsupport::machineJdk()->home;
    testsupport::ProjectTestBed bed;
    bed.profiles.defaultCompiler()->setHomePath(home);
    bed.profiles.defaultCompiler()->clearClasspathEntries();
    // A folder with a blank in its name holds the project.
    const std::string folder = bed.folder("my project");
    bed.folderRoot.write("my project/src/demo/Echo.java",
                         "package demo;\n"
                         "public class Echo {\n"
                         "    public static void main(String[] args) {\n"
                         "        for (String a : args) System.out.println(\"[\" + a + \"]\");\n"
                         "    }\n"
                         "}\n");
    const std::string classes = folder + "/output/classes";
    const std::string compiled = runProcessCaptureOutput(
        std::vector<std::string>{home + "/bin/javac", "-d", classes, folder + "/src/demo/Echo.java"}, 60000);
    ASSERT_EQ(compiled, "") << compiled;

    AdmAppProject project(bed.services);
    project.setFullPath(folder + "/demo.cpj");
    project.createDefaultRunProfile();
    project.setOutputPath(folder + "/output");
    auto& profile = dynamic_cast<AdmAppRunProfile&>(*project.getActiveRunProfile());
    profile.setMainClass("demo.Echo");
    profile.setArguments("plain \"a blank\" say\"hi $(echo no) a;b `x` *");
    const RunCommand command = profile.getCommandLine(false, false);
    ASSERT_TRUE(command.command) << command.error;
    const std::string output = runProcessCaptureOutput(command.command->argv, 60000);
    EXPECT_EQ(output, "[plain]\n[a blank]\n[say\"hi]\n[$(echo]\n[no)]\n[a;b]\n[`x`]\n[*]\n");
}

} // namespace
} // namespace talvor
