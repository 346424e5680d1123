/*
 * Feeds tags to the tag tree, as hand-made tokens or through a real page parse, and compares the
 * result with a one-line text form. Tests of nesting add the tags first and then call
 * buildHierarchy; the text form walks children and siblings from the root and appends the end tags
 * that found no partner. Further tests query the tree by position, check names and display texts,
 * and swap in a small element table. The last table runs pages with scripts or a cut-off JSP block
 * and checks tag places and diagnostics.
 */
#include "parsers/web/HtmlTagTree.h"
#include "parsers/java/TAdvNode.h"
#include "parsers/web/HTMLTokenTypes.hpp"
#include "sourcemodel/PageParse.h"
#include "symbols/SymbolsDatabase.h"

#include <antlr/CommonToken.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talvor {

namespace {

// A token in short form for the tables below. The type is a generic tag unless a row names
// another, as those for JSP blocks and declarations do.
struct Tag {
    std::string text;
    int line;
    int column;
    int type = HTMLTokenTypes::GENERIC_TAG;
};

// Turns a row into a token with its place set. The returned reference owns the token by count, so
// nobody deletes it by hand.
antlr::RefToken token(const Tag& tag) {
    antlr::RefToken t(new antlr::CommonToken(tag.type, tag.text));
    t->setLine(tag.line);
    t->setColumn(tag.column);
    return t;
}

// Gives access to the start and end places of a node. The result is dereferenced unchecked, so the
// node must be one that came from the tag tree.
const TAdvNode& adv(const NodeRef& node) {
    return *TAdvNode::from(node);
}

// "text start-end/length" for every placed node, children in braces; then the unmatched end tags.
std::string describe(const NodeRef& first) {
    std::string out;
    // Follows the sibling chain; a null first node gives an empty string.
    for (NodeRef node = first; node; node = node->getNextSibling()) {
        const TAdvNode& tag = adv(node);
        if (!out.empty())
            out += ' ';
        // An element that was not closed has -1 as end line and column, so "<p> 1:6--1:-1/0" reads
        // as a start at 1:6, a dash, an end of -1:-1 and an end tag of length 0.
        out += tag.getText() + ' ' + std::to_string(tag.getStartLine()) + ':' +
               std::to_string(tag.getStartColumn()) + '-' + std::to_string(tag.getEndLine()) + ':' +
               std::to_string(tag.getEndColumn()) + '/' + std::to_string(HtmlTagTree::endTagLength(node));
        if (node->getFirstChild())
            out += " {" + describe(node->getFirstChild()) + '}';
    }
    return out;
}

// The root itself is not printed, it just holds the top-level tags. A tree that got no tags has no
// root, which shows as "(no root)".
std::string describe(const HtmlTagTree& tree) {
    std::string out = tree.root() ? describe(tree.root()->getFirstChild()) : "(no root)";
    for (const antlr::RefToken& end : tree.unmatchedEndTags)
        out += " unmatched " + end->getText();
    return out;
}

// The tag tree's pairing and nesting, fed the tokens a parse gives it.
TEST(HtmlTagTreeTest, PairingAndNesting) {
    struct Case {
        const char* name;
        std::vector<Tag> tags;
        // For an element the end is where its end tag begins: the outer div reads 1:1-4:1/6
        // because its end tag starts at 4:1 and has six characters. A JSP block has no end tag and
        // ends behind its last character, so the six characters of <%=x%> from 2:4 give 2:10.
        std::string tree;
    } cases[] = {
        {"self-closing tag contains nothing",
         {{"<br/>", 1, 1}, {"<p>", 1, 6}},
         "<br/> 1:1-1:1/0 <p> 1:6--1:-1/0"},
        {"declaration closes itself, marked section is no node",
         {{"<!DOCTYPE html>", 1, 1, HTMLTokenTypes::OTHER_TAGS},
          {"<![CDATA[x]]>", 2, 1, HTMLTokenTypes::OTHER_TAGS}},
         "<!DOCTYPE html> 1:1-1:1/0"},
        {"list items stay open",
         {{"<ul>", 1, 1}, {"<li>", 1, 5}, {"<li>", 1, 12}, {"</ul>", 1, 19}},
         "<ul> 1:1-1:19/5 {<li> 1:5--1:-1/0 <li> 1:12--1:-1/0}"},
        {"nested tags of one name pair innermost first",
         {{"<div>", 1, 1}, {"<div>", 2, 1}, {"</div>", 3, 1}, {"</div>", 4, 1}},
         "<div> 1:1-4:1/6 {<div> 2:1-3:1/6}"},
        {"end tag without start tag",
         {{"<p>", 1, 1}, {"</b>", 1, 4}, {"</p>", 1, 8}},
         "<p> 1:1-1:8/4 unmatched </b>"},
        {"names pair without regard to case", {{"<P>", 1, 1}, {"</p >", 1, 5}}, "<P> 1:1-1:5/5"},
        {"void element closes itself; its end tag is unmatched",
         {{"<BR>", 1, 1}, {"</br>", 1, 5}},
         "<BR> 1:1-1:1/0 unmatched </br>"},
        {"siblings after a closed element",
         {{"<a>", 1, 1}, {"</a>", 1, 4}, {"<b>", 1, 8}, {"<i>", 1, 11}, {"</i>", 1, 14}, {"</b>", 1, 18}},
         "<a> 1:1-1:4/4 <b> 1:8-1:18/4 {<i> 1:11-1:14/4}"},
        {"JSP blocks are leaves where they stand, also right before a tag",
         {{"<%@ page x %>", 1, 1, HTMLTokenTypes::JSP_CODE_BEGIN},
          {"<p>", 2, 1},
          {"<%=x%>", 2, 4, HTMLTokenTypes::JSP_CODE_BEGIN},
          {"<b>", 2, 10},
          {"</b>", 2, 13},
          {"</p>", 2, 17}},
         "<%@ page x %> 1:1-1:14/0 <p> 2:1-2:17/4 {<%=x%> 2:4-2:10/0 <b> 2:10-2:13/4}"},
        {"no tag, no root", {}, "(no root)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh tree for each case, as the tags of one would otherwise join those of the next.
        HtmlTagTree tree;
        for (const Tag& tag : c.tags)
            tree.addTag(token(tag));
        // Children and siblings are read after this call, when all tags of the case are in.
        tree.buildHierarchy();
        EXPECT_EQ(describe(tree), c.tree);
    }
}

TEST(HtmlTagTreeTest, JspBlockLookupAndNames) {
    HtmlTagTree tree;
    tree.addTag(token({"<%@ page import=\"x\" %>", 1, 1, HTMLTokenTypes::JSP_CODE_BEGIN}));
    tree.addTag(token({"<%=x%>", 2, 1, HTMLTokenTypes::JSP_CODE_BEGIN}));
    tree.addTag(token({"<% code %>", 3, 1, HTMLTokenTypes::JSP_CODE_BEGIN}));
    EXPECT_EQ(tree.findJspBlockAt(1, 5, true)->getText(), "<%@ page import=\"x\" %>");
    EXPECT_EQ(tree.findJspBlockAt(2, 3, false)->getText(), "<%=x%>") << "kept under its kind, %=";
    // Blocks are filed under the marks that open them, less the angle bracket: %@ for a directive,
    // %= for an expression, % for a scriptlet.
    EXPECT_EQ(tree.tagsByWrittenName.count("%="), 1u);
    EXPECT_EQ(tree.findJspBlockAt(3, 4, false)->getText(), "<% code %>");
    EXPECT_FALSE(tree.findJspBlockAt(3, 4, true));
    // The expected order is that of the addTag calls above; ascending string order would put "%"
    // first.
    EXPECT_EQ(std::vector<std::string>(tree.jspBlockNames.begin(), tree.jspBlockNames.end()),
              (std::vector<std::string>{"%@", "%=", "%"}));
    EXPECT_EQ(HtmlTagTree::closingTagText(tree.tagsByLine.begin()->second), "%");
    EXPECT_EQ(HtmlTagTree::tagDisplayText(tree.tagsByLine.begin()->second), "<%@ page import=\"x\" %>");
}

// A real parse: every JSP block outside tags becomes a node, whole, under its kind; a JSP comment and
// a block inside a tag's attributes do not; the scriptlet lookup answers inside each block only.
TEST(HtmlTagTreeTest, ParsedPageKeepsItsJspBlocks) {
    const std::string page =
        "<%-- <p> --%>\n<%@ page x %>\n<p title=\"<%= t %>\"><%=x%></p>\n<%\n  int i;\n%>";
    HtmlTagTree tree;
    PageParse::run(page, "page.jsp", 8, tree);
    tree.buildHierarchy();
    EXPECT_EQ(describe(tree),
              "<%@ page x %> 2:1-2:14/0 <p title=\"<%= t %>\"> 3:1-3:27/4 {<%=x%> 3:21-3:27/0} "
              "<%\n  int i;\n%> 4:1-6:3/0");
    EXPECT_TRUE(tree.diagnostics.empty());
    // The end place is exclusive: the directive's last character is in column 13, so 2:14 finds
    // nothing. 3:12 lies in the attribute's block, which is no node of its own, and 5:3 is on the
    // middle line of the scriptlet from 4:1 to 6:3.
    const struct {
        int line;
        int column;
        bool directivesOnly;
        const char* block; // null: none
    } lookups[] = {
        {2, 5, true, "<%@ page x %>"}, {2, 14, false, nullptr}, {3, 22, false, "<%=x%>"},
        {3, 22, true, nullptr},        {3, 12, false, nullptr}, {5, 3, false, "<%\n  int i;\n%>"},
        {1, 3, false, nullptr},
    };
    for (const auto& k : lookups) {
        SCOPED_TRACE(std::to_string(k.line) + ":" + std::to_string(k.column));
        const NodeRef found = tree.findJspBlockAt(k.line, k.column, k.directivesOnly);
        // A missing block becomes "(none)" on both sides, so no null node is dereferenced and a
        // mismatch prints as text.
        EXPECT_EQ(found ? found->getText() : std::string("(none)"), k.block ? k.block : "(none)");
    }
}

// Offsets of a text's lines, as the editor's find-column gives them (no tabs here).
class TextColumns : public HtmlTagTree::ColumnFinder {
public:
    // Notes where each line begins: 0 for the first, then one past each line feed. The page of the
    // next test gives 0, 16, 27 and 34.
    explicit TextColumns(const std::string& text) {
        starts_.push_back(0);
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n')
                starts_.push_back(static_cast<long>(i + 1));
        }
    }
    long offsetAt(int line, int column) const override { return starts_[line - 1] + column; }

private:
    std::vector<long> starts_;
};

TEST(HtmlTagTreeTest, PositionQueriesAndTexts) {
    const std::string page = "<div class=\"a\">\n  <b>x</b>\n</div>\n";
    HtmlTagTree tree;
    PageParse::run(page, "page.html", 8, tree);
    tree.buildHierarchy();
    const TextColumns columns(page);
    EXPECT_EQ(tree.findTagAt(1, 3, columns)->getText(), "<div class=\"a\">");
    EXPECT_FALSE(tree.findTagAt(1, 0, columns)) << "the first character is no inner position";
    EXPECT_EQ(tree.findTagAt(2, 3, columns)->getText(), "<b>");
    // Offset 16 + 5 = 21 is the x. The element encloses it, but its tag text does not, so no tag
    // answers.
    EXPECT_FALSE(tree.findTagAt(2, 5, columns)) << "text between tags";
    // The same position, the column counted from 1, ends included.
    EXPECT_EQ(tree.findTagAtStartOrEnd(2, 3, columns)->getText(), "<b>");
    EXPECT_EQ(tree.findTagAtStartOrEnd(3, 2, columns)->getText(), "<div class=\"a\">") << "in the end tag";
    EXPECT_EQ(tree.findMarkupTagAt(2, 3, columns)->getText(), "<b>");

    const NodeRef div = tree.root()->getFirstChild();
    EXPECT_EQ(HtmlTagTree::tagDisplayText(div), "<div>");
    EXPECT_EQ(HtmlTagTree::closingTagText(div), "div");
    // A null node is allowed and gives an empty text, so a lookup that found nothing can be passed
    // on directly.
    EXPECT_EQ(HtmlTagTree::tagDisplayText(NodeRef()), "");
}

// The name holds the valid pair C3 A9 and then FF, a byte that occurs nowhere in UTF-8. The pair
// is kept, and FF becomes EF BF BD, the encoding of U+FFFD.
TEST(HtmlTagTreeTest, DisplayTextReplacesInvalidUtf8) {
    HtmlTagTree tree;
    // addTag returns the node it made, and the text functions need no hierarchy.
    const NodeRef node = tree.addTag(token({"<h\xC3\xA9\xFF x>", 1, 1}));
    EXPECT_EQ(HtmlTagTree::tagDisplayText(node), "<h\xC3\xA9\xEF\xBF\xBD>");
    EXPECT_EQ(HtmlTagTree::closingTagText(tree.addTag(token({"<br>", 1, 9}))), "") << "void element";
}

// The tree ends elements as its element table says; the database's table, which the markup
// model fills, holds HTML's void elements.
TEST(HtmlTagTreeTest, ElementTableDecidesHowElementsEnd) {
    const MarkupMaps::Map& database = HtmlTagTree::elementTable();
    // Compares addresses: the tree must use the database's own map and not a copy.
    EXPECT_EQ(&database, &SymbolsDatabase::global().markupMaps().elements());
    EXPECT_EQ(database.at("br").endTagKind, "F");
    EXPECT_EQ(database.count("p"), 0u);
    EXPECT_FALSE(SymbolsDatabase::global().markupMaps().sets().empty());

    // "O" makes the end tag optional, "F" means the element has none, and a name without an entry,
    // such as ul, requires one. br has no entry here, unlike in the database's table.
    const MarkupMaps::Map table = {{"li", {"O"}}, {"hr", {"F"}}};
    HtmlTagTree tree(table);
    for (const Tag& tag : std::vector<Tag>{{"<ul>", 1, 1}, {"<li>", 1, 5}, {"<hr>", 1, 9}, {"<br>", 1, 13}})
        tree.addTag(token(tag));
    for (const Tag& tag :
         std::vector<Tag>{{"</li>", 1, 17}, {"</hr>", 1, 22}, {"</br>", 1, 27}, {"</ul>", 1, 32}})
        tree.addTag(token(tag));
    tree.buildHierarchy();
    // li ends optionally (0:0) and takes no end tag; hr closes itself; br needs its end tag here.
    EXPECT_EQ(
        describe(tree),
        "<ul> 1:1-1:32/5 {<li> 1:5-0:0/0 <hr> 1:9-1:9/0 <br> 1:13-1:27/5} unmatched </li> unmatched </hr>");
    EXPECT_EQ(HtmlTagTree::endTagKind(table, "li"), HtmlTagTree::EndTagKind::Optional);
    EXPECT_EQ(HtmlTagTree::endTagKind(table, "ul"), HtmlTagTree::EndTagKind::Required);
}

// One parsed page in comparable form. parse appends to both strings, so each page needs a fresh
// object.
struct Parsed {
    HtmlTagTree tree;
    std::string tags;        // "text@line:column" of every tag, line order
    std::string diagnostics; // "line:column message" each
};

void parse(const std::string& page, Parsed& out) {
    PageParse::run(page, "page.html", 8, out.tree);
    out.tree.buildHierarchy();
    // Lists the tags by line, without regard to nesting. The end place is written too, so
    // "<p>@1:19--1:-1 " is a tag at 1:19 that was not closed.
    for (const auto& [line, node] : out.tree.tagsByLine) {
        const TAdvNode& tag = adv(node);
        out.tags += tag.getText() + '@' + std::to_string(tag.getStartLine()) + ':' +
                    std::to_string(tag.getStartColumn()) + '-' + std::to_string(tag.getEndLine()) + ':' +
                    std::to_string(tag.getEndColumn()) + ' ';
    }
    for (const ParseError& error : out.tree.diagnostics)
        out.diagnostics += std::to_string(error.getLine()) + ':' + std::to_string(error.getColumn()) + ' ' +
                           error.message + '\n';
}

// One row per fault of the page recognisers that a sound form fixes.
TEST(HtmlTagTreeTest, FaultTable) {
    // The columns can be checked by hand. In the first row the start tag takes columns 1 to 8 and
    // x column 9; the end tag begins at 10, which is the script's end place, and its nine
    // characters put the next tag at 19.
    struct Case {
        const char* fault;
        const char* page;
        const char* tags;
        // Empty in the rows with a script, even where the script holds a malformed number or
        // string: such errors are not among the tree's diagnostics.
        const char* diagnostics;
    } cases[] = {
        {"F1: a tag right after the script's end tag reaches the tree", "<script>x</script><p>",
         "<script>@1:1-1:10 <p>@1:19--1:-1 ", ""},
        {"F2: a division with blanks does not open a regular expression", "<script>x = a / b; </script><p>",
         "<script>@1:1-1:20 <p>@1:29--1:-1 ", ""},
        {"F3: a less-than and slash that end no script count their columns once",
         "<script>a</x/2;</script><i>", "<script>@1:1-1:16 <i>@1:25--1:-1 ", ""},
        {"F4: a line end inside the end tag counts", "<script>x</script\n>\n<p>",
         "<script>@1:1-1:10 <p>@3:1--1:-1 ", ""},
        {"F4: a line end after an unterminated string counts", "<script>'abc\n</script>\n<p>",
         "<script>@1:1-2:1 <p>@3:1--1:-1 ", ""},
        {"F5: a hexadecimal number without digits ends there", "<script>a = 0x;</script><p>",
         "<script>@1:1-1:16 <p>@1:25--1:-1 ", ""},
        {"F5: an exponent without digits ends there", "<script>1e</script><p>",
         "<script>@1:1-1:11 <p>@1:20--1:-1 ", ""},
        {"F5: a bad escape ends the escape", "<script>'\\8'</script><p>", "<script>@1:1-1:13 <p>@1:22--1:-1 ",
         ""},
        {"F5: a malformed end tag ends at its > and closes the script", "<script>x</script foo><p>",
         "<script>@1:1-1:10 <p>@1:23--1:-1 ", ""},
        {"F6: a JSP block cut short at the end is a wrong tag at its place", "a\n <%x", "",
         "2:2 Wrong tag: <%x\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        Parsed parsed;
        parse(c.page, parsed);
        EXPECT_EQ(parsed.tags, c.tags);
        EXPECT_EQ(parsed.diagnostics, c.diagnostics);
    }
}

} // namespace

} // namespace talvor
