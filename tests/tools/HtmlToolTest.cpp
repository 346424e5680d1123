/*
 * Runs the TALVOR_HTML program as a child process and compares its exit status and printed text
 * with what is expected. The dump, summary and tab-width tests read fixture pages from the source
 * tree, while the tag library test writes its own descriptor into a temporary folder. Each run is
 * a fresh process, so the tests share nothing but the fixture path and can run in any order.
 */
#include "support/ProgramRun.h"
#include "support/TemporaryFolder.h"

#include "core/FileUtils.h"

#include <gtest/gtest.h>

#include <string>

namespace talvor {

namespace {

// Ends in a slash because file names are appended to it directly.
const std::string kFixtures = std::string(TALVOR_FIXTURES_DIR) + "/web/";

// The tag trees, unmatched end tags and diagnostics of the page fixtures, and the tokens of a
// script file, against their golden dumps.
TEST(HtmlToolTest, DumpsMatchTheirGoldens) {
    for (const char* name : {"scripts.html", "blocks.jsp", "broken.html", "broken-pi.jsp",
                             "broken-cdata.html", "broken-jsp-end.jsp", "lib.js"}) {
        SCOPED_TRACE(name);
        std::string expected;
        // A golden that can't be read ends the whole test here, while a mismatch below lets the
        // remaining fixtures run.
        ASSERT_TRUE(talvor::readRegularFile(kFixtures + name + ".expected", expected));
        const testsupport::ProgramRun run = testsupport::runProgram({TALVOR_HTML, kFixtures + name});
        EXPECT_TRUE(run.status.succeeded());
        EXPECT_EQ(run.output, expected);
    }
}

TEST(HtmlToolTest, SummaryCountsFilesBytesTagsAndErrors) {
    const testsupport::ProgramRun run = testsupport::runProgram(
        {TALVOR_HTML, "--summary", kFixtures + "scripts.html", kFixtures + "broken.html"});
    // Errors found in a page don't fail the run: the status is success although 16 are counted.
    EXPECT_TRUE(run.status.succeeded());
    std::string scripts;
    std::string broken;
    ASSERT_TRUE(talvor::readRegularFile(kFixtures + "scripts.html", scripts));
    ASSERT_TRUE(talvor::readRegularFile(kFixtures + "broken.html", broken));
    // The byte total follows the fixtures' sizes, but the tag and error counts are fixed and must
    // be updated when either page changes.
    EXPECT_EQ(run.output,
              "files 2, bytes " + std::to_string(scripts.size() + broken.size()) + ", tags 22, errors 16\n");
}

TEST(HtmlToolTest, TabWidthMovesColumns) {
    const testsupport::ProgramRun run =
        testsupport::runProgram({TALVOR_HTML, "--tab", "4", kFixtures + "scripts.html"});
    // Column 5 is where text after one leading tab of width 4 starts, counting from 1.
    EXPECT_NE(run.output.find("    4:5 4:19 8 <title>\n"), std::string::npos) << run.output;
}

TEST(HtmlToolTest, TaglibsPrintsTheThreeMaps) {
    testsupport::TemporaryFolder folder;
    // The blanks around the URI must be gone from the printed map.
    folder.write("WEB-INF/t.tld", "<taglib><uri> urn:t </uri></taglib>");
    const testsupport::ProgramRun run =
        testsupport::runProgram({TALVOR_HTML, "--taglibs", folder.path().string()});
    EXPECT_TRUE(run.status.succeeded());
    // With no web.xml in the folder, its heading stands without entries. The text from "default:"
    // on is cut off before the exact comparison.
    EXPECT_EQ(run.output.substr(0, run.output.find("default:")),
              "web.xml:\ntld:\n  urn:t -> " + folder.path().string() + "/WEB-INF/t.tld\n");
    EXPECT_NE(run.output.find("  http://java.sun.com/jsp/jstl/core -> "), std::string::npos);

    // The library a URI names, read from its descriptor; a URI that names none fails.
    folder.write("WEB-INF/t.tld", "<taglib><short-name>t</short-name><uri>urn:t</uri>"
                                  "<tag><name>a</name></tag><tag><name>b</name></tag></taglib>");
    const testsupport::ProgramRun named =
        testsupport::runProgram({TALVOR_HTML, "--taglibs", folder.path().string(), "--uri", "urn:t"});
    EXPECT_TRUE(named.status.succeeded());
    EXPECT_NE(named.output.find("uri urn:t -> " + folder.path().string() +
                                "/WEB-INF/t.tld\n  short-name t\n  tags a b\n"),
              std::string::npos)
        << named.output;
    const testsupport::ProgramRun missing =
        testsupport::runProgram({TALVOR_HTML, "--taglibs", folder.path().string(), "--uri", "urn:none"});
    EXPECT_FALSE(missing.status.succeeded());
    // The message is expected in the standard output, beside the failing status.
    EXPECT_NE(missing.output.find("uri urn:none: no library\n"), std::string::npos);
}

} // namespace

} // namespace talvor
