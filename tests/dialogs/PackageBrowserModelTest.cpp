// The package browser's tree and the interface page's check boxes over a small catalog: packages
// split at their dots, types listed once on first expansion, presets, the result of each mode.

#include "dialogs/PackageBrowserModel.h"
#include "dialogs/InterfaceTreeModel.h"
#include "panes/MemoryTreePort.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace talvor {
namespace {

using Node = TreePort::Node;

// Packages in index order ("com.acme.util" before "com.acme" on purpose) and their types; counts
// the listings.
class FakeCatalog : public PackageCatalog {
public:
    // The order here is what the tree tests expect: top-level nodes appear in order of first
    // mention, so moving an entry changes the expected lists. "" is the unnamed package, and
    // "empty" is a package for which typesOf returns nothing.
    std::vector<std::string> packageNames() override {
        return {"java.util", "com.acme.util", "com.acme", "", "java.io", "empty"};
    }
    // Returns classes and interfaces mixed, whatever the mode, so picking the right kind is left
    // to the model under test. An unknown package gives an empty list rather than an error.
    std::vector<CatalogType> typesOf(const std::string& packageName) override {
        // Counted before any return, so a request for an unknown package is recorded too. A name's
        // first request creates its entry at zero and raises it to 1, which makes the map's size
        // the number of different packages asked for.
        ++listings[packageName];
        // The unnamed package adds no dot: "Face" stays "Face", while "Map" in java.util becomes
        // "java.util.Map".
        const auto type = [&](const std::string& simple, bool isInterface) {
            return CatalogType{simple, packageName.empty() ? simple : packageName + "." + simple,
                               isInterface};
        };
        if (packageName == "java.util")
            return {type("ArrayList", false), type("List", true), type("Map", true)};
        if (packageName == "java.io")
            return {type("Closeable", true), type("File", false)};
        if (packageName == "com.acme")
            return {type("Base", false), type("Handler", true)};
        if (packageName == "com.acme.util")
            return {type("Strings", false)};
        if (packageName.empty())
            return {type("Loose", false), type("Face", true)};
        return {};
    }
    std::map<std::string, int> listings;
};

// "a>b>c" for the node's path from the top.
std::string pathOf(const TreePort& tree, Node node) {
    std::string text;
    // Climbs from the node to the top, putting each parent's text in front: "Map", then
    // "util>Map", then "java>util>Map". Starting from kNone gives an empty string.
    for (; node != TreePort::kNone; node = tree.parent(node))
        text = tree.text(node) + (text.empty() ? "" : ">" + text);
    return text;
}

// Passing kNone lists the top-level nodes.
std::vector<std::string> childTexts(const TreePort& tree, Node node) {
    std::vector<std::string> texts;
    for (Node child : tree.children(node))
        texts.push_back(tree.text(child));
    return texts;
}

// The node at "a>b>c", each node on the way opened first; kNone when a part is missing.
Node findPath(const TreePort& tree, const std::string& path, const std::function<void(Node)>& open) {
    Node node = TreePort::kNone;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = path.find('>', start);
        // Without a further '>' the count is npos, which takes the rest of the string. For
        // "java>util" the first pass cuts "java" (0 to 4) and the second starts at 5 and cuts
        // "util".
        const std::string part = path.substr(start, end == std::string::npos ? end : end - start);
        // A node must be opened before its children are read, because types are added only on
        // expansion. The last node of the path is never opened here, so a test can still observe
        // its first expansion.
        if (node != TreePort::kNone)
            open(node);
        Node next = TreePort::kNone;
        for (Node child : tree.children(node))
            if (tree.text(child) == part)
                next = child;
        node = next;
        if (end == std::string::npos || node == TreePort::kNone)
            return node;
        start = end + 1;
    }
}

struct Bed {
    // Filling the tree here means a test starts with the package nodes present and no type listed
    // yet.
    explicit Bed(int mode) : model(tree, &catalog, mode) { model.fillPackageTree(); }
    // Opening goes through the model, so a lookup can itself cause listings for the packages above
    // the target.
    Node find(const std::string& path) {
        return findPath(tree, path, [this](Node node) { model.onItemExpanding(node); });
    }
    // Members are constructed in declaration order, so the tree and the catalog must stay above
    // the model, whose constructor is handed both. They are also destroyed after it.
    MemoryTreePort tree;
    FakeCatalog catalog;
    PackageBrowserModel model;
};

TEST(PackageBrowserModelTest, PackagesSplitAtTheirDotsWithOneNodePerName) {
    Bed bed(PackageBrowserModel::kClassMode);
    // Nothing is read before a package is opened.
    EXPECT_TRUE(bed.catalog.listings.empty());
    EXPECT_EQ(childTexts(bed.tree, TreePort::kNone),
              (std::vector<std::string>{"java", "com", "(Default Package)", "empty"}));
    // "java" is not opened by this lookup, so both children come from the initial fill, even
    // though java.util and java.io are apart in the catalog.
    EXPECT_EQ(childTexts(bed.tree, bed.find("java")), (std::vector<std::string>{"util", "io"}));
    // com.acme came after com.acme.util: its node is the one already there.
    EXPECT_EQ(childTexts(bed.tree, bed.find("com")), (std::vector<std::string>{"acme"}));
    // A package node shows its button before its types are listed.
    EXPECT_TRUE(bed.tree.hasButton(bed.find("com>acme>util")));
}

TEST(PackageBrowserModelTest, EachModeListsItsKindOnceOnFirstExpansion) {
    struct Case {
        int mode;
        const char* package;
        std::vector<std::string> listed;
    };
    const Case cases[] = {
        {PackageBrowserModel::kClassMode, "java>util", {"ArrayList"}},
        {PackageBrowserModel::kInterfaceMode, "java>util", {"List", "Map"}},
        // Subpackages first, then the package's own types.
        {PackageBrowserModel::kClassMode, "com>acme", {"util", "Base"}},
        {PackageBrowserModel::kInterfaceMode, "(Default Package)", {"Face"}},
        {PackageBrowserModel::kPackageMode, "java>util", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.package);
        Bed bed(c.mode);
        // The node comes back unopened, so the call to onItemExpanding below is its first
        // expansion.
        const Node node = bed.find(c.package);
        ASSERT_NE(node, TreePort::kNone);
        bed.model.onItemExpanding(node);
        // The second expansion must return 0 and add nothing; a repeated listing would also show
        // as doubled texts in the next check.
        EXPECT_EQ(bed.model.onItemExpanding(node), 0);
        EXPECT_EQ(childTexts(bed.tree, node), c.listed);
        // Opening "java" or "com" on the way must not ask the catalog, as neither is a package in
        // its own right. The bound is "at most" so that a mode with no types to show may skip the
        // catalog altogether.
        EXPECT_LE(bed.catalog.listings.size(), 1U);
        for (const auto& [name, count] : bed.catalog.listings)
            EXPECT_EQ(count, 1) << name;
    }
}

TEST(PackageBrowserModelTest, APackageWithNothingToListLosesItsButton) {
    Bed bed(PackageBrowserModel::kInterfaceMode);
    // com.acme.util holds only the class Strings, so interface mode finds nothing there. The
    // button is present at first because the contents are unknown until the node is expanded.
    const Node util = bed.find("com>acme>util");
    EXPECT_TRUE(bed.tree.hasButton(util));
    EXPECT_EQ(bed.model.onItemExpanding(util), 0);
    EXPECT_FALSE(bed.tree.hasButton(util));
}

TEST(PackageBrowserModelTest, PresetsSelectTheirNodeAndModesGiveTheirResult) {
    struct Case {
        int mode;
        const char* preset;
        const char* selected; // path of the selected node, "" for none
        const char* result;
    };
    // In interface mode the node is selected but the result stays empty; interfaces are collected
    // through addInterfaceTo instead.
    const Case cases[] = {
        {PackageBrowserModel::kInterfaceMode, "java.util.List", "java>util>List", ""},
        {PackageBrowserModel::kClassMode, "java.util.ArrayList", "java>util>ArrayList",
         "java.util.ArrayList"},
        // A bare name is a class of the unnamed package, whose result has no dot.
        {PackageBrowserModel::kClassMode, "Loose", "(Default Package)>Loose", "Loose"},
        {PackageBrowserModel::kPackageMode, "com.acme.util", "com>acme>util", "com.acme.util"},
        {PackageBrowserModel::kPackageMode, "com.acme", "com>acme", "com.acme"},
        {PackageBrowserModel::kPackageMode, "(Default Package)", "(Default Package)", "(Default Package)"},
        // The wrong kind or a name not there: nothing selected, no result.
        {PackageBrowserModel::kClassMode, "java.util.List", "", ""},
        {PackageBrowserModel::kClassMode, "java.util.Missing", "", ""},
        {PackageBrowserModel::kPackageMode, "org.none", "", ""},
        {PackageBrowserModel::kClassMode, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.preset);
        // A new tree for each case, so no caret or expanded node carries over from the one before.
        Bed bed(c.mode);
        // No lookup comes first: selectPreset has to open the packages and list the types on the
        // way by itself.
        const Node selected = bed.model.selectPreset(c.preset);
        EXPECT_EQ(selected == TreePort::kNone ? std::string() : pathOf(bed.tree, selected), c.selected);
        // This also covers the failing presets, where the caret must still be kNone.
        EXPECT_EQ(bed.tree.caret(), selected);
        EXPECT_EQ(bed.model.resultFor(selected), c.result);
        // The way down is open.
        for (Node up = bed.tree.parent(selected); up != TreePort::kNone; up = bed.tree.parent(up))
            EXPECT_TRUE(bed.tree.isExpanded(up)) << bed.tree.text(up);
    }
}

TEST(PackageBrowserModelTest, ClassModeGivesNothingForAPackageAndPackageModeNothingForATypeText) {
    Bed classes(PackageBrowserModel::kClassMode);
    EXPECT_EQ(classes.model.resultFor(classes.find("java>util")), "");
    Bed packages(PackageBrowserModel::kPackageMode);
    EXPECT_EQ(packages.model.resultFor(TreePort::kNone), "");
}

TEST(PackageBrowserModelTest, InterfaceModeAddsAnInterfaceToTheListOnce) {
    Bed bed(PackageBrowserModel::kInterfaceMode);
    // Seeded by hand, so refusing Closeable below shows that duplicates are judged by the names in
    // the list passed in, not by what the model added earlier.
    std::vector<std::string> list{"java.io.Closeable"};
    const Node map = bed.find("java>util>Map");
    EXPECT_TRUE(bed.model.addInterfaceTo(map, list));
    EXPECT_FALSE(bed.model.addInterfaceTo(map, list));
    EXPECT_FALSE(bed.model.addInterfaceTo(bed.find("java>io>Closeable"), list));
    // A package node is refused even in interface mode.
    EXPECT_FALSE(bed.model.addInterfaceTo(bed.find("java>util"), list));
    EXPECT_TRUE(bed.model.addInterfaceTo(bed.find("(Default Package)>Face"), list));
    // New names go to the end, and the refused calls leave the list as it was.
    EXPECT_EQ(list, (std::vector<std::string>{"java.io.Closeable", "java.util.Map", "Face"}));
}

TEST(InterfaceTreeModelTest, ChecksToggleAndAreReadInTreeOrder) {
    MemoryTreePort tree;
    FakeCatalog catalog;
    InterfaceTreeModel model(tree, &catalog);
    model.fillPackageTree();
    // Does the same as Bed::find, which cannot be used here because Bed holds a
    // PackageBrowserModel.
    const auto nodeAt = [&](const std::string& path) {
        return findPath(tree, path, [&](Node node) { model.onItemExpanding(node); });
    };
    const Node face = nodeAt("(Default Package)>Face");
    const Node map = nodeAt("java>util>Map");
    const Node list = nodeAt("java>util>List");
    const Node handler = nodeAt("com>acme>Handler");
    ASSERT_NE(handler, TreePort::kNone);
    EXPECT_EQ(tree.image(map), 1);
    // Packages carry a different image from unchecked interfaces, 2 against 1.
    EXPECT_EQ(tree.image(nodeAt("java")), 2);
    EXPECT_EQ(model.stateOf(map), InterfaceTreeModel::kUnchecked);
    // 0 is the answer for a node without a check box, and toggling such a node gives 0 as well.
    EXPECT_EQ(model.stateOf(nodeAt("java")), 0);
    EXPECT_EQ(model.toggle(nodeAt("java")), 0);
    // Clicked in another order than the tree's.
    for (Node node : {face, map, handler, list})
        EXPECT_EQ(model.toggle(node), InterfaceTreeModel::kChecked);
    // A second toggle clears the check, so Map must be missing from both results below.
    EXPECT_EQ(model.toggle(map), InterfaceTreeModel::kUnchecked);
    // The clicks were Face, Map, Handler, List, but java stands before com and com before the
    // unnamed package, which gives List, Handler, Face.
    EXPECT_EQ(model.getCheckedItems(), (std::vector<Node>{list, handler, face}));
    EXPECT_EQ(model.getCheckedClasses(),
              (std::vector<std::string>{"java.util.List", "com.acme.Handler", "Face"}));
}

} // namespace
} // namespace talvor
