#pragma once

#include "symbols/MarkupMaps.h"
#include "symbols/MarkupTags.h"
#include "symbols/ParseError.h"

#include "symbols/ModelNode.h"
#include "symbols/SyntaxTree.h"

#include <antlr/TokenRefCount.hpp>

#include <deque>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace talvor {

class TAdvNode;

// The tags of one page, as its parse met them: start tags, declarations and JSP blocks become
// nodes (TAdvNode: the whole tag text, the tag token's type and start; a JSP block is kept under
// its kind, "%@", "%=", "%!" or "%"), end tags close the nearest open start tag of their name, and
// buildHierarchy nests the tags under a root by their ranges. A node's end is (-1, -1) while it is
// open, its own start when it closes itself, (0, 0) for an optional end tag, the end tag's start
// once one closed it (then the node's column field, getColumn, holds the end tag's length), and
// for a JSP block the place just after its last byte. The parse fills a tree of its own, outside
// the database locks; readers use a file's tree under the database's write mutex. The nodes live
// in the tree's arena: a node answered by a query is valid while the tree holds it.
class HtmlTagTree : public talvor::MarkupTags {
public:
    // How an element ends, by its name in lower case, as an element table says.
    enum class EndTagKind { Required, Forbidden, Optional };
    static EndTagKind endTagKind(const MarkupMaps::Map& elements, std::string_view lowerName);
    // The markup model's element tables: HTML's void elements have no end tag.
    static void fillElementTables(MarkupMaps::SetMap& sets, MarkupMaps::Map& elements);
    // The symbol database's element table, filled first when it is not yet.
    static const MarkupMaps::Map& elementTable();

    // A tree that ends elements as the database's element table says.
    HtmlTagTree();
    // A tree that ends elements as `elements` says; the table must outlive the tree.
    explicit HtmlTagTree(const MarkupMaps::Map& elements) : elements_(&elements) {}
    HtmlTagTree(const HtmlTagTree&) = delete;
    HtmlTagTree& operator=(const HtmlTagTree&) = delete;

    // Takes one markup token in file order: "</" goes to the end-tag pairing, "<![" is passed over,
    // anything else becomes a node (answered; null otherwise).
    NodeRef addTag(const antlr::RefToken& token);
    // Closes the nearest open start tag of the end tag's name; an end tag that closes none (or
    // names an element without end tag) is kept among the unmatched ones.
    void noteTagWithoutEnd(const antlr::RefToken& endTag);
    // Nests the closed tags under a new root by their ranges; JSP blocks are leaves where they
    // stand. Nothing when there is no tag.
    void buildHierarchy();
    void clear();
    // Takes every index, node and diagnostic of `other`, which is left empty.
    void takeFrom(HtmlTagTree& other);

    NodeRef findTagAt(int line, int column, const ColumnFinder& finder) const override;
    NodeRef findJspBlockAt(int line, int column, bool directivesOnly) const override;
    NodeRef findMarkupTagAt(int line, int column, const ColumnFinder& finder) const override;
    NodeRef findTagAtStartOrEnd(int line, int column, const ColumnFinder& finder) const override;

    // The outline's text of a tag: a JSP block whole, any other tag as "<name>"; UTF-8, invalid
    // bytes replaced.
    static std::string tagDisplayText(const NodeRef& node);
    // The name the tag highlighting pairs with a start tag; empty when it has no end tag (by the
    // database's element table).
    static std::string closingTagText(const NodeRef& node);
    // A tag's name: after "<" (or "</") up to a blank, ">", "/" (not in end tags), CR, LF or tab.
    static std::string_view tagName(std::string_view text);
    // The length of the end tag that closed the node; 0 while it has none.
    static int endTagLength(const NodeRef& node);

    const NodeRef& root() const override { return root_; }
    bool empty() const { return tagsByLine.empty() && unmatchedEndTags.empty(); }

    std::multimap<int, NodeRef> tagsByLine;
    std::multimap<std::string, NodeRef> tagsByName;        // name in lower case
    std::multimap<std::string, NodeRef> tagsByWrittenName; // name as written
    std::deque<std::string> jspBlockNames;
    std::deque<antlr::RefToken> unmatchedEndTags;
    // The markup lexer's diagnostics of the parse that filled the tree.
    std::list<ParseError> diagnostics;

private:
    // The arena of the nodes, made with the first.
    SyntaxTree& nodes();

    const MarkupMaps::Map* elements_;
    SyntaxTree::Ref nodes_;
    NodeRef root_;
    using NameIndex = std::multimap<std::string, NodeRef>;
    // What the tree knows of one lower-case name: how its elements end, its open start tags
    // (latest last), and where its last tag went in the name indexes (for each written form).
    struct NameState {
        EndTagKind kind = EndTagKind::Required;
        std::vector<TAdvNode*> open;
        NameIndex::iterator lastByName;
        bool hasLast = false;
        std::vector<NameIndex::iterator> written;
    };
    NameState& nameState(const std::string& lower);

    std::unordered_map<std::string, NameState> names_;
};

} // namespace talvor
