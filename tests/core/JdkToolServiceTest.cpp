// The tests' JDK tool service (tests/support/JdkToolService.h): what javac, javap and jar answer through
// its one virtual machine is what their commands answer, request after request.

#include "support/JdkToolService.h"
#include "support/CompiledJavaProgram.h"
#include "support/JavaCorpus.h"
#include "support/TemporaryFolder.h"
#include "support/TestJdk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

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

// A program the test processes run is compiled by the first of them and its classes reused by the
// others; an edited source is compiled again, and one javac rejects gives nothing to run.
TEST(JdkToolServiceTest, AProgramIsCompiledOnceForEveryProcessAndAgainWhenItsTextChanges) {
    TALVOR_REQUIRE_JDK();
    testsupport::TemporaryFolder folder;
    const std::string home = testsupport::machineJdk()->home;
    // The folder's own name in the text: no earlier run has compiled it.
    const auto program = [&](const std::string& said) {
        return "// " + folder.path().string() +
               "\npublic class Greeter {\n"
               "    public static void main(String[] arguments) { System.out.println(\"" +
               said + "\"); }\n}\n";
    };
    const std::string source = folder.write("src/Greeter.java", program("hello"));
    std::vector<fs::path> compiled;
    const std::optional<fs::path> first = testsupport::compiledJavaProgram(home, source);
    ASSERT_TRUE(first.has_value());
    compiled.push_back(*first);
    const fs::path classFile = *first / "Greeter.class";
    const fs::file_time_type written = fs::last_write_time(classFile);
    const std::optional<fs::path> again = testsupport::compiledJavaProgram(home, source);
    EXPECT_EQ(again, first);
    EXPECT_EQ(fs::last_write_time(classFile), written) << "compiled a second time";
    const testsupport::ProgramRun run =
        testsupport::runProgram({home + "/bin/java", "-cp", first->string(), "Greeter"});
    EXPECT_TRUE(run.succeeded()) << run.errors;
    EXPECT_EQ(run.output, "hello\n");

    folder.write("src/Greeter.java", program("hello again"));
    const std::optional<fs::path> edited = testsupport::compiledJavaProgram(home, source);
    ASSERT_TRUE(edited.has_value());
    compiled.push_back(*edited);
    EXPECT_NE(edited, first);
    const testsupport::ProgramRun editedRun =
        testsupport::runProgram({home + "/bin/java", "-cp", edited->string(), "Greeter"});
    EXPECT_EQ(editedRun.output, "hello again\n") << editedRun.errors;

    folder.write("src/Greeter.java", program("broken\" + 1"));
    EXPECT_EQ(testsupport::compiledJavaProgram(home, source), std::nullopt);
    EXPECT_EQ(testsupport::compiledJavaProgram(home, folder / "src/Missing.java"), std::nullopt);
    for (const fs::path& classes : compiled)
        fs::remove_all(classes);
}

} // namespace
} // namespace talvor
