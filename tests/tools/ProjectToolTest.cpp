// talvor-project --parse as a user runs it: a first start finds the machine's JDK, makes it the
// default, loads it and parses the project's sources in the background; the JDK's classes still
// loading when the parse is done end before the program does.

#include "support/ProgramRun.h"
#include "support/TemporaryFolder.h"
#include "support/TestJdk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace talvor {

namespace {

// An application project with one source root, ./src, and its classes in ./out.
constexpr const char* kDemoProject = R"(<?xml version="1.0" encoding="UTF-8" ?>
<project version="010100" type="0">
    <target name="compile_project"><javac outputpath="./out"><src path="./src" /></javac></target>
</project>
)";

// The tool reports two passes over the one source file: the first counts it as parsed (1, 0, 0),
// the second as skipped (0, 1, 0). The exit status is checked as well, so a run that prints both
// lines and then ends badly still fails.
TEST(ProjectToolTest, ParseWithTheSettingsDefaultJdkEndsCleanly) {
    TALVOR_REQUIRE_JDK();
    testsupport::TemporaryFolder root;
    const std::string project = root.write("demo/demo.cpj", kDemoProject);
    // The field's type comes from the JDK and not from the project, so this source refers to a
    // class outside its own source root.
    root.write("demo/src/p/A.java", "package p;\npublic class A { java.util.List<String> names; }\n");
    std::filesystem::create_directories(root.path() / "demo" / "out");
    // The configuration folder lies in the temporary folder and holds no settings yet, which makes
    // this a first start. The variable is set through env for the child alone, so the settings of
    // whoever runs the tests stay out of it.
    const testsupport::ProgramRun run = testsupport::runProgram(
        {"env", "XDG_CONFIG_HOME=" + (root.path() / "config").string(), TALVOR_PROJECT, "--parse", project},
        300000);
    EXPECT_TRUE(run.succeeded()) << run.output << run.errors;
    EXPECT_NE(run.output.find("jdk Default_JDK "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("parse: parsed 1, skipped 0, failed 0"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("parse again: parsed 0, skipped 1, failed 0"), std::string::npos) << run.output;
}

// What goes wrong says what it means: a JDK profile without class path, a build without a JDK, the
// JDK the model shows, a project or workspace that does not open, a folder that cannot be listed.
TEST(ProjectToolTest, FailuresSayWhy) {
    TALVOR_REQUIRE_JDK();
    // Dereferenced unchecked, so this must stay below the JDK requirement.
    const std::string jdk = testsupport::machineJdk()->home;
    testsupport::TemporaryFolder root;
    const std::string project = root.write("demo/demo.cpj", kDemoProject);
    root.write("demo/src/p/A.java", "package p;\npublic class A {}\n");
    const std::string broken =
        root.write("demo/broken.cpj", "<project version=\"010100\">\n<target>\n</project>\n");
    // demo.cpj exists beside the workspace while gone.cpj is never written, so one of the two
    // projects fails to open.
    const std::string workspace =
        root.write("demo/all.cws",
                   "<project version=\"010100\"><target name=\"workspace\"><projs><proj>./demo.cpj</proj>"
                   "<proj>./gone.cpj</proj></projs></target></project>");
    const std::string unlisted = root.write("demo/unlisted.cpj", R"(<project version="010100" type="0">
    <target name="compile_project"><javac outputpath="./out"><src path="./missing" /></javac></target>
</project>
)");
    // The run path is relative to the project file; the tool is expected to show it resolved, as
    // the site folder's path followed by /web.
    const std::string web = root.write("site/site.cpj", R"(<project version="010100" type="2">
    <target name="compile_project"><javac outputpath="./out"><src path="./src" /></javac></target>
    <target name="runprofiles" default="1"><runprofile name="Admin" runningpath="./web" directoryIndex="a.jsp" isCustomEdit="0" customcommand="" /></target>
</project>
)");
    const std::string config = (root.path() / "config").string();
    // The profile has a home but no class-path entries, and the list marks no default. Each call
    // overwrites the same file.
    const auto settings = [&](const std::string& home) {
        root.write("config/talvor/settings.xml",
                   "<?xml version=\"1.0\" ?>\n<settings version=\"010100\"><compilers>"
                   "<compiler version=\"010100\" name=\"Bare\" homepath=\"" +
                       home + "\" isCustomEdit=\"0\" customcommand=\"\" /></compilers></settings>\n");
    };
    const std::string gone = (root.path() / "demo" / "gone.cpj").string();
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::vector<std::string> argv;
        int status;
        std::string said; // in the output or the errors
    };
    // The order matters: the cases share one configuration folder and nothing here clears it
    // between them. The build case, for one, follows a case that wrote settings where Bare is
    // listed but is not the default. The expected texts are put together here, before the first
    // prepare step runs.
    const std::vector<Case> cases = {
        {"a JDK profile without class path",
         [&] { settings(jdk); },
         {"--parse", project},
         0,
         "the JDK profile Bare lists no class-path entries; the modules of " + jdk + " are read"},
        {"a JDK profile without class path or modules",
         [&] { settings("/tmp"); },
         {"--parse", project},
         1,
         "the JDK profile Bare lists no class-path entries, and /tmp is no JDK home"},
        {"a build without a JDK",
         [] {},
         {"--build", project},
         1,
         "Error: No JDK profile is assigned to project demo and there is no default one: nothing is "
         "compiled"},
        {"the default JDK in use",
         [] {},
         {"--jdk", jdk, project},
         0,
         "(the default; the project names none)"},
        {"a project that does not open",
         [] {},
         {broken},
         1,
         "talvor-project: not opened: " + broken +
             ": an end tag does not match the element it closes at line 3"},
        {"a workspace project that does not open",
         [] {},
         {workspace},
         1,
         "The project " + gone + " could not be opened: " + gone + ": no such file"},
        {"a folder that cannot be listed",
         [&] { settings(jdk); },
         {"--parse", unlisted},
         0,
         "the folder " + (root.path() / "demo" / "missing").string() +
             " of project unlisted could not be listed: No such file or directory"},
        {"a web run path",
         [] {},
         {web},
         0,
         "runningpath=\"" + (root.path() / "site" / "web").string() + "\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        std::vector<std::string> argv = {"env", "XDG_CONFIG_HOME=" + config, TALVOR_PROJECT};
        argv.insert(argv.end(), c.argv.begin(), c.argv.end());
        const testsupport::ProgramRun run = testsupport::runProgram(argv, 300000);
        // The exact status belongs to the case: a folder that cannot be listed is reported and the
        // run still ends with 0, while a project that does not open gives 1.
        EXPECT_EQ(run.status.exitCode, c.status) << run.output << run.errors;
        // Both streams are searched together, so a case does not fix which of them carries its
        // message.
        EXPECT_NE((run.output + run.errors).find(c.said), std::string::npos) << run.output << run.errors;
        EXPECT_EQ(run.output.find("jdk (none)"), std::string::npos) << run.output;
    }
}

} // namespace

} // namespace talvor
