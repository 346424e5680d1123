// talvor-wizard as a user runs it: each project template made into a project (its files against
// goldens in tests/fixtures/wizards/projects; TALVOR_UPDATE_GOLDENS=1 rewrites them), the Java
// application built and run and the applet compiled with the machine's JDK; a class printed over a
// project whose class path holds a jar compiled at test time.

#include "dialogs/WizardFixtureJar.h"
#include "project/files/ProjectXml.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace talvor {
namespace {

using testsupport::ProgramRun;
using testsupport::readFileBytes;
using testsupport::runJdkTool;
using testsupport::runProgram;

// Handed to the tool as --date wherever its output is compared with a golden, so that the text
// does not change with the day the test runs.
const std::string kDate = "13-12-2026 05:13 PM";

// Needs a JDK to have been found: the result of machineJdk() is dereferenced unchecked, so a test
// calls TALVOR_REQUIRE_JDK first.
std::string jdkTool(const std::string& name) {
    return testsupport::machineJdk()->home + "/bin/" + name;
}

// Every file below the folder, relative, sorted (folders are checked apart: git keeps no empty one).
std::vector<std::string> filesBelow(const std::filesystem::path& folder) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files.push_back(std::filesystem::relative(entry.path(), folder).string());
    // Directory iteration has no fixed order; sorting lets two folders' lists be compared with a
    // plain equality.
    std::sort(files.begin(), files.end());
    return files;
}

// GoogleTest builds a new fixture object for each test, so each one starts with its own temporary
// folder and none sees another's projects.
class WizardToolTest : public ::testing::Test {
protected:
    // The project made from the template in folder/NAME, its files compared with the golden folder.
    void makeProject(const std::string& templateName, const std::string& name, const std::string& golden) {
        // The golden argument names two folders: the one the project is made in below the
        // temporary folder, and the one below the fixtures' projects folder it is compared with.
        // "web" stands for both, while the project itself is called "Shop".
        const ProgramRun made =
            runProgram({TALVOR_WIZARD, "project", "--date", kDate, templateName, name, folder / golden});
        // A fatal assertion returns from this helper alone; the test that called it goes on with
        // its next line.
        ASSERT_TRUE(made.succeeded()) << made.errors;
        const std::filesystem::path goldens = kWizardFixtures + "projects/" + golden;
        const bool update = std::getenv("TALVOR_UPDATE_GOLDENS") != nullptr;
        // Emptied before it is rewritten, so that a file the template no longer makes does not
        // linger among the goldens.
        if (update)
            std::filesystem::remove_all(goldens);
        for (const std::string& file : filesBelow(folder / golden)) {
            if (update) {
                std::filesystem::create_directories((goldens / file).parent_path());
                // The stream is a temporary that closes at the end of the statement, so in an
                // update run the comparison below reads back the complete file.
                std::ofstream(goldens / file, std::ios::binary)
                    << readFileBytes(folder.path() / golden / file);
            }
            EXPECT_EQ(readFileBytes(folder.path() / golden / file), readFileBytes(goldens / file)) << file;
        }
        if (!update) {
            // The loop above visits just the files that were made; comparing the two lists also
            // catches a golden file the template failed to make.
            EXPECT_EQ(filesBelow(folder / golden), filesBelow(goldens)) << golden;
        }
    }

    testsupport::TemporaryFolder folder;
};

TEST_F(WizardToolTest, EachTemplateMakesItsProject) {
    TALVOR_REQUIRE_JDK();
    // The later steps work on these four folders: the application and the applet are compiled, the
    // web project is packed, and the empty one is made a second time.
    makeProject("Empty Project", "Nothing", "empty");
    makeProject("java application", "Hello World", "application");
    makeProject("Applet Application", "Sky", "applet");
    makeProject("Web Application", "Shop", "web");
    // The file lists hold regular files alone, so a folder left empty would go unnoticed without
    // this check.
    for (const char* made : {"empty/src", "empty/output", "application/output", "web/web/WEB-INF", "web/src"})
        EXPECT_TRUE(std::filesystem::is_directory(folder / made)) << made;
    // The application builds and prints its name.
    const ProgramRun built = runJdkTool(
        "javac", {"-d", folder / "application/output/classes", folder / "application/src/Main.java"}, 120000);
    ASSERT_TRUE(built.succeeded()) << built.errors;
    const ProgramRun ran =
        runProgram({jdkTool("java"), "-cp", folder / "application/output/classes", "Main"}, 120000);
    EXPECT_TRUE(ran.succeeded()) << ran.errors;
    // The printed text is the project name given to the wizard above, which shows that the
    // template put it into Main.java.
    EXPECT_EQ(ran.output, "Hello World\n");
    // The applet API is deprecated for removal in newer JDKs; the option turns that warning off.
    const ProgramRun applet = runJdkTool(
        "javac", {"-Xlint:-removal", "-d", folder / "applet/output/classes", folder / "applet/src/Main.java"},
        120000);
    EXPECT_TRUE(applet.succeeded()) << applet.errors;

    // The web application packs into an archive with its start page and a well-formed descriptor.
    const ProgramRun packed =
        runJdkTool("jar", {"cf", folder / "web/output/Shop.war", "-C", folder / "web/web", "."}, 120000);
    // -C makes jar enter web/web first, so the entries are named from there: index.jsp and not
    // web/web/index.jsp.
    ASSERT_TRUE(packed.succeeded()) << packed.errors;
    const ProgramRun listed = runJdkTool("jar", {"tf", folder / "web/output/Shop.war"}, 120000);
    EXPECT_NE(listed.output.find("index.jsp\n"), std::string::npos) << listed.output;
    EXPECT_NE(listed.output.find("WEB-INF/web.xml\n"), std::string::npos) << listed.output;
    TiXmlDocument descriptor;
    EXPECT_TRUE(parseXmlText(readFileBytes(folder / "web/web/WEB-INF/web.xml"), descriptor).loaded());
    // Fatal, because the next line dereferences the root element.
    ASSERT_NE(descriptor.RootElement(), nullptr);
    EXPECT_EQ(descriptor.RootElement()->ValueStr(), "web-app");

    // A second run over the same folder refuses: the project file is there.
    const ProgramRun again =
        runProgram({TALVOR_WIZARD, "project", "Empty Project", "Nothing", folder / "empty"});
    EXPECT_EQ(again.status.exitCode, 1);
    EXPECT_NE(again.errors.find("already exists"), std::string::npos) << again.errors;
    const ProgramRun unknown = runProgram({TALVOR_WIZARD, "project", "Game", "X", folder / "x"});
    EXPECT_EQ(unknown.status.exitCode, 1);
    // An unknown template must be turned down before the target folder is created.
    EXPECT_FALSE(std::filesystem::exists(folder / "x"));
}

TEST_F(WizardToolTest, AClassOverTheProjectsClassPath) {
    TALVOR_REQUIRE_JDK();
    std::string jar;
    ASSERT_TRUE(buildFixtureJar(folder, jar));
    const std::string project =
        folder.write("demo/demo.cpj",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<project version=\"010100\" type=\"0\">\n"
                     "    <target name=\"compile_project\">\n        <javac outputpath=\"./output\">\n"
                     "            <src path=\"./src\" />\n            <classpath path=\"" +
                         jar + "\" />\n        </javac>\n    </target>\n</project>\n");
    std::filesystem::create_directories(folder / "demo/src");
    // The base class and both interfaces are to be found through the project's class path, in the
    // jar built above. The class text is taken from standard output and compared with a golden
    // that this test reads but never rewrites.
    const ProgramRun printed =
        runProgram({TALVOR_WIZARD, "class", "--project", project, "--root", folder / "demo/src", "--package",
                    "com.acme", "--extends", "acme.base.Base", "--implements",
                    "acme.api.Handler,acme.api.Counter", "--ctors", "--main", "--date", kDate, "Worker"});
    ASSERT_TRUE(printed.succeeded()) << printed.errors;
    // The same text the wizard's own golden holds.
    EXPECT_EQ(printed.output, readFileBytes(kWizardFixtures + "classes/Worker.java"));

    // The arguments follow the ones all refusals share; the message is a part of the error text
    // and also labels a failed check.
    struct Refused {
        std::vector<std::string> arguments;
        const char* message;
    };
    // Lies where the class com.acme.Taken belongs below the source root, so the first refusal
    // meets an existing file.
    folder.write("demo/src/com/acme/Taken.java", "class Taken {}");
    // One reason each: a file already there, a package name holding path characters, an interface
    // the class path does not have, and a Java keyword as the class name.
    const Refused refusals[] = {
        {{"--package", "com.acme", "Taken"}, "exists already"},
        {{"--package", "../up", "Up"}, "not a package name"},
        {{"--implements", "acme.api.Missing", "Some"}, "no known interface"},
        {{"int"}, "not a Java name"},
    };
    for (const Refused& refused : refusals) {
        std::vector<std::string> argv = {TALVOR_WIZARD, "class",  "--project",
                                         project,       "--root", folder / "demo/src"};
        argv.insert(argv.end(), refused.arguments.begin(), refused.arguments.end());
        const ProgramRun run = runProgram(argv);
        EXPECT_EQ(run.status.exitCode, 1) << refused.message;
        EXPECT_NE(run.errors.find(refused.message), std::string::npos) << run.errors;
        // A refusal prints no part of a class, so output redirected to a file would stay empty.
        EXPECT_TRUE(run.output.empty()) << refused.message;
    }
    EXPECT_EQ(readFileBytes(folder / "demo/src/com/acme/Taken.java"), "class Taken {}");
    // The root given is the temporary folder itself, which is not the source path the project
    // lists (./src), so the class is refused.
    const ProgramRun outside = runProgram(
        {TALVOR_WIZARD, "class", "--project", project, "--root", folder.path().string(), "Elsewhere"});
    EXPECT_EQ(outside.status.exitCode, 1);
}

} // namespace
} // namespace talvor
