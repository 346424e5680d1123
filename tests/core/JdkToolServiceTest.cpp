// The tests' JDK tool service (tests/support/JdkToolService.h): what javac, javap and jar answer through
// its one virtual machine is what their commands answer, request after request.

#include "support/JdkToolService.h"
#include "support/JavaCorpus.h"
#include "support/TemporaryFolder.h"
#include "support/TestJdk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace talvor {
namespace {

namespace fs = std::filesystem;
using testsupport::runJdkTool;

// A file with a type error is rejected with javac's message, file and line, as the javac command
// rejects it; the same machine then compiles a sound tree, and the corpus tests' reading of its
// output names the file and the message.
TEST(JdkToolServiceTest, JavacRejectsATypeErrorWithItsMessageAndCompilesWhatIsSound) {
    TALVOR_REQUIRE_JDK();
    testsupport::TemporaryFolder folder;
    const std::string wrong = folder.write("wrong/lab/Wrong.java", "package lab;\n"
                                                                   "public class Wrong {\n"
                                                                   "    int count = \"many\";\n"
                                                                   "}\n");
    const std::string sound = folder.write("sound/lab/Sound.java", "package lab;\n"
                                                                   "public class Sound {\n"
                                                                   "    int count = 2;\n"
                                                                   "}\n");
    const std::string home = testsupport::machineJdk()->home;
    const testsupport::ProgramRun command =
        testsupport::runProgram({home + "/bin/javac", "-d", folder / "command-classes", wrong});
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const testsupport::ProgramRun rejected = runJdkTool("javac", {"-d", folder / "classes", wrong});
        EXPECT_EQ(rejected.status.exitCode, 1);
        EXPECT_NE(
            rejected.errors.find(wrong + ":3: error: incompatible types: String cannot be converted to int"),
            std::string::npos)
            << rejected.errors;
        EXPECT_EQ(rejected.errors, command.errors);
        EXPECT_EQ(rejected.status.exitCode, command.status.exitCode);
        EXPECT_FALSE(fs::exists(folder.path() / "classes" / "lab" / "Wrong.class"));

        const testsupport::ProgramRun compiled = runJdkTool("javac", {"-d", folder / "classes", sound});
        EXPECT_TRUE(compiled.succeeded()) << compiled.errors;
        EXPECT_TRUE(fs::exists(folder.path() / "classes" / "lab" / "Sound.class"));
    }
    EXPECT_EQ(testsupport::javacErrors(folder.path() / "wrong", folder.path() / "tree-classes", ""),
              (std::multiset<std::string>{
                  "lab/Wrong.java: incompatible types: String cannot be converted to int"}));
    EXPECT_TRUE(
        testsupport::javacErrors(folder.path() / "sound", folder.path() / "tree-classes", "").empty());
}

// javap and jar answer as their commands; a tool the JDK lacks is an error, and the machine goes on.
TEST(JdkToolServiceTest, JavapAndJarAnswerAndAnUnknownToolIsRefused) {
    TALVOR_REQUIRE_JDK();
    testsupport::TemporaryFolder folder;
    const std::string source = folder.write("src/lab/Pair.java", "package lab;\n"
                                                                 "public class Pair<A, B> {\n"
                                                                 "    private A first;\n"
                                                                 "    public B second() { return null; }\n"
                                                                 "}\n");
    ASSERT_TRUE(runJdkTool("javac", {"-d", folder / "classes", source}).succeeded());
    const testsupport::ProgramRun shown = runJdkTool("javap", {"-p", "-cp", folder / "classes", "lab.Pair"});
    EXPECT_TRUE(shown.succeeded()) << shown.errors;
    EXPECT_NE(shown.output.find("public class lab.Pair<A, B> {"), std::string::npos) << shown.output;
    EXPECT_NE(shown.output.find("private A first;"), std::string::npos) << shown.output;
    EXPECT_NE(shown.output.find("public B second();"), std::string::npos) << shown.output;

    const testsupport::ProgramRun missing = runJdkTool("javap", {"-cp", folder / "classes", "lab.Missing"});
    EXPECT_FALSE(missing.succeeded());
    EXPECT_NE((missing.output + missing.errors).find("lab.Missing"), std::string::npos)
        << missing.output << missing.errors;

    ASSERT_TRUE(runJdkTool("jar", {"cf", folder / "lab.jar", "-C", folder / "classes", "."}).succeeded());
    const testsupport::ProgramRun listed = runJdkTool("jar", {"tf", folder / "lab.jar"});
    EXPECT_NE(listed.output.find("lab/Pair.class"), std::string::npos) << listed.output;

    const testsupport::ProgramRun unknown = runJdkTool("no-such-tool", {"-version"});
    EXPECT_EQ(unknown.status.exitCode, 2);
    EXPECT_NE(unknown.errors.find("no tool named \"no-such-tool\""), std::string::npos) << unknown.errors;
    EXPECT_TRUE(runJdkTool("javap", {"-cp", folder / "classes", "lab.Pair"}).succeeded());
}

} // namespace
} // namespace talvor
