#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The tree control as the project tree's logic sees it: nodes by opaque handles, texts, images, bold
// state, expand buttons and expansion. The pane implements it over its tree control; tests use
// MemoryTreePort. All calls on the UI thread.
namespace talvor {

class TreePort {
public:
    using Node = std::uintptr_t;
    static constexpr Node kNone = 0;
    // `after` of insert: the node goes in as its parent's last child.
    static constexpr Node kLast = ~Node{0};

    virtual ~TreePort() = default;

    // The first top-level node; kNone when the tree is empty.
    virtual Node root() const = 0;
    // A top-level node when parent is kNone. after: kNone puts it first, kLast last.
    virtual Node insert(Node parent, Node after, const std::string& text, int image) = 0;
    // Deletes the node and everything below it.
    virtual void remove(Node node) = 0;
    virtual void removeAll() = 0;

    virtual Node parent(Node node) const = 0;
    virtual std::vector<Node> children(Node node) const = 0;

    virtual std::string text(Node node) const = 0;
    virtual void setText(Node node, const std::string& text) = 0;
    virtual int image(Node node) const = 0;
    virtual void setImage(Node node, int image) = 0;
    virtual bool isBold(Node node) const = 0;
    virtual void setBold(Node node, bool bold) = 0;
    // The expand button, shown before the children exist.
    virtual bool hasButton(Node node) const = 0;
    virtual void setButton(Node node, bool shown) = 0;
    virtual bool isExpanded(Node node) const = 0;
    virtual void expand(Node node) = 0;
    // With reset, the children are deleted as well.
    virtual void collapse(Node node, bool reset) = 0;
    // Orders the direct children; less(a, b) < 0 puts a first. Equal ones keep their order.
    virtual void sortChildren(Node node, const std::function<int(Node, Node)>& compare) = 0;

    // The caret (focused) node, and the selected nodes in display order.
    virtual Node caret() const = 0;
    virtual std::vector<Node> selection() const = 0;
    // Clears the selection; with node, it becomes the only selected node and the caret.
    virtual void select(Node node) = 0;
    virtual void unselectAll() = 0;

    // Drawing is held back between the two (nested calls count).
    virtual void freeze() = 0;
    virtual void thaw() = 0;
};

} // namespace talvor
