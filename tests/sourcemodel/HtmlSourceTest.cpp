/*
 * Checks the markup source file: parsing from disk or from a stream yields a tag tree that carries
 * its own unmatched end tags and diagnostics, and unreadable input throws instead of giving an
 * empty tree. A second parse works on the same file object, so the tests also check that nothing
 * of the earlier text is left.
 */
#include "sourcemodel/HtmlSource.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

namespace talvor {

namespace {

// The markup driver through the source-file interface the project's parse threads use.
TEST(HtmlSourceTest, ParsesAPageIntoItsTagTree) {
    testsupport::TemporaryFolder folder;
    const std::string path = folder.write("index.jsp", "<html>\n<body><p>a</b></body>\n</html>\n\"");
    std::unique_ptr<SourceFileInfo> file = std::make_unique<HtmlSource>();
    file->setPath(String(path));
    file->parseFile(8, nullptr, 0);

    talvor::MarkupTags* tags = file->getTagTree();
    ASSERT_NE(tags, nullptr);
    ASSERT_TRUE(tags->root());
    EXPECT_EQ(tags->root()->getFirstChild()->getText(), "<html>");
    auto* tree = dynamic_cast<HtmlTagTree*>(tags);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->tagsByLine.size(), 3u);
    ASSERT_EQ(tree->unmatchedEndTags.size(), 1u);
    EXPECT_EQ(tree->unmatchedEndTags.front()->getText(), "</b>");
    ASSERT_EQ(tree->diagnostics.size(), 1u);
    EXPECT_EQ(tree->diagnostics.front().message, "unexpected char: '\"'");
    EXPECT_TRUE(file->errors.empty()) << "markup diagnostics stay with the tree";

    // The editor's text replaces the tree; the stream's tags are the ones kept.
    std::istringstream edited("<div></div>");
    file->parseEditorText(edited, 8, nullptr, 0, 0);
    // Read through the pointer taken before the second parse: the tree object stays and its
    // contents are replaced.
    EXPECT_EQ(tree->tagsByLine.size(), 1u);
    EXPECT_TRUE(tree->diagnostics.empty());
    EXPECT_TRUE(tree->unmatchedEndTags.empty());
}

TEST(HtmlSourceTest, UnreadableInputIsAnError) {
    HtmlSource file;
    std::istringstream failed;
    // Failed before anything is read, so the throw must come from the stream's state.
    failed.setstate(std::ios::failbit);
    EXPECT_THROW(file.parseStream(failed, "x.html", 8, nullptr, 0, 0), std::runtime_error);
    file.setPath(String("/nonexistent/x.html"));
    EXPECT_THROW(file.parseFile(8, nullptr, 0), std::runtime_error);
}

TEST(HtmlSourceTest, MarkupFileNames) {
    for (const char* name : {"a.jsp", "a.html", "a.HTM", "a.xml", "a.asp", "dir/a.php"})
        EXPECT_TRUE(HtmlSource::isMarkupFileName(name)) << name;
    // Near misses: a longer extension, no dot at all, a dot in the folder part only, and a dot
    // with nothing after it.
    for (const char* name : {"a.java", "a.js", "html", "a.jspx", "dir.jsp/a", "a."})
        EXPECT_FALSE(HtmlSource::isMarkupFileName(name)) << name;
}

} // namespace

} // namespace talvor
