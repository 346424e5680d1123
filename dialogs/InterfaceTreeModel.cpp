/*
 * Adds check boxes to a package tree by keeping the checked nodes in a set beside the browser
 * model. Only nodes with a type can enter the set.
 */
#include "dialogs/InterfaceTreeModel.h"

namespace talvor {

InterfaceTreeModel::InterfaceTreeModel(TreePort& tree, PackageCatalog* catalog)
    : browser_(tree, catalog, PackageBrowserModel::kInterfaceMode, PackageBrowserModel::Images{2, 1}) {}

int InterfaceTreeModel::stateOf(TreePort::Node node) const {
    if (browser_.typeOf(node) == nullptr)
        return 0;
    return checked_.count(node) != 0 ? kChecked : kUnchecked;
}

int InterfaceTreeModel::toggle(TreePort::Node node) {
    if (browser_.typeOf(node) == nullptr)
        return 0;
    // The count erase returns tells whether the node was checked, so one call both tests and
    // clears it.
    if (checked_.erase(node) != 0)
        return kUnchecked;
    checked_.insert(node);
    return kChecked;
}

void InterfaceTreeModel::collect(TreePort::Node parent, std::vector<TreePort::Node>& out) const {
    for (TreePort::Node child : browser_.tree().children(parent)) {
        // A node is added before its children are visited, which gives pre-order whatever order
        // the set has.
        if (checked_.count(child) != 0)
            out.push_back(child);
        collect(child, out);
    }
}

std::vector<TreePort::Node> InterfaceTreeModel::getCheckedItems() const {
    std::vector<TreePort::Node> out;
    collect(TreePort::kNone, out);
    return out;
}

std::vector<std::string> InterfaceTreeModel::getCheckedClasses() const {
    std::vector<std::string> names;
    for (TreePort::Node node : getCheckedItems())
        names.push_back(browser_.typeOf(node)->qualifiedName);
    return names;
}

} // namespace talvor
