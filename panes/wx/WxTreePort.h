#pragma once

#include "panes/TreePort.h"

#include <wx/treebase.h>

#include <functional>

class wxTreeCtrl;

// The tree port over a wx tree control: a node is the control's item id. The control shows one
// root (a new top-level node replaces the tree), unless it hides its root: then the top-level nodes
// are the hidden root's children.
namespace talvor {

class WxTreePort : public TreePort {
public:
    // sort: orders an item's children with the comparison (the control sorts through a virtual).
    using Sorter = std::function<void(Node, const std::function<int(Node, Node)>&)>;

    WxTreePort(wxTreeCtrl& tree, Sorter sorter);

    // A node and the control's item id are the same value.
    static wxTreeItemId itemOf(Node node) { return wxTreeItemId(reinterpret_cast<void*>(node)); }
    static Node nodeOf(const wxTreeItemId& id) {
        return id.IsOk() ? reinterpret_cast<Node>(id.GetID()) : kNone;
    }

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
    Node caret() const override;
    std::vector<Node> selection() const override;
    void select(Node node) override;
    void unselectAll() override;
    void freeze() override;
    void thaw() override;

private:
    bool hidesRoot() const;
    // Made on first use.
    wxTreeItemId hiddenRoot() const;

    wxTreeCtrl& tree_;
    Sorter sorter_;
};

} // namespace talvor
