#pragma once

#include "panes/TreePort.h"
#include "parsers/web/HtmlTagTree.h"

#include <string>
#include <unordered_map>

// The tag view's tree over a tree port: one item per tag of a page's tag tree, nested as the tags
// nest, each with the place a double-click jumps to. Read under the symbol database's write mutex.
namespace talvor {

class TagTreeModel {
public:
    using Node = TreePort::Node;

    // Where an item's tag lies: lines from 1, columns from 0.
    struct TagRecord {
        std::string text;
        int startLine = 0;
        int startColumn = 0;
        int endLine = 0;
        int endColumn = 0;
    };

    TagTreeModel(TreePort& tree, std::string placeholder);
    TagTreeModel(const TagTreeModel&) = delete;
    TagTreeModel& operator=(const TagTreeModel&) = delete;

    // Rebuilds from the tag tree; null or an empty tree shows the placeholder.
    void fill(const HtmlTagTree* tags);
    void clear();
    // Adds the node's item under `parent` (kNone: at the top) and its children below it; a node
    // without display text adds none and its children go under `parent`. Answers the node's item.
    Node addTagItem(const NodeRef& node, Node parent);
    // The record of an item; null for the placeholder.
    const TagRecord* recordOf(Node item) const;
    // The caret place (line and column from 0) a double-click on the item jumps to; false when the
    // item has no record.
    bool jumpTarget(Node item, int& line, int& column) const;
    // The item of the tag that starts at the place (line from 1, column from 0); kNone when none.
    Node itemAt(int startLine, int startColumn) const;
    // The tree as indented lines "image text  line:column" (line from 1, column from 0; a line break
    // of a JSP block shown as \\n).
    std::string dump() const;

private:
    void dumpNode(Node node, int depth, std::string& out) const;

    TreePort& tree_;
    std::string placeholder_;
    std::unordered_map<Node, TagRecord> records_;
};

} // namespace talvor
