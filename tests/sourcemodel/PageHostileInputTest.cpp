// Pages no browser would accept end in bounded time, with every construct that runs to the end of
// the input taking the rest and nothing escaping the driver.

#include "parsers/java/TAdvNode.h"
#include "parsers/web/HtmlTagTree.h"
#include "sourcemodel/HtmlSource.h"
#include "sourcemodel/PageParse.h"

#include "core/FileUtils.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

namespace talvor {

namespace {

const TAdvNode& adv(const NodeRef& node) {
    return *TAdvNode::from(node);
}

struct Parsed {
    HtmlTagTree tree;
    std::string diagnostics; // "line:column message" each
};

void parse(std::string page, Parsed& out) {
    PageParse::run(std::move(page), "hostile.html", 8, out.tree);
    out.tree.buildHierarchy();
    for (const ParseError& error : out.tree.diagnostics)
        out.diagnostics += std::to_string(error.getLine()) + ':' + std::to_string(error.getColumn()) + ' ' +
                           error.message + '\n';
}

TEST(PageHostileInputTest, UnterminatedConstructsTakeTheRest) {
    struct Case {
        const char* name;
        const char* page;
        std::size_t tags;
        const char* diagnostics;
    } cases[] = {
        {"comment", "<p>\n<!-- <b> <i>", 1, "2:13 missing '-->'\n"},
        {"script", "<p>\n<script> x = '<b>'; <i>", 2, ""},
        {"JSP block (a node taking the rest)", "<p>\n<% out.print(\"<b>\"); <i>", 2, "2:25 missing '%>'\n"},
        {"attribute string", "<p>\n<a href=\"x> <b> <i>", 2, ""},
        {"script block comment", "<script>/* </script> <p>", 1, ""},
    };
    // A construct that takes the rest hides the tags inside it: the comment leaves only the p tag
    // to count, while a script, a JSP block or the open a tag counts as one itself. The reported
    // column lies just past the last character: the comment's line has 12 characters, hence 13.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Parsed parsed;
        parse(c.page, parsed);
        EXPECT_EQ(parsed.tree.tagsByLine.size(), c.tags);
        EXPECT_EQ(parsed.diagnostics, c.diagnostics);
    }
}

TEST(PageHostileInputTest, DeepNestingAndManyOpenTags) {
    constexpr int kDepth = 100000;
    std::string nested;
    for (int i = 0; i < kDepth; ++i)
        nested += "<div>";
    for (int i = 0; i < kDepth; ++i)
        nested += "</div>";
    Parsed deep;
    parse(std::move(nested), deep);
    ASSERT_EQ(deep.tree.tagsByLine.size(), static_cast<std::size_t>(kDepth));
    int depth = 0;
    // Only first children are followed, so the count reaches kDepth only when each div holds the
    // next one. A sibling or a div closed too early would cut the chain short.
    for (NodeRef node = deep.tree.root()->getFirstChild(); node; node = node->getFirstChild())
        ++depth;
    EXPECT_EQ(depth, kDepth);
    EXPECT_TRUE(deep.tree.unmatchedEndTags.empty());

    constexpr int kOpen = 200000;
    std::string open;
    for (int i = 0; i < kOpen; ++i)
        open += "<p>";
    Parsed flat;
    parse(std::move(open), flat);
    int children = 0;
    // The unclosed tags are expected side by side below the root, so they are counted as siblings
    // here and not as depth.
    for (NodeRef node = flat.tree.root()->getFirstChild(); node; node = node->getNextSibling())
        ++children;
    EXPECT_EQ(children, kOpen) << "open tags contain nothing";
}

TEST(PageHostileInputTest, HugeAttributeValue) {
    constexpr std::size_t kValue = 50u << 20;
    std::string page = "<a title=\"";
    page.append(kValue, 'x');
    page += "\">t</a><p>";
    Parsed parsed;
    parse(std::move(page), parsed);
    ASSERT_EQ(parsed.tree.tagsByLine.size(), 2u);
    const TAdvNode& a = adv(parsed.tree.tagsByLine.begin()->second);
    // The start tag has 10 characters before the value and 2 after it, hence 12. The t that
    // follows stands in column kValue + 13, and the expected end column is the next one, where the
    // closing tag begins.
    EXPECT_EQ(a.getText().size(), kValue + 12);
    EXPECT_EQ(a.getEndColumn(), static_cast<int>(kValue) + 14);
}

TEST(PageHostileInputTest, RandomBytesAndInvalidUtf8) {
    // The seed is fixed so that a failing round can be repeated. The generator lives outside the
    // loop and runs on, so the rounds do not all get the same bytes.
    std::mt19937 random(20261212U);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 4; ++round) {
        std::string bytes(256 * 1024, '\0');
        for (char& c : bytes)
            c = static_cast<char>(byte(random));
        if (round % 2 == 1)
            bytes = "<script>" + bytes; // the rest as script
        HtmlSource file;
        std::istringstream in(bytes);
        EXPECT_NO_THROW(file.parseStream(in, "random.html", 8, nullptr, 0, 0));
        // The texts are thrown away: the loop is there to run the display code over whatever tags
        // the random bytes produced.
        for (const auto& [line, node] : file.getTagTree()->tagsByLine)
            HtmlTagTree::tagDisplayText(node);
    }
}

TEST(PageHostileInputTest, EveryPrefixOfAJspPage) {
    std::string page;
    ASSERT_TRUE(talvor::readRegularFile(std::string(TALVOR_FIXTURES_DIR) + "/web/blocks.jsp", page));
    // The bound is inclusive, so the empty page and the whole page are tried as well as a cut
    // after each byte between them.
    for (std::size_t length = 0; length <= page.size(); ++length) {
        Parsed parsed;
        parse(page.substr(0, length), parsed);
        for (const ParseError& error : parsed.tree.diagnostics)
            ASSERT_GE(error.getLine(), 1) << "prefix " << length;
    }
}

} // namespace

} // namespace talvor
