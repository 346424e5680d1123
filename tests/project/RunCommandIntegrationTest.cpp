/*
 * Builds real commands from the project model and runs them with the machine's JDK, so that
 * quoting and path handling are judged by what java and javac do with the arguments. The first
 * test compiles a small class by hand, lets a run profile build the java command and compares what
 * the program prints. The second lets the compile command come from a package folder of the
 * project and looks for the class files. In both, the test bed supplies the folders, the services
 * and the default compiler, whose home must be set before a command is built.
 */
#include "ProjectTestBed.h"
#include "core/ProcessHelpers.h"
#include "project/build/JavacCommand.h"
#include "project/model/AdmAppProject.h"
#include "project/model/AdmAppRunProfile.h"
#include "project/model/AdmSource.h"
#include "support/TestJdk.h"

#include <filesystem>

#include <gtest/gtest.h>

#include <cstdlib>

namespace talvor {
namespace {

TEST(RunCommandIntegrationTest, ProgramReceivesItsArgumentsVerbatim) {
    TALVOR_REQUIRE_JDK();
    const std::string home = testsupport::machineJdk()->home;
    testsupport::ProjectTestBed bed;
    bed.profiles.defaultCompiler()->setHomePath(home);
    // The real JDK brings its own classes, so the entries the test bed's compiler starts with are
    // dropped.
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
    // javac prints nothing when a compile succeeds, so any captured text counts as a failure and
    // stops the test before java is started.
    ASSERT_EQ(compiled, "") << compiled;

    AdmAppProject project(bed.services);
    project.setFullPath(folder + "/demo.cpj");
    project.createDefaultRunProfile();
    project.setOutputPath(folder + "/output");
    auto& profile = dynamic_cast<AdmAppRunProfile&>(*project.getActiveRunProfile());
    profile.setMainClass("demo.Echo");
    // Only the quoted blank groups words. The lone quote in say"hi stays a character, and the
    // blank in $(echo no) splits it in two, which makes eight arguments. A shell on the way would
    // expand $(...), the backquotes and the star, and end the command at the semicolon.
    profile.setArguments("plain \"a blank\" say\"hi $(echo no) a;b `x` *");
    const RunCommand command = profile.getCommandLine(false, false);
    ASSERT_TRUE(command.command) << command.error;
    const std::string output = runProcessCaptureOutput(command.command->argv, 60000);
    EXPECT_EQ(output, "[plain]\n[a blank]\n[say\"hi]\n[$(echo]\n[no)]\n[a;b]\n[`x`]\n[*]\n");
}

TEST(RunCommandIntegrationTest, FolderCompileRunsJavacOverPathsWithBlanks) {
    TALVOR_REQUIRE_JDK();
    testsupport::ProjectTestBed bed;
    bed.profiles.defaultCompiler()->setHomePath(testsupport::machineJdk()->home);
    bed.profiles.defaultCompiler()->clearClasspathEntries();
    const std::string folder = bed.folder("my project");
    // The folder is called "a b" but the package a_b. With -d, javac files classes by package, so
    // they are expected under classes/a_b. Uses needs Used, so both sources have to reach the
    // compiler.
    bed.folderRoot.write("my project/src main/a b/Uses.java",
                         "package a_b;\nclass Uses { Used used = new Used(); }\n");
    bed.folderRoot.write("my project/src main/a b/Used.java", "package a_b;\nclass Used {}\n");
    bed.folderRoot.write("my project/other src/c/Helper.java", "package c;\npublic class Helper {}\n");
    AdmAppProject project(bed.services);
    project.setFullPath(folder + "/demo.cpj");
    project.addSourceRoot(folder + "/src main");
    project.addSourceRoot(folder + "/other src");
    project.setOutputPath(folder + "/out put");
    project.listRootFolders(); // the output folder is not there yet
    auto* packageFolder =
        dynamic_cast<AdmFolder*>(project.getSourceRoots()[0]->findChild(folder + "/src main/a b"));
    // findChild is asked by full path. The cast gives null when nothing is found or the child is
    // no folder, and the test must stop before the pointer is used.
    ASSERT_NE(packageFolder, nullptr);
    const CommandSpec command =
        JavacCommand::build(project, *bed.profiles.defaultCompiler(), packageFolder->collectJavaSources());
    const std::string output = runProcessCaptureOutput(command.argv, 120000);
    EXPECT_EQ(output, "") << command.display;
    EXPECT_TRUE(std::filesystem::exists(folder + "/out put/classes/a_b/Uses.class")) << command.display;
    EXPECT_TRUE(std::filesystem::exists(folder + "/out put/classes/a_b/Used.class")) << command.display;
}

} // namespace
} // namespace talvor
