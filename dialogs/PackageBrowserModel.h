#pragma once

#include "dialogs/PackageCatalog.h"
#include "panes/TreePort.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace talvor {

// The tree of the package browser and of the class wizard's interface page: the catalog's packages
// split at their dots, the package that ends a name listing its types on first expansion. Mode 1
// picks a class, mode 2 an interface for a list, mode 3 a package (no types are listed). The tree's
// top-level nodes are the root's children (TreePort::kNone).
class PackageBrowserModel {
public:
    enum Mode : int { kClassMode = 1, kInterfaceMode = 2, kPackageMode = 3 };
    struct Images {
        int package = 1;
        int type = 4;
    };

    PackageBrowserModel(TreePort& tree, PackageCatalog* catalog, int mode, Images images);
    PackageBrowserModel(TreePort& tree, PackageCatalog* catalog, int mode)
        : PackageBrowserModel(tree, catalog, mode, Images()) {}

    int mode() const { return mode_; }
    TreePort& tree() { return tree_; }
    const TreePort& tree() const { return tree_; }

    // Empties the tree and enters every package of the catalog (none without a catalog).
    void fillPackageTree();
    // The package `dottedName` below `parent`: the parts before the last are found by exact text or
    // appended; the last part is always appended, holding the package to list (modes 1 and 2).
    TreePort::Node insertPackageItem(TreePort::Node parent, const std::string& dottedName,
                                     const std::string& packageName);
    // Lists the types of a package node on its first expansion; the expand button goes when it got
    // none. Answers the number of nodes added (0 on any later call).
    int onItemExpanding(TreePort::Node node);
    // Selects the node a preset names: a class "java.util.List", a package "com.acme" (mode 3), a
    // bare class name in the unnamed package (modes 1 and 2). The nodes on the way are listed and
    // expanded. Answers the node selected, or kNone when a part is not found.
    TreePort::Node selectPreset(const std::string& preset);
    TreePort::Node selectPath(TreePort::Node parent, const std::string& dottedText);

    // The type a node stands for, or nothing for a package node.
    const CatalogType* typeOf(TreePort::Node node) const;
    // The browser's result for the node: mode 3 the dotted package ("(Default Package)" for the
    // unnamed one), mode 1 the qualified class; empty when the node is of the wrong kind.
    std::string resultFor(TreePort::Node node) const;
    // Mode 2: appends the node's interface to the list unless the list holds it; false when nothing
    // was added.
    bool addInterfaceTo(TreePort::Node node, std::vector<std::string>& list) const;

private:
    int addClassItems(TreePort::Node node, const std::string& packageName);
    TreePort::Node findChild(TreePort::Node parent, const std::string& text) const;

    TreePort& tree_;
    PackageCatalog* catalog_;
    int mode_;
    Images images_;
    // Package nodes not listed yet, with their package's name.
    std::map<TreePort::Node, std::string> pending_;
    std::map<TreePort::Node, CatalogType> types_;
};

} // namespace talvor
