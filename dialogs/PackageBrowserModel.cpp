/*
 * Shows a catalog's packages as a tree and translates between nodes and names. pending_ holds
 * package nodes whose types are still to be listed, and types_ holds the nodes that stand for
 * types; a node in neither is a plain package step or already listed. fillPackageTree sets up the
 * first map, onItemExpanding moves a node's content into the second, and the selection and result
 * methods read what is there.
 */
#include "dialogs/PackageBrowserModel.h"

#include "dialogs/NewPackagePath.h"

#include <algorithm>

namespace talvor {

PackageBrowserModel::PackageBrowserModel(TreePort& tree, PackageCatalog* catalog, int mode, Images images)
    : tree_(tree), catalog_(catalog), mode_(mode), images_(images) {}

void PackageBrowserModel::fillPackageTree() {
    tree_.freeze();
    tree_.removeAll();
    // Both maps are keyed by nodes that were just removed, so old entries must not survive into
    // the new tree.
    pending_.clear();
    types_.clear();
    if (catalog_ != nullptr) {
        for (const std::string& name : catalog_->packageNames())
            insertPackageItem(TreePort::kNone, name.empty() ? NewPackagePath::defaultPackageText() : name,
                              name);
    }
    tree_.thaw();
}

TreePort::Node PackageBrowserModel::findChild(TreePort::Node parent, const std::string& text) const {
    for (TreePort::Node child : tree_.children(parent))
        if (tree_.text(child) == text)
            return child;
    return TreePort::kNone;
}

// For "com.acme.util" it finds or adds com, then acme, then util. packageName travels down
// unchanged, so the last node remembers the full name although it shows only its own part.
TreePort::Node PackageBrowserModel::insertPackageItem(TreePort::Node parent, const std::string& dottedName,
                                                      const std::string& packageName) {
    // The unnamed package's text has no dots to split at.
    const std::size_t dot =
        dottedName == NewPackagePath::defaultPackageText() ? std::string::npos : dottedName.find('.');
    if (dot != std::string::npos) {
        const std::string head = dottedName.substr(0, dot);
        TreePort::Node item = findChild(parent, head);
        if (item == TreePort::kNone)
            item = tree_.insert(parent, TreePort::kLast, head, images_.package);
        return insertPackageItem(item, dottedName.substr(dot + 1), packageName);
    }
    // A node made on the way to a longer name that came first ("a.b.c" before "a.b") is that
    // package: one node, not two of the same text.
    TreePort::Node item = findChild(parent, dottedName);
    // A node is reused only if it is neither waiting to be listed nor a type; otherwise a sibling
    // with the same text is added.
    if (item == TreePort::kNone || pending_.count(item) != 0 || typeOf(item) != nullptr)
        item = tree_.insert(parent, TreePort::kLast, dottedName, images_.package);
    if (mode_ != kPackageMode) {
        pending_[item] = packageName;
        // The node may have no children yet, so the button is set by hand to let the user expand
        // it.
        tree_.setButton(item, true);
    }
    return item;
}

int PackageBrowserModel::addClassItems(TreePort::Node node, const std::string& packageName) {
    if (catalog_ == nullptr)
        return 0;
    int added = 0;
    const bool wantInterfaces = mode_ == kInterfaceMode;
    for (CatalogType& type : catalog_->typesOf(packageName)) {
        // Only what the new class can take as its superclass or interface is offered.
        if (type.isInterface != wantInterfaces || type.simpleName.empty() || !type.usable)
            continue;
        const TreePort::Node item = tree_.insert(node, TreePort::kLast, type.simpleName, images_.type);
        // Moved only after the insert above has used the simple name.
        types_[item] = std::move(type);
        ++added;
    }
    return added;
}

int PackageBrowserModel::onItemExpanding(TreePort::Node node) {
    const auto found = pending_.find(node);
    if (found == pending_.end())
        return 0;
    // Copied, because erasing the entry ends the life of the string it refers to.
    const std::string packageName = found->second;
    // Forgotten first: the control may report the expansion again while the items go in.
    pending_.erase(found);
    const int added = addClassItems(node, packageName);
    // Tests for children rather than for added types: a package with subpackages keeps its button
    // even when it lists no types.
    if (tree_.children(node).empty())
        tree_.setButton(node, false);
    return added;
}

TreePort::Node PackageBrowserModel::selectPreset(const std::string& preset) {
    if (preset.empty())
        return TreePort::kNone;
    // A bare name is a class of the unnamed package; in mode 3 it is a top-level package.
    if (mode_ != kPackageMode && preset.find('.') == std::string::npos)
        return selectPath(TreePort::kNone, std::string(NewPackagePath::defaultPackageText()) + "." + preset);
    return selectPath(TreePort::kNone, preset);
}

TreePort::Node PackageBrowserModel::selectPath(TreePort::Node parent, const std::string& dottedText) {
    std::string head = dottedText;
    std::string rest;
    const std::string defaultText = NewPackagePath::defaultPackageText();
    // At the top level the default package's text is taken as one piece, matching how
    // insertPackageItem stores it, and the rest is the class name.
    if (parent == TreePort::kNone && dottedText.starts_with(defaultText + ".")) {
        head = defaultText;
        rest = dottedText.substr(defaultText.size() + 1);
    } else if (const std::size_t dot = dottedText.find('.'); dot != std::string::npos) {
        head = dottedText.substr(0, dot);
        rest = dottedText.substr(dot + 1);
    }
    // Type nodes exist only after listing, so for "java.util.List" the util node is listed before
    // List is searched. In mode 3 nothing is pending and this does nothing.
    if (rest.empty() && parent != TreePort::kNone)
        onItemExpanding(parent);
    const TreePort::Node found = findChild(parent, head);
    if (found == TreePort::kNone)
        return TreePort::kNone;
    if (!rest.empty()) {
        const TreePort::Node selected = selectPath(found, rest);
        // Expands only once the rest was found, so a preset that fails part way opens no node.
        if (selected != TreePort::kNone && !tree_.isExpanded(found))
            tree_.expand(found);
        return selected;
    }
    tree_.select(found);
    return found;
}

// The pointer leads into types_ and stays valid while other nodes are added, but not beyond the
// next fillPackageTree.
const CatalogType* PackageBrowserModel::typeOf(TreePort::Node node) const {
    const auto found = types_.find(node);
    return found == types_.end() ? nullptr : &found->second;
}

std::string PackageBrowserModel::resultFor(TreePort::Node node) const {
    if (node == TreePort::kNone)
        return {};
    if (mode_ == kPackageMode) {
        if (typeOf(node) != nullptr)
            return {};
        std::string text;
        // Climbs to the root and prepends each text: "util", "acme.util", "com.acme.util".
        for (TreePort::Node item = node; item != TreePort::kNone; item = tree_.parent(item))
            text = tree_.text(item) + (text.empty() ? "" : "." + text);
        return text;
    }
    const CatalogType* type = typeOf(node);
    // Mode 2 gets an empty result here; its choices go through addInterfaceTo.
    return mode_ == kClassMode && type != nullptr ? type->qualifiedName : std::string();
}

// Duplicates are judged by qualified name, so interfaces with the same simple name from two
// packages can both be listed.
bool PackageBrowserModel::addInterfaceTo(TreePort::Node node, std::vector<std::string>& list) const {
    const CatalogType* type = typeOf(node);
    if (mode_ != kInterfaceMode || type == nullptr ||
        std::find(list.begin(), list.end(), type->qualifiedName) != list.end())
        return false;
    list.push_back(type->qualifiedName);
    return true;
}

} // namespace talvor
