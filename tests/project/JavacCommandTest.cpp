/*
 * Checks the javac command line that JavacCommand::build puts together from a project, a compiler
 * profile and a list of sources. One table varies the compiler command, the output folder and the
 * source roots and compares the whole argument vector, order included. The other test passes
 * enough source names to cross the size threshold, then follows them from the argument vector into
 * the file on disk, which lives as long as the project keeps its folder.
 */
#include "project/build/JavacCommand.h"
#include "project/model/AdmAppProject.h"
#include "project/model/AdmCompiler.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmSource.h"
#include "project/model/ModelPaths.h"

#include "ProjectTestBed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace talvor {

using testsupport::ProjectTestBed;

namespace {

using Argv = std::vector<std::string>;

} // namespace

TEST(JavacCommandTest, ArgumentsOfAFileOrAFolder) {
    struct Case {
        const char* name;
        const char* customCommand;
        bool withOutput;
        bool withRoots;
        Argv expected; // "@" stands for the project folder
    };
    const Case cases[] = {
        {"file",
         "",
         true,
         true,
         {"/opt/jdk17/bin/javac", "-J-XX:TieredStopAtLevel=1", "-J-XX:+UseSerialGC", "-encoding", "utf8",
          "-g", "@/src/p/A.java", "-d", "@/out/classes", "-sourcepath", "@/src:/elsewhere/lib src",
          "-classpath", "@/out/classes:@/lib/util.jar:/opt/jdk17/lib/tools.jar"}},
        {"own compiler command",
         "my-javac \"--flag x\" -J-Xmx1g",
         true,
         true,
         {"my-javac", "--flag x", "-J-Xmx1g", "@/src/p/A.java", "-d", "@/out/classes", "-sourcepath",
          "@/src:/elsewhere/lib src", "-classpath", "@/out/classes:@/lib/util.jar:/opt/jdk17/lib/tools.jar"}},
        {"no output folder: no -d",
         "",
         false,
         true,
         {"/opt/jdk17/bin/javac", "-J-XX:TieredStopAtLevel=1", "-J-XX:+UseSerialGC", "-encoding", "utf8",
          "-g", "@/src/p/A.java", "-sourcepath", "@/src:/elsewhere/lib src", "-classpath",
          "@/lib/util.jar:/opt/jdk17/lib/tools.jar"}},
        {"no source roots: no -sourcepath",
         "",
         true,
         false,
         {"/opt/jdk17/bin/javac", "-J-XX:TieredStopAtLevel=1", "-J-XX:+UseSerialGC", "-encoding", "utf8",
          "-g", "@/src/p/A.java", "-d", "@/out/classes", "-classpath",
          "@/out/classes:@/lib/util.jar:/opt/jdk17/lib/tools.jar"}},
    };
    for (const Case& c : cases) {
        ProjectTestBed bed;
        const std::string folder = bed.folder("my project");
        bed.profiles.defaultCompiler()->setCustomCommand(c.customCommand);
        // A custom command counts once this flag is set. Its text then replaces javac and the
        // default flags, split at spaces with quoted parts kept whole, so "--flag x" arrives as
        // one argument.
        bed.profiles.defaultCompiler()->setCustomEdit(*c.customCommand != 0);
        AdmAppProject project(bed.services);
        project.setFullPath(folder + "/demo.cpj");
        if (c.withRoots) {
            project.addSourceRoot(folder + "/src");
            project.addSourceRoot("/elsewhere/lib src");
        }
        // Without an output folder both -d and the leading classes entry of -classpath disappear,
        // so the case checks two places.
        if (c.withOutput)
            project.setOutputPath(folder + "/out");
        project.addClasspathEntry(folder + "/lib/util.jar");
        project.addClasspathEntry(
            "C:\\old\\windows.jar"); // means nothing here, and its ':' would split the list
        Argv expected;
        // The bed's folder is known only at run time, so the table's "@" is filled in here. Its
        // name holds a space, which must reach the vector unquoted.
        for (const std::string& argument : c.expected)
            expected.push_back(replaceEvery(argument, "@", folder));
        const CommandSpec command =
            JavacCommand::build(project, *bed.profiles.defaultCompiler(), {folder + "/src/p/A.java"});
        EXPECT_EQ(command.argv, expected) << c.name;
        EXPECT_EQ(command.workingFolder, folder) << c.name;
    }
}

TEST(JavacCommandTest, ManySourcesGoIntoAPrivateArgumentFile) {
    ProjectTestBed bed;
    AdmAppProject project(bed.services);
    project.setFullPath(bed.folder("demo.cpj"));
    std::vector<std::string> sources;
    std::size_t bytes = 0;
    // Adds names until their bytes, plus one separator each, pass the threshold, so the test still
    // works if the constant changes.
    for (int i = 0; bytes <= JavacCommand::kArgumentFileThreshold; ++i) {
        sources.push_back(bed.folder("src/a \"quoted\" \\dir/File" + std::to_string(i) + ".java"));
        bytes += sources.back().size() + 1;
    }
    const CommandSpec command = JavacCommand::build(project, *bed.profiles.defaultCompiler(), sources);
    // javac, its virtual machine's two options and its three flags, the file, -classpath and the JDK entry
    ASSERT_EQ(command.argv.size(), 9u);
    const std::string& file = command.argv[6];
    ASSERT_EQ(file.rfind("@/", 0), 0u);
    // Drops the "@" and the last path part: "@/tmp/x/sources" gives "/tmp/x".
    const std::string argumentFolder = file.substr(1, file.rfind('/') - 1);
    EXPECT_EQ(file, "@" + argumentFolder + "/sources");
    // Masking with perms::all leaves the nine access bits; they must equal 0700, so group and
    // others can't list the folder.
    EXPECT_EQ(std::filesystem::status(argumentFolder).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    const std::string text = testsupport::readFileBytes(argumentFolder + "/sources");
    // Backslashes are doubled before quotes are escaped. The other way round, the backslash added
    // before each quote would be doubled as well.
    EXPECT_EQ(text.substr(0, text.find('\n') + 1),
              "\"" + replaceEvery(replaceEvery(sources[0], "\\", "\\\\"), "\"", "\\\"") + "\"\n");
    EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')), sources.size());
    project.keepArgumentFolder(std::string()); // as the next command does
    EXPECT_FALSE(std::filesystem::exists(argumentFolder));
}

} // namespace talvor
