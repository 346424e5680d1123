/*
 * Shows a page's tag tree through a TreePort and remembers where each tag lies. fill rebuilds
 * everything: addTagItem inserts the items and stores a record under each handle, then the items
 * with children are expanded. Lookups and the dump read those records, so the port's items and
 * records_ must be emptied and filled together. The placeholder is an item without a record, which
 * is how it is told from a tag.
 */
#include "panes/TagTreeModel.h"

#include "parsers/java/TAdvNode.h"

#include <utility>
#include <vector>

namespace talvor {

TagTreeModel::TagTreeModel(TreePort& tree, std::string placeholder)
    : tree_(tree), placeholder_(std::move(placeholder)) {
    clear();
}

void TagTreeModel::clear() {
    tree_.freeze();
    tree_.removeAll();
    records_.clear();
    tree_.insert(TreePort::kNone, TreePort::kLast, placeholder_, -1);
    tree_.thaw();
}

void TagTreeModel::fill(const HtmlTagTree* tags) {
    if (tags == nullptr || !tags->root()) {
        clear();
        return;
    }
    tree_.freeze();
    tree_.removeAll();
    // emplace keeps an existing entry, so a leftover record would win if the port handed out the
    // same handle value again.
    records_.clear();
    // A root without display text yields kNone and its children sit at the top level, which is why
    // the expansion below may start from several nodes.
    const Node top = addTagItem(tags->root(), TreePort::kNone);
    if (tree_.children(TreePort::kNone).empty())
        tree_.insert(TreePort::kNone, TreePort::kLast, placeholder_, -1);
    // Everything open, as a page's outline is read.
    std::vector<Node> open =
        top != TreePort::kNone ? std::vector<Node>{top} : tree_.children(TreePort::kNone);
    while (!open.empty()) {
        const Node node = open.back();
        open.pop_back();
        const std::vector<Node> children = tree_.children(node);
        if (!children.empty())
            tree_.expand(node);
        open.insert(open.end(), children.begin(), children.end());
    }
    tree_.thaw();
}

TagTreeModel::Node TagTreeModel::addTagItem(const NodeRef& root, Node parent) {
    if (!root)
        return TreePort::kNone;
    // Depth first without recursion: pages may nest tags as deep as they like.
    Node rootItem = TreePort::kNone;
    std::vector<std::pair<NodeRef, Node>> stack{{root, parent}};
    while (!stack.empty()) {
        auto [node, under] = stack.back();
        stack.pop_back();
        const std::string text = HtmlTagTree::tagDisplayText(node);
        Node childParent = under;
        if (!text.empty()) {
            const Node item = tree_.insert(under, TreePort::kLast, text, 0);
            TagRecord record{text, node->getStartLine(), node->getStartColumn() - 1, node->getEndLine(),
                             node->getEndColumn()};
            // Nodes that are not a TAdvNode take their start from the plain line and column
            // instead. Start columns lose 1 in both cases, as records count them from 0.
            if (const TAdvNode* ranged = TAdvNode::from(node); ranged == nullptr) {
                record.startLine = node->getLine();
                record.startColumn = node->getColumn() - 1;
            }
            records_.emplace(item, std::move(record));
            childParent = item;
            if (node == root)
                rootItem = item;
        }
        std::vector<std::pair<NodeRef, Node>> children;
        for (NodeRef child = node->getFirstChild(); child; child = child->getNextSibling())
            children.emplace_back(child, childParent);
        // Pushed in reverse so the first child is popped first: A, B, C go on as C, B, A. As
        // inserts append, this keeps page order.
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    return rootItem;
}

const TagTreeModel::TagRecord* TagTreeModel::recordOf(Node item) const {
    const auto found = records_.find(item);
    return found == records_.end() ? nullptr : &found->second;
}

// Scans for an exact start; a place in the middle of a tag finds nothing.
TagTreeModel::Node TagTreeModel::itemAt(int startLine, int startColumn) const {
    for (const auto& [item, record] : records_) {
        if (record.startLine == startLine && record.startColumn == startColumn)
            return item;
    }
    return TreePort::kNone;
}

bool TagTreeModel::jumpTarget(Node item, int& line, int& column) const {
    const TagRecord* record = recordOf(item);
    if (record == nullptr)
        return false;
    // Records count lines from 1 but columns from 0, so only the line shifts: a tag at 12:5 jumps
    // to 11, 5.
    line = record->startLine - 1;
    column = record->startColumn;
    return true;
}

void TagTreeModel::dumpNode(Node node, int depth, std::string& out) const {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    const TagRecord* record = recordOf(node);
    if (record == nullptr) {
        out += "- " + tree_.text(node) + '\n';
    } else {
        std::string text = tree_.text(node);
        for (std::size_t at; (at = text.find('\n')) != std::string::npos;)
            text.replace(at, 1, "\\n");
        out += std::to_string(tree_.image(node)) + ' ' + text + "  " + std::to_string(record->startLine) +
               ':' + std::to_string(record->startColumn) + '\n';
    }
    for (Node child : tree_.children(node))
        dumpNode(child, depth + 1, out);
}

std::string TagTreeModel::dump() const {
    std::string out;
    for (Node root : tree_.children(TreePort::kNone))
        dumpNode(root, 0, out);
    return out;
}

} // namespace talvor
