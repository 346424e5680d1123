/*
 * Keeps a whole tree in a map from node number to entry, with the top-level nodes in a list of
 * their own, so that code written against TreePort runs without widgets and its result can be read
 * back as text. Parents and children refer to each other by node number, not by pointer. The caret
 * and the selection are separate state: the caret is one node number, while being selected is a
 * flag in each entry.
 */
#pragma once

#include "panes/TreePort.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// A tree held in memory: the project tree's logic runs and is tested on it without a display.
namespace talvor {

class MemoryTreePort : public TreePort {
public:
    MemoryTreePort() = default;
    MemoryTreePort(const MemoryTreePort&) = delete;
    MemoryTreePort& operator=(const MemoryTreePort&) = delete;

    Node root() const override;
    Node insert(Node parent, Node after, const std::string& text, int image) override;
    void remove(Node node) override;
    void removeAll() override;
    Node parent(Node node) const override;
    std::vector<Node> children(Node node) const override;
    std::string text(Node node) const override;
    void setText(Node node, const std::string& text) override;
    int image(Node node) const override;
    void setImage(Node node, int image) override;
    bool isBold(Node node) const override;
    void setBold(Node node, bool bold) override;
    bool hasButton(Node node) const override;
    void setButton(Node node, bool shown) override;
    bool isExpanded(Node node) const override;
    void expand(Node node) override;
    void collapse(Node node, bool reset) override;
    void sortChildren(Node node, const std::function<int(Node, Node)>& compare) override;
    Node caret() const override { return caret_; }
    std::vector<Node> selection() const override;
    void select(Node node) override;
    void unselectAll() override;
    // Freezing nests by counting, so each freeze needs a thaw of its own: two freezes and one thaw
    // leave frozenDepth at 1, and a balanced run ends at 0.
    void freeze() override { ++frozen_; }
    void thaw() override { --frozen_; }

    // Adds the node to the selection without moving the caret (a Ctrl+click).
    void addToSelection(Node node);
    int frozenDepth() const { return frozen_; }
    // The tree as indented lines: text, then " [image]", " *" bold, " +" button, " (open)" expanded.
    std::string dump() const;

private:
    // A new entry starts plain, collapsed and unselected. Its own number isn't stored here, as it
    // is the key in the map.
    struct Entry {
        Node parent = kNone;
        std::vector<Node> children;
        std::string text;
        int image = 0;
        bool bold = false;
        bool button = false;
        bool expanded = false;
        bool selected = false;
    };
    const Entry* find(Node node) const;
    Entry* find(Node node);
    std::vector<Node>& siblingsOf(Node parent);
    void dropSubtree(Node node);
    void dumpNode(Node node, int depth, std::string& out) const;
    void collectSelected(Node node, std::vector<Node>& out) const;

    std::map<Node, Entry> entries_;
    std::vector<Node> roots_;
    Node next_ = 1;
    Node caret_ = kNone;
    int frozen_ = 0;
};

} // namespace talvor
