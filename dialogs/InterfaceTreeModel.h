#pragma once

#include "dialogs/PackageBrowserModel.h"

#include <set>
#include <string>
#include <vector>

namespace talvor {

// The class wizard's interface page: the package tree listing interfaces, each with a check box
// (state 8 checked, 9 unchecked). What is checked is read in tree order.
class InterfaceTreeModel {
public:
    static constexpr int kChecked = 8;
    static constexpr int kUnchecked = 9;

    InterfaceTreeModel(TreePort& tree, PackageCatalog* catalog);

    PackageBrowserModel& browser() { return browser_; }
    // Fills the tree anew, nothing checked.
    void fillPackageTree() {
        checked_.clear();
        browser_.fillPackageTree();
    }
    int onItemExpanding(TreePort::Node node) { return browser_.onItemExpanding(node); }

    // The check state of an interface node; 0 for a package node.
    int stateOf(TreePort::Node node) const;
    // A click on the node's check box: unchecked becomes checked and the other way round. Answers
    // the new state (0 for a package node, which has no box).
    int toggle(TreePort::Node node);
    // The checked nodes, visiting the whole tree in pre-order.
    std::vector<TreePort::Node> getCheckedItems() const;
    // Their interfaces' qualified names, in the same order.
    std::vector<std::string> getCheckedClasses() const;

private:
    void collect(TreePort::Node parent, std::vector<TreePort::Node>& out) const;

    PackageBrowserModel browser_;
    std::set<TreePort::Node> checked_;
};

} // namespace talvor
