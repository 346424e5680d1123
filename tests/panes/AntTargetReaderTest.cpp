/*
 * Checks that AntTargetReader::read turns a build file on disk into a list of target names with
 * their lines, a valid flag and an error text. Each input goes through a TemporaryFolder and is
 * read back by its path. One test runs over small texts, good and bad, and the other over paths
 * that must be refused with nothing listed.
 */
#include "panes/AntTargetReader.h"
#include "core/BoundedXml.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talvor {
namespace {

using Targets = std::vector<std::pair<std::string, int>>;

// Flattens the list so that one comparison covers names, lines and order together.
Targets pairs(const AntTargetList& list) {
    Targets out;
    for (const AntTarget& target : list.targets)
        out.emplace_back(target.name, target.line);
    return out;
}

TEST(AntTargetReaderTest, ListsTargetsWithTheirLines) {
    testsupport::TemporaryFolder folder;
    const struct {
        const char* what;
        std::string text;
        bool valid;
        Targets targets;
    } cases[] = {
        {"targets with other elements between",
         "<?xml version=\"1.0\"?>\n"
         "<project name=\"demo\" default=\"jar\">\n"
         "  <property name=\"src\" value=\"src\"/>\n"
         "  <target name=\"init\">\n"
         "    <mkdir dir=\"out\"/>\n"
         "  </target>\n"
         "  <path id=\"cp\"/>\n"
         "  <taskdef name=\"x\" classname=\"X\"/>\n"
         "  <target name=\"compile\" depends=\"init\"/>\n"
         "  <!-- <target name=\"commented\"/> -->\n"
         "\n"
         "  <target name=\"jar\"/>\n"
         "</project>\n",
         true,
         {{"init", 4}, {"compile", 9}, {"jar", 12}}},
        {"no targets", "<project/>", true, {}},
        {"a target without a name ends the list",
         "<project>\n<target name=\"a\"/>\n<target/>\n<target name=\"c\"/>\n</project>",
         false,
         {{"a", 2}}},
        {"root not project", "<antlib>\n<target name=\"a\"/>\n</antlib>", false, {}},
        {"not well-formed", "<project>\n<target name=\"a\">\n</project>", false, {}},
        {"nested target is not a target of the project",
         "<project>\n<sequential><target name=\"inner\"/></sequential>\n</project>",
         true,
         {}},
    };
    for (const auto& c : cases) {
        const std::string path = folder.write("build.xml", c.text);
        const AntTargetList list = AntTargetReader::read(path);
        EXPECT_EQ(list.valid, c.valid) << c.what;
        // Compared for invalid files too: a target read before a nameless one stays listed, while
        // a text that is not well-formed yields none, though its target has a name.
        EXPECT_EQ(pairs(list), c.targets) << c.what;
        EXPECT_EQ(list.error.empty(), c.valid) << c.what << ": " << list.error;
    }
}

TEST(AntTargetReaderTest, RefusesWhatIsNotABuildFile) {
    testsupport::TemporaryFolder folder;
    // Larger than the reader takes: refused before parsing.
    std::string large = "<project>";
    // The padding alone fills the limit, so the tags around it push the file over. The text stays
    // well-formed, which leaves size as the only ground for refusal.
    large.append(kMaxXmlFileBytes, ' ');
    large += "<target name=\"late\"/></project>";
    const std::string oversized = folder.write("big/build.xml", large);
    // A directory bearing the build file's name: the path exists but is no file to read.
    std::filesystem::create_directories(folder / "dir/build.xml");
    for (const std::string& path : {oversized, folder / "missing/build.xml", folder / "dir/build.xml"}) {
        const AntTargetList list = AntTargetReader::read(path);
        EXPECT_FALSE(list.valid) << path;
        EXPECT_TRUE(list.targets.empty()) << path;
        EXPECT_FALSE(list.error.empty()) << path;
    }
}

} // namespace
} // namespace talvor
