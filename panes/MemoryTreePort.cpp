/*
 * Keeps a tree of nodes in memory and answers the queries and changes of a tree control without
 * showing anything. entries_ maps each node handle to its data, parent and ordered children, while
 * roots_ orders the top level and kNone stands for the parent of the roots. Every change must keep
 * the map and the sibling lists in step: a listed handle has an entry. Queries on an unknown node
 * return neutral values, and the setters ignore it. dump turns the whole tree into text.
 */
#include "panes/MemoryTreePort.h"

#include <algorithm>

namespace talvor {

const MemoryTreePort::Entry* MemoryTreePort::find(Node node) const {
    const auto at = entries_.find(node);
    return at != entries_.end() ? &at->second : nullptr;
}

MemoryTreePort::Entry* MemoryTreePort::find(Node node) {
    const auto at = entries_.find(node);
    return at != entries_.end() ? &at->second : nullptr;
}

// The node must be kNone or exist, since at() throws for an unknown one.
std::vector<TreePort::Node>& MemoryTreePort::siblingsOf(Node parent) {
    return parent == kNone ? roots_ : entries_.at(parent).children;
}

TreePort::Node MemoryTreePort::root() const {
    return roots_.empty() ? kNone : roots_.front();
}

TreePort::Node MemoryTreePort::insert(Node parent, Node after, const std::string& text, int image) {
    // Checked before a handle is taken, so a refused insert changes nothing.
    if (parent != kNone && find(parent) == nullptr)
        return kNone;
    // Handles count upward and removeAll does not reset them, so a stale handle does not come to
    // mean a new node.
    const Node node = next_++;
    Entry entry;
    entry.parent = parent;
    entry.text = text;
    entry.image = image;
    entries_.emplace(node, std::move(entry));
    std::vector<Node>& siblings = siblingsOf(parent);
    // kNone as after means first place, and an after that is not among these siblings means last.
    // With siblings 1 and 2, inserting 3 after 1 gives 1, 3, 2.
    if (after == kNone) {
        siblings.insert(siblings.begin(), node);
    } else {
        const auto at = std::find(siblings.begin(), siblings.end(), after);
        siblings.insert(at == siblings.end() ? siblings.end() : at + 1, node);
    }
    return node;
}

// Erases the entries of a node and all below it, children first, and clears the caret if it was on
// one of them. The parent's child list is not touched; the caller must take the handle out of it.
void MemoryTreePort::dropSubtree(Node node) {
    Entry* entry = find(node);
    if (entry == nullptr)
        return;
    for (Node child : std::vector<Node>(entry->children))
        dropSubtree(child);
    if (caret_ == node)
        caret_ = kNone;
    entries_.erase(node);
}

void MemoryTreePort::remove(Node node) {
    const Entry* entry = find(node);
    if (entry == nullptr)
        return;
    // The node leaves its sibling list first, while its entry can still tell the parent.
    std::vector<Node>& siblings = siblingsOf(entry->parent);
    siblings.erase(std::remove(siblings.begin(), siblings.end(), node), siblings.end());
    dropSubtree(node);
}

void MemoryTreePort::removeAll() {
    entries_.clear();
    roots_.clear();
    caret_ = kNone;
}

TreePort::Node MemoryTreePort::parent(Node node) const {
    const Entry* entry = find(node);
    return entry != nullptr ? entry->parent : kNone;
}

// Returns a copy, so a caller can change the tree while walking the result.
std::vector<TreePort::Node> MemoryTreePort::children(Node node) const {
    if (node == kNone)
        return roots_;
    const Entry* entry = find(node);
    return entry != nullptr ? entry->children : std::vector<Node>();
}

std::string MemoryTreePort::text(Node node) const {
    const Entry* entry = find(node);
    return entry != nullptr ? entry->text : std::string();
}

void MemoryTreePort::setText(Node node, const std::string& text) {
    if (Entry* entry = find(node))
        entry->text = text;
}

int MemoryTreePort::image(Node node) const {
    const Entry* entry = find(node);
    return entry != nullptr ? entry->image : -1;
}

void MemoryTreePort::setImage(Node node, int image) {
    if (Entry* entry = find(node))
        entry->image = image;
}

bool MemoryTreePort::isBold(Node node) const {
    const Entry* entry = find(node);
    return entry != nullptr && entry->bold;
}

void MemoryTreePort::setBold(Node node, bool bold) {
    if (Entry* entry = find(node))
        entry->bold = bold;
}

bool MemoryTreePort::hasButton(Node node) const {
    const Entry* entry = find(node);
    // The flag lets a node without children show a button; a node with children shows one whatever
    // the flag says.
    return entry != nullptr && (entry->button || !entry->children.empty());
}

void MemoryTreePort::setButton(Node node, bool shown) {
    if (Entry* entry = find(node))
        entry->button = shown;
}

bool MemoryTreePort::isExpanded(Node node) const {
    const Entry* entry = find(node);
    return entry != nullptr && entry->expanded;
}

void MemoryTreePort::expand(Node node) {
    // A control expands only a node that has children.
    Entry* entry = find(node);
    if (entry != nullptr && !entry->children.empty())
        entry->expanded = true;
}

// With reset the children are deleted as well, not just hidden. The button flag stays, so a node
// that had it set still shows a button when empty.
void MemoryTreePort::collapse(Node node, bool reset) {
    Entry* entry = find(node);
    if (entry == nullptr)
        return;
    entry->expanded = false;
    if (reset) {
        for (Node child : std::vector<Node>(entry->children))
            dropSubtree(child);
        // dropSubtree erased only the entries, so the list of dead handles is emptied here.
        find(node)->children.clear();
    }
}

// Orders only the direct children, or the roots for kNone. A negative result puts the first
// argument ahead, and equal nodes keep their present order.
void MemoryTreePort::sortChildren(Node node, const std::function<int(Node, Node)>& compare) {
    std::vector<Node>& siblings = siblingsOf(node);
    std::stable_sort(siblings.begin(), siblings.end(),
                     [&compare](Node a, Node b) { return compare(a, b) < 0; });
}

// Lists a node before its descendants, so the selection comes in tree order and not in the order
// of selecting. Collapsed branches are searched too.
void MemoryTreePort::collectSelected(Node node, std::vector<Node>& out) const {
    for (Node child : children(node)) {
        if (find(child)->selected)
            out.push_back(child);
        collectSelected(child, out);
    }
}

std::vector<TreePort::Node> MemoryTreePort::selection() const {
    std::vector<Node> out;
    collectSelected(kNone, out);
    return out;
}

// Clears the old selection even when the node is unknown, which then leaves nothing selected and
// no caret.
void MemoryTreePort::select(Node node) {
    unselectAll();
    if (Entry* entry = find(node)) {
        entry->selected = true;
        caret_ = node;
    }
}

void MemoryTreePort::unselectAll() {
    for (auto& [node, entry] : entries_)
        entry.selected = false;
    caret_ = kNone;
}

// Leaves the caret and the other selected nodes as they are, unlike select.
void MemoryTreePort::addToSelection(Node node) {
    if (Entry* entry = find(node))
        entry->selected = true;
}

// Writes one line per node, indented two spaces a level: a bold node "a" with image 3 at depth 1
// gives "  a [3] *". The node must exist. Children are written whether or not the node is
// expanded.
void MemoryTreePort::dumpNode(Node node, int depth, std::string& out) const {
    const Entry& entry = *find(node);
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += entry.text + " [" + std::to_string(entry.image) + "]";
    if (entry.bold)
        out += " *";
    // The plus marks only a button set by flag on a childless node; with children the lines below
    // already show it.
    if (entry.button && entry.children.empty())
        out += " +";
    if (entry.expanded)
        out += " (open)";
    out += "\n";
    for (Node child : entry.children)
        dumpNode(child, depth + 1, out);
}

std::string MemoryTreePort::dump() const {
    std::string out;
    for (Node node : roots_)
        dumpNode(node, 0, out);
    return out;
}

} // namespace talvor
