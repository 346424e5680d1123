#pragma once

#include "classpath/PackageInfo.h"
#include "core/RefCount.h"
#include "panes/TreePort.h"
#include "symbols/ClassInfo.h"
#include "symbols/Delta.h"
#include "symbols/FieldInfo.h"
#include "symbols/LSymbol.h"
#include "symbols/MethodInfo.h"
#include "symbols/SourceFileInfo.h"

#include <string>
#include <unordered_map>

// The class view's tree over a tree port: the classes of one source file or one package with their
// nested classes, methods and fields, five view options, and the item-by-item changes a re-parse
// brings. Each model keeps its own symbol -> item map; nothing is stored in the symbols. Every call
// that reads the symbol model runs with the symbol database's write mutex held by the caller.
namespace talvor {

class ClassTreeModel {
public:
    using Node = TreePort::Node;
    using SymbolRef = antlr_improved::RefCount<LSymbol>;

    enum Image : int {
        kClassImage = 0,
        kPrivateMethodImage = 1,
        kProtectedMethodImage = 2,
        kMethodImage = 3,
        kPrivateFieldImage = 4,
        kProtectedFieldImage = 5,
        kFieldImage = 6,
        kGroupImage = 7,
    };
    enum SortMode : int { kByName = 0, kBySource = 1 };

    static constexpr const char* kInnerClasses = "Inner Classes";
    static constexpr const char* kConstructors = "Constructors";
    static constexpr const char* kMethods = "Methods";
    static constexpr const char* kFields = "Fields";

    // placeholder: the text of the single item shown when there is nothing to show.
    ClassTreeModel(TreePort& tree, std::string placeholder);
    ClassTreeModel(const ClassTreeModel&) = delete;
    ClassTreeModel& operator=(const ClassTreeModel&) = delete;

    // Empties the tree and shows the placeholder; forgets the file and the package.
    void clear();
    // The top-level classes of the file's class table, in table order; null shows the placeholder.
    void fillFromSourceFile(SourceFileInfo* file);
    // The classes of the package's class table (reading class files not read yet); a package
    // without a shown entry (or none) gives the placeholder.
    void fillFromPackage(const antlr_improved::RefCount<PackageInfo>& package);
    // Fills again from what is shown (after the classified view was switched).
    void refill();

    SourceFileInfo* shownFile() const { return file_; }
    const antlr_improved::RefCount<PackageInfo>& shownPackage() const { return package_; }

    // The tree operations. Each answers the item (or kNone when the symbol stays hidden).
    Node addClassItem(ClassInfo& cls, Node parent);
    void addInnerClasses(ClassInfo& cls, Node classItem);
    void addMethodItems(ClassInfo& cls, Node classItem);
    void addFieldItems(ClassInfo& cls, Node classItem);
    Node addMethodItem(MethodInfo& method, Node parent);
    Node addFieldItem(FieldInfo& field, Node parent);
    // The container of the symbol's item under its class's item: the class item in the plain view,
    // the group of the symbol's kind in the classified view (kNone when there is none).
    Node getGroupItem(const LSymbol& symbol, Node classItem) const;
    Node findItem(const LSymbol& symbol) const;
    Node findChildItem(Node parent, const LSymbol& symbol) const;

    // The incremental changes. addSymbol builds the items of the owning classes first.
    Node addSymbol(const SymbolRef& symbol);
    bool removeSymbol(const LSymbol& symbol);
    // The shown package's classes declared in the source file (gone from the project) go; the
    // placeholder shows when none is left. Answers how many went.
    int removeClassesOfFile(const std::string& path);
    // Sets the image by the current access; a member the filters now hide goes, one they now show
    // comes.
    void updateSymbol(const SymbolRef& symbol);
    // Removed first, then added, then changed; symbols of other files or packages are passed over.
    void applyDelta(const Delta& delta);

    bool showOnlyPublic() const { return onlyPublic_; }
    bool showFields() const { return showFields_; }
    bool showStatic() const { return showStatic_; }
    bool classifiedView() const { return classified_; }
    int sortMode() const { return sortMode_; }
    // The filters act on the items shown: hidden members go, members shown again come back in order.
    void setShowOnlyPublic(bool on);
    void setShowFields(bool on);
    void setShowStatic(bool on);
    // Rebuilds from what is shown.
    void setClassifiedView(bool on);
    // Orders every level below the root by the mode.
    void setSortMode(int mode);
    void sortChildren(Node item);
    // 0 when either item holds no symbol; by name (UTF-16 units) or by source line.
    int compareItems(Node first, Node second) const;

    // The symbol an item stands for, or null (groups, placeholder).
    LSymbol* symbolOf(Node item) const;
    bool isGroup(Node item) const;
    // The class a member's item stands under, past its group in the classified view; null for an
    // item that holds no method or field.
    ClassInfo* classOf(Node item) const;
    TreePort& tree() { return tree_; }
    // The tree as indented lines "image text" (groups and the placeholder: "- text" without image).
    std::string dump() const;

    // The item's text and image for a symbol.
    static std::string itemText(const LSymbol& symbol);
    static int itemImage(const LSymbol& symbol);
    static bool isPrivateOrProtected(const LSymbol& symbol);

private:
    bool isVisible(const LSymbol& symbol) const;
    bool accepts(const LSymbol& symbol) const;
    Node insertSymbolItem(const SymbolRef& symbol, Node parent);
    Node appendGroup(Node classItem, const char* text);
    Node childGroup(Node classItem, const char* text) const;
    void removeItem(Node item);
    void forget(Node item);
    // Removes the items the filters hide and adds the ones they show, below a class item.
    void reconcileClass(ClassInfo& cls, Node classItem);
    void reconcileAll();
    void emptyTree();
    void showPlaceholder();
    void dumpNode(Node node, int depth, std::string& out) const;

    TreePort& tree_;
    std::string placeholder_;
    SourceFileInfo* file_ = nullptr;
    antlr_improved::RefCount<PackageInfo> package_;
    std::unordered_map<Node, SymbolRef> data_;
    std::unordered_map<const LSymbol*, Node> items_;
    std::unordered_map<Node, int> groups_;
    bool onlyPublic_ = false;
    bool showFields_ = true;
    bool showStatic_ = true;
    bool classified_ = false;
    int sortMode_ = kByName;
};

} // namespace talvor
