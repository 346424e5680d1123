/*
 * Checks the system information text, the copying of a log to a file the user chose, and the name
 * that file gets. The functions under test are static and the environment is passed in as a plain
 * struct, so the expected text is the same on any machine. The log test works on real files inside
 * a temporary folder.
 */
#include "dialogs/AboutInformation.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace talvor {

namespace {

using namespace talvor;

// A path that cannot be opened gives an empty string, not an error; since the expected texts here
// are not empty, the comparison still fails.
std::string contents(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(AboutInformationTest, SevenLinesFromTheEnvironmentGiven) {
    AboutEnvironment environment;
    environment.osRelease =
        "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n";
    environment.kernel = "Linux 6.1.0 x86_64";
    environment.defaultJdkHome = "/usr/lib/jvm/java-17";
    environment.configFolder = "/home/u/.config/talvor";
    environment.installFolder = "/opt/talvor/bin/";
    environment.locale = "de_DE.UTF-8";
    EXPECT_EQ(AboutInformation::buildSystemInformation(environment),
              "Build:\t\t\t1.1.0\n"
              "OS:\t\t\tDebian GNU/Linux 12 (bookworm), Linux 6.1.0 x86_64\n"
              "Default JDK Profile:\t/usr/lib/jvm/java-17\n"
              "JAVA_HOME:\t\t\n"
              "Environment Path:\t/home/u/.config/talvor\n"
              "Installation Path:\t/opt/talvor/bin/\n"
              "System locale:\t\tde_DE.UTF-8");

    // An empty part is dropped together with the comma: no release text leaves the kernel alone.
    // The value may stand in single quotes, double quotes or none.
    EXPECT_EQ(AboutInformation::osName("", "Linux 6.1 x86_64"), "Linux 6.1 x86_64");
    EXPECT_EQ(AboutInformation::osName("PRETTY_NAME='Alpine'\n", ""), "Alpine");
    EXPECT_EQ(AboutInformation::osName("PRETTY_NAME=Plain\n", "K"), "Plain, K");
}

TEST(AboutInformationTest, LogExportCopiesWholeAndAnUnreadableLogLeavesTheTarget) {
    testsupport::TemporaryFolder folder;
    const std::string log = folder / "log.txt";
    const std::string target = folder / "export.log";
    std::ofstream(log) << "line one\nline two\n";
    std::ofstream(target) << "older export";
    std::string error;
    ASSERT_TRUE(AboutInformation::exportLog(log, target, &error)) << error;
    EXPECT_EQ(contents(target), "line one\nline two\n");

    // The target gets new text first, so a failed export that had already emptied or overwritten
    // it would show.
    std::ofstream(target, std::ios::trunc) << "keep me";
    EXPECT_FALSE(AboutInformation::exportLog(folder / "missing.txt", target, &error));
    EXPECT_NE(error.find("missing.txt"), std::string::npos) << error;
    EXPECT_EQ(contents(target), "keep me");
    // A folder is no log either.
    EXPECT_FALSE(AboutInformation::exportLog(folder.path().string(), target, &error));
    EXPECT_EQ(contents(target), "keep me");
}

TEST(AboutInformationTest, AnExportNamedWithoutExtensionGetsDotLog) {
    // Only a dot inside the last path part counts as an extension: the one in "/d.x/mylog" belongs
    // to the folder, and the leading one in ".hidden" starts the name, so both get ".log", while
    // "run.txt" stays.
    const std::pair<const char*, const char*> cases[] = {
        {"/d/mylog", "/d/mylog.log"},     {"/d/mylog.log", "/d/mylog.log"}, {"/d/run.txt", "/d/run.txt"},
        {"/d.x/mylog", "/d.x/mylog.log"}, {"/d/.hidden", "/d/.hidden.log"}, {"mylog", "mylog.log"},
    };
    for (const auto& [chosen, target] : cases)
        EXPECT_EQ(AboutInformation::exportTarget(chosen), target) << chosen;
}

} // namespace

} // namespace talvor
