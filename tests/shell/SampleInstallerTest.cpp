/*
 * Installs the sample project from the source tree into temporary folders and checks three
 * results: copied, already there, and refused with a reason. A failure shows as an empty workspace
 * path together with an error text. In the first test the second install depends on the folder
 * that the first one left.
 */
#include "shell/SampleInstaller.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace talvor {

namespace {

using namespace talvor;
namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string and no error, so the callers compare with
// text that is not empty.
std::string contents(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SampleInstallerTest, TheBundledSampleIsCopiedOnceAndNeverOverwritten) {
    testsupport::TemporaryFolder folder;
    const fs::path source = fs::path(TALVOR_SOURCE_DIR) / "data/samples/Hello";
    // Neither docs nor the folders below it exist yet, so install has to make the whole chain.
    const fs::path samples = folder.path() / "docs/TALVOR Pro/Samples";

    const auto first = SampleInstaller::install(source, samples);
    ASSERT_TRUE(first.error.empty()) << first.error;
    EXPECT_TRUE(first.copied);
    EXPECT_EQ(first.workspace, (samples / "Hello/Hello.cws").string());
    EXPECT_TRUE(fs::exists(samples / "Hello/Hello.cwi"));
    EXPECT_TRUE(fs::exists(samples / "Hello/src/Hello.java"));

    // The user's changes survive the next start.
    std::ofstream(samples / "Hello/src/Hello.java", std::ios::trunc) << "class Mine {}";
    const auto second = SampleInstaller::install(source, samples);
    // Nothing was copied, yet this is no failure: the workspace path comes back as before, so a
    // caller can open it the same way on each start.
    EXPECT_FALSE(second.copied);
    EXPECT_EQ(second.workspace, first.workspace);
    EXPECT_EQ(contents(samples / "Hello/src/Hello.java"), "class Mine {}");
}

TEST(SampleInstallerTest, FailuresAreReportedAndLeaveNothingHalfMade) {
    testsupport::TemporaryFolder folder;
    const auto missing = SampleInstaller::install(folder.path() / "nowhere/Hello", folder.path() / "out");
    EXPECT_TRUE(missing.workspace.empty());
    EXPECT_NE(missing.error.find("missing"), std::string::npos) << missing.error;

    // A file where the samples folder should be: nothing can be made below it.
    const fs::path blocked = folder.path() / "blocked";
    // The temporary stream closes at the end of the statement, so the file is complete before
    // install meets it.
    std::ofstream(blocked) << "x";
    const auto refused =
        SampleInstaller::install(fs::path(TALVOR_SOURCE_DIR) / "data/samples/Hello", blocked / "Samples");
    EXPECT_TRUE(refused.workspace.empty());
    EXPECT_NE(refused.error.find("Cannot copy"), std::string::npos) << refused.error;
    // The file in the way must not be removed or emptied to make room for the folder.
    EXPECT_EQ(contents(blocked), "x");
}

} // namespace

} // namespace talvor
