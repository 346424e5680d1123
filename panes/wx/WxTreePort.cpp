/*
 * Carries out the port's tree operations on a wx tree control, turning nodes into item ids on the
 * way in and back on the way out. No state is kept beside the control and the sorter. kNone stands
 * for no node: as a parent it means the top level, queries on a single node answer it with an
 * empty value, and the setters ignore it. Top-level steps ask hidesRoot() first, because the top
 * level is either the control's root or the children of a hidden one.
 */
#include "panes/wx/WxTreePort.h"

#include <wx/treectrl.h>

namespace talvor {

WxTreePort::WxTreePort(wxTreeCtrl& tree, Sorter sorter) : tree_(tree), sorter_(std::move(sorter)) {}

bool WxTreePort::hidesRoot() const {
    return tree_.HasFlag(wxTR_HIDE_ROOT);
}

// Const because only the control changes. The item made here stays internal: root() and parent()
// do not give it out.
wxTreeItemId WxTreePort::hiddenRoot() const {
    const wxTreeItemId root = tree_.GetRootItem();
    return root.IsOk() ? root : tree_.AddRoot(wxString());
}

// With a hidden root this is just the first of possibly several top-level nodes; children(kNone)
// lists them all.
TreePort::Node WxTreePort::root() const {
    if (hidesRoot()) {
        const wxTreeItemId root = tree_.GetRootItem();
        wxTreeItemIdValue cookie;
        return root.IsOk() ? nodeOf(tree_.GetFirstChild(root, cookie)) : kNone;
    }
    return nodeOf(tree_.GetRootItem());
}

TreePort::Node WxTreePort::insert(Node parent, Node after, const std::string& text, int image) {
    const wxString label = wxString::FromUTF8(text);
    if (parent == kNone && hidesRoot()) {
        // Many top-level nodes: children of the hidden root.
        parent = nodeOf(hiddenRoot());
    } else if (parent == kNone) {
        // A wx tree holds one root, so the old items must go before AddRoot. Nodes held from
        // before are invalid afterwards, and `after` plays no part.
        tree_.DeleteAllItems();
        return nodeOf(tree_.AddRoot(label, image));
    }
    // kLast and kNone are markers, not items, so both are dealt with before `after` is turned into
    // an item id.
    if (after == kLast)
        return nodeOf(tree_.AppendItem(itemOf(parent), label, image));
    if (after == kNone)
        return nodeOf(tree_.PrependItem(itemOf(parent), label, image));
    return nodeOf(tree_.InsertItem(itemOf(parent), itemOf(after), label, image));
}

void WxTreePort::remove(Node node) {
    if (node != kNone)
        tree_.Delete(itemOf(node));
}

void WxTreePort::removeAll() {
    tree_.DeleteAllItems();
}

TreePort::Node WxTreePort::parent(Node node) const {
    if (node == kNone)
        return kNone;
    // A top-level node's parent is the hidden root. Reporting kNone keeps that item out of sight
    // and matches what insert() takes for the top level.
    const wxTreeItemId up = tree_.GetItemParent(itemOf(node));
    return hidesRoot() && up == tree_.GetRootItem() ? kNone : nodeOf(up);
}

std::vector<TreePort::Node> WxTreePort::children(Node node) const {
    std::vector<Node> out;
    if (node == kNone && hidesRoot()) {
        if (!tree_.GetRootItem().IsOk())
            return out;
        node = nodeOf(tree_.GetRootItem());
    } else if (node == kNone) {
        if (const Node top = root(); top != kNone)
            out.push_back(top);
        return out;
    }
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree_.GetFirstChild(itemOf(node), cookie); child.IsOk();
         child = tree_.GetNextChild(itemOf(node), cookie))
        out.push_back(nodeOf(child));
    return out;
}

std::string WxTreePort::text(Node node) const {
    return node == kNone ? std::string() : tree_.GetItemText(itemOf(node)).utf8_string();
}

void WxTreePort::setText(Node node, const std::string& text) {
    if (node != kNone)
        tree_.SetItemText(itemOf(node), wxString::FromUTF8(text));
}

int WxTreePort::image(Node node) const {
    return node == kNone ? -1 : tree_.GetItemImage(itemOf(node));
}

void WxTreePort::setImage(Node node, int image) {
    if (node != kNone)
        tree_.SetItemImage(itemOf(node), image);
}

bool WxTreePort::isBold(Node node) const {
    return node != kNone && tree_.IsBold(itemOf(node));
}

void WxTreePort::setBold(Node node, bool bold) {
    if (node != kNone)
        tree_.SetItemBold(itemOf(node), bold);
}

// True also for a node without children whose button was switched on by setButton.
bool WxTreePort::hasButton(Node node) const {
    return node != kNone && tree_.ItemHasChildren(itemOf(node));
}

void WxTreePort::setButton(Node node, bool shown) {
    if (node != kNone)
        tree_.SetItemHasChildren(itemOf(node), shown);
}

bool WxTreePort::isExpanded(Node node) const {
    return node != kNone && tree_.IsExpanded(itemOf(node));
}

void WxTreePort::expand(Node node) {
    if (node != kNone && tree_.ItemHasChildren(itemOf(node)))
        tree_.Expand(itemOf(node));
}

// With reset, the children are deleted as well as hidden, so nodes held for them become invalid.
void WxTreePort::collapse(Node node, bool reset) {
    if (node == kNone)
        return;
    if (reset)
        tree_.CollapseAndReset(itemOf(node));
    else
        tree_.Collapse(itemOf(node));
}

// kNone sorts the top level when a hidden root exists; otherwise, or without a sorter, nothing
// happens.
void WxTreePort::sortChildren(Node node, const std::function<int(Node, Node)>& compare) {
    if (node == kNone && hidesRoot() && tree_.GetRootItem().IsOk())
        node = nodeOf(tree_.GetRootItem());
    if (node != kNone && sorter_)
        sorter_(node, compare);
}

TreePort::Node WxTreePort::caret() const {
    return nodeOf(tree_.GetFocusedItem());
}

std::vector<TreePort::Node> WxTreePort::selection() const {
    wxArrayTreeItemIds ids;
    tree_.GetSelections(ids);
    std::vector<Node> out;
    for (std::size_t i = 0; i < ids.size(); ++i)
        out.push_back(nodeOf(ids[i]));
    return out;
}

// The old selection is cleared first, since SelectItem adds to it in a control with multiple
// selection. kNone leaves nothing selected.
void WxTreePort::select(Node node) {
    tree_.UnselectAll();
    if (node == kNone)
        return;
    tree_.SelectItem(itemOf(node));
    tree_.SetFocusedItem(itemOf(node));
    tree_.EnsureVisible(itemOf(node));
}

void WxTreePort::unselectAll() {
    tree_.UnselectAll();
}

void WxTreePort::freeze() {
    tree_.Freeze();
}

void WxTreePort::thaw() {
    tree_.Thaw();
}

} // namespace talvor
