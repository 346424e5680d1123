/*
 * Fills a tree with classes and their members and keeps it in step with symbol changes and view
 * options. Both fills empty the tree and descend through addClassItem, while applyDelta adds,
 * removes or refreshes single items. Filter switches run reconcileAll, which edits the items in
 * place for a file and fills a package again. data_ maps items to symbols, items_ maps symbols
 * back to items, and groups_ marks the group items, so these maps must change together with the
 * tree. The placeholder stands in none of them.
 */
#include "panes/ClassTreeModel.h"

#include "classpath/ClassFileNameToInfoMap.h"
#include "symbols/JavaModifiers.h"
#include "symbols/ScopeQueries.h"
#include "symbols/TypeSpec.h"

#include <string_view>
#include <utility>
#include <vector>

namespace talvor {

namespace {

// Bits of getKind(), tested by mask. Where several could match, the image and group choices test
// the type bit first, then the method bit.
constexpr unsigned kFieldKind = 1U;
constexpr unsigned kMethodKind = 2U;
constexpr unsigned kTypeKind = 4U;
constexpr unsigned kEnumKind = 64U;

// The UTF-16 units of a text; none for a null text.
std::u16string_view units(const String& text) {
    // The view does not own its characters, so the text behind it must outlive it.
    return text.isNull() ? std::u16string_view() : std::u16string_view(text.value());
}

// Compares code units without regard to locale or case folding, so "Zoo" comes before "add" ('Z'
// is 90, 'a' is 97).
int compareNames(const LSymbol& a, const LSymbol& b) {
    return units(a.name).compare(units(b.name));
}

// A class declared at the top of its file (not nested, not local to a method body).
bool isTopLevel(const ClassInfo& cls) {
    return cls.getOutermostClass() == &cls && !isInsideStatement(cls);
}

bool isConstructorName(const LSymbol& symbol) {
    return units(symbol.name) == u"<init>";
}

// Local and anonymous classes and everything in them stay out of the outline.
bool isPublished(const LSymbol& symbol) {
    return !symbol.unpublished && !units(symbol.name).empty();
}

} // namespace

ClassTreeModel::ClassTreeModel(TreePort& tree, std::string placeholder)
    : tree_(tree), placeholder_(std::move(placeholder)) {
    // Nothing is removed first, so the tree should be empty when it is handed over.
    showPlaceholder();
}

// Package access carries neither flag, so the only-public filter keeps such members, and itemImage
// gives them the same image as public ones.
bool ClassTreeModel::isPrivateOrProtected(const LSymbol& symbol) {
    const JavaModifiers& modifiers = symbol.getModifiers();
    return modifiers.test(JavaModifiers::Private) || modifiers.test(JavaModifiers::Protected);
}

// Classes and fields show their bare name, methods their name and parameter types, as in "add(int,
// String)". A constructor shows its class's name instead of "<init>". A parameter without a type
// still keeps its comma, so the count stays readable.
std::string ClassTreeModel::itemText(const LSymbol& symbol) {
    const auto* method = dynamic_cast<const MethodInfo*>(&symbol);
    if (method == nullptr)
        return utf8OrEmpty(symbol.name);
    std::string text;
    if (isConstructorName(*method)) {
        const LSymbol* owner = method->getClass();
        text = owner != nullptr ? utf8OrEmpty(owner->name) : "";
    } else {
        text = utf8OrEmpty(method->name);
    }
    text += '(';
    for (int i = 0; i < method->getParameterCount(); ++i) {
        if (i > 0)
            text += ", ";
        const TypeSpec* type = method->getParameterType(i);
        if (type != nullptr)
            text += utf8OrEmpty(type->toSourceString());
    }
    text += ')';
    return text;
}

// Relies on the order of the Image values: private, protected, then the rest, for methods from 1
// and for fields from 4. A protected method gives 1 + 1 = 2, a public field 4 + 2 = 6.
int ClassTreeModel::itemImage(const LSymbol& symbol) {
    const unsigned kind = symbol.getKind();
    if ((kind & kTypeKind) != 0)
        return kClassImage;
    const JavaModifiers& modifiers = symbol.getModifiers();
    const int base = (kind & kMethodKind) != 0 ? kPrivateMethodImage : kPrivateFieldImage;
    if (modifiers.test(JavaModifiers::Private))
        return base;
    if (modifiers.test(JavaModifiers::Protected))
        return base + 1;
    return base + 2;
}

// Decides whether a symbol may have an item: the add functions ask before inserting, and updates
// and filter switches ask again to remove. The access and static filters apply to classes too, so
// hiding static members also takes away a static nested class with its whole subtree.
bool ClassTreeModel::isVisible(const LSymbol& symbol) const {
    if (!isPublished(symbol))
        return false;
    if (onlyPublic_ && isPrivateOrProtected(symbol))
        return false;
    if (!showStatic_ && symbol.getModifiers().test(JavaModifiers::Static))
        return false;
    const unsigned kind = symbol.getKind();
    if ((kind & kFieldKind) != 0 && !showFields_)
        return false;
    if ((kind & kMethodKind) != 0) {
        // An enum's implicit methods have no place in the source.
        const LSymbol* owner = symbol.getClass();
        // Only methods of an enum are dropped for a negative line or column; in other classes such
        // a method stays.
        if (owner != nullptr && (owner->getKind() & kEnumKind) != 0 &&
            (symbol.getLine() < 0 || symbol.getColumn() < 0))
            return false;
        // Initializer blocks are no members to show.
        if (units(symbol.name).starts_with(u"<") && !isConstructorName(symbol))
            return false;
    }
    return true;
}

// Compares identities, not names. Each fill sets one of package_ and file_ and resets the other;
// after clear() both are empty and nothing is accepted, so a delta adds no items.
bool ClassTreeModel::accepts(const LSymbol& symbol) const {
    if (package_)
        return symbol.getPackage() == package_.get();
    return file_ != nullptr && symbol.getSourceFile() == file_;
}

// Leaves file_ and package_ alone and shows no placeholder; the caller decides what comes next.
// The maps must be emptied with the tree, or they would keep items that no longer exist.
void ClassTreeModel::emptyTree() {
    tree_.removeAll();
    data_.clear();
    items_.clear();
    groups_.clear();
}

void ClassTreeModel::showPlaceholder() {
    // The item is not recorded in data_ or groups_, so symbolOf gives null and isGroup false for
    // it.
    tree_.insert(TreePort::kNone, TreePort::kLast, placeholder_, -1);
}

void ClassTreeModel::clear() {
    file_ = nullptr;
    package_ = antlr_improved::RefCount<PackageInfo>();
    tree_.freeze();
    emptyTree();
    showPlaceholder();
    tree_.thaw();
}

void ClassTreeModel::fillFromSourceFile(SourceFileInfo* file) {
    package_ = antlr_improved::RefCount<PackageInfo>();
    file_ = file;
    tree_.freeze();
    emptyTree();
    bool any = false;
    if (file != nullptr) {
        for (const SymbolRef& symbol : file->classes.symbols()) {
            auto* cls = dynamic_cast<ClassInfo*>(symbol.get());
            // Top-level classes only: nested ones come with their outer class.
            if (cls == nullptr || !isTopLevel(*cls) || cls->getSourceFile() != file)
                continue;
            any = true;
            addClassItem(*cls, TreePort::kNone);
        }
    }
    // A file without classes leaves the tree empty; the placeholder stands only for having no
    // file.
    if (!any && file == nullptr)
        showPlaceholder();
    tree_.thaw();
}

void ClassTreeModel::fillFromPackage(const antlr_improved::RefCount<PackageInfo>& package) {
    file_ = nullptr;
    package_ = package;
    tree_.freeze();
    emptyTree();
    bool any = false;
    if (package) {
        for (const SymbolRef& symbol : package->getClassTable().symbols()) {
            auto* entry = dynamic_cast<ClassFileNameToInfoMap*>(symbol.get());
            if (entry == nullptr)
                continue;
            const String className = entry->getClassName();
            // className is a named local because units() only gives a view of it.
            if (units(className).empty() ||
                units(className).find(u"<JspServlet>") != std::u16string_view::npos)
                continue;
            // The package is compared through the entry's info first, so entries of other packages
            // are passed over before getClassInfo, which may have to read a class file.
            const SymbolRef info = entry->getInfo();
            if (!info || info->getPackage() != package.get())
                continue;
            any = true;
            ClassInfo::ClassRef cls;
            try {
                cls = entry->getClassInfo();
            } catch (...) {
                // A damaged class file leaves its class out; the others still show.
                continue;
            }
            if (!cls)
                continue;
            const Node item = addClassItem(*cls, TreePort::kNone);
            if (item != TreePort::kNone)
                tree_.expand(item);
        }
    }
    if (!any)
        showPlaceholder();
    tree_.thaw();
}

void ClassTreeModel::refill() {
    if (package_) {
        // fillFromPackage assigns package_ while it uses its reference parameter, so it gets a
        // separate counted copy instead of the member itself.
        const auto package = package_;
        fillFromPackage(package);
    } else if (file_ != nullptr) {
        fillFromSourceFile(file_);
    }
}

// A symbol has at most one recorded item in a model, so one map lookup and a parent check replace
// a search through the children. A symbol shown under another parent counts as not found.
ClassTreeModel::Node ClassTreeModel::findChildItem(Node parent, const LSymbol& symbol) const {
    const auto found = items_.find(&symbol);
    if (found == items_.end() || tree_.parent(found->second) != parent)
        return TreePort::kNone;
    return found->second;
}

ClassTreeModel::Node ClassTreeModel::findItem(const LSymbol& symbol) const {
    const auto found = items_.find(&symbol);
    return found == items_.end() ? TreePort::kNone : found->second;
}

LSymbol* ClassTreeModel::symbolOf(Node item) const {
    const auto found = data_.find(item);
    return found == data_.end() ? nullptr : found->second.get();
}

bool ClassTreeModel::isGroup(Node item) const {
    return groups_.count(item) != 0;
}

ClassInfo* ClassTreeModel::classOf(Node item) const {
    const LSymbol* symbol = symbolOf(item);
    if (symbol == nullptr || (symbol->getKind() & (kFieldKind | kMethodKind)) == 0)
        return nullptr;
    Node parent = tree_.parent(item);
    // In the classified view the direct parent is a group such as "Methods", and the class item is
    // one level higher.
    if (isGroup(parent))
        parent = tree_.parent(parent);
    return dynamic_cast<ClassInfo*>(symbolOf(parent));
}

int ClassTreeModel::compareItems(Node first, Node second) const {
    const LSymbol* a = symbolOf(first);
    const LSymbol* b = symbolOf(second);
    // Groups hold no symbol and compare equal to everything, so their order under a class rests on
    // how the tree's sort treats equal items.
    if (a == nullptr || b == nullptr)
        return 0;
    if (sortMode_ == kByName)
        return compareNames(*a, *b);
    if (sortMode_ == kBySource)
        return a->getLine() - b->getLine();
    return 0;
}

ClassTreeModel::Node ClassTreeModel::insertSymbolItem(const SymbolRef& symbol, Node parent) {
    // Items stand in the current order from the start: after the last sibling that does not
    // come later, so a rebuild and an item added later agree.
    Node after = TreePort::kNone;
    const std::vector<Node> siblings = tree_.children(parent);
    for (Node sibling : siblings) {
        const LSymbol* other = symbolOf(sibling);
        if (other == nullptr)
            continue;
        // With a and c present, a new b passes a, stops at c and goes in after a. Equal names,
        // such as overloads, do not stop the walk, so a later one lands behind those already
        // there.
        const int order =
            sortMode_ == kBySource ? other->getLine() - symbol->getLine() : compareNames(*other, *symbol);
        if (order > 0)
            break;
        after = sibling;
    }
    const Node item = tree_.insert(parent, after, itemText(*symbol), itemImage(*symbol));
    // The two maps are written as a pair. The counted reference in data_ keeps the symbol alive,
    // and with it the raw pointer that serves as key in items_.
    data_[item] = symbol;
    items_[symbol.get()] = item;
    return item;
}

// Groups go in at the end, so the order of the calls in addClassItem fixes their order. Only the
// key in groups_ counts; the stored 0 is not read.
ClassTreeModel::Node ClassTreeModel::appendGroup(Node classItem, const char* text) {
    const Node group = tree_.insert(classItem, TreePort::kLast, text, kGroupImage);
    groups_[group] = 0;
    return group;
}

// The title is the key, so the titles under one class must differ. The isGroup test keeps a class
// that happens to be named "Methods" from being taken for a group.
ClassTreeModel::Node ClassTreeModel::childGroup(Node classItem, const char* text) const {
    for (Node child : tree_.children(classItem)) {
        if (isGroup(child) && tree_.text(child) == text)
            return child;
    }
    return TreePort::kNone;
}

ClassTreeModel::Node ClassTreeModel::getGroupItem(const LSymbol& symbol, Node classItem) const {
    if (!classified_)
        return classItem;
    const unsigned kind = symbol.getKind();
    if ((kind & kTypeKind) != 0)
        return childGroup(classItem, kInnerClasses);
    // The result can be kNone here and below: with fields hidden, for example, a class item is
    // built without a "Fields" group.
    if ((kind & kMethodKind) != 0)
        return childGroup(classItem, isConstructorName(symbol) ? kConstructors : kMethods);
    if ((kind & kFieldKind) != 0)
        return childGroup(classItem, kFields);
    return TreePort::kNone;
}

// Builds the whole subtree: nested classes come back here through addInnerClasses. Calling it for
// a class already under the parent answers the existing item and adds nothing, and a hidden class
// leaves out everything inside it.
ClassTreeModel::Node ClassTreeModel::addClassItem(ClassInfo& cls, Node parent) {
    // Used as a condition, kNone must count as false.
    if (const Node existing = findChildItem(parent, cls))
        return existing;
    if (!isVisible(cls))
        return TreePort::kNone;
    const Node item = insertSymbolItem(SymbolRef(&cls), parent);
    addInnerClasses(cls, item);
    addMethodItems(cls, item);
    if (showFields_)
        addFieldItems(cls, item);
    // Comes after the members, so that there are children to expand.
    tree_.expand(item);
    return item;
}

void ClassTreeModel::addInnerClasses(ClassInfo& cls, Node classItem) {
    // In the plain view nested classes, methods and fields share the class item as parent and mix
    // in sort order. In the classified view the group is made even if it stays empty.
    const Node container = classified_ ? appendGroup(classItem, kInnerClasses) : classItem;
    for (const SymbolRef& symbol : cls.nestedClassTable.symbols()) {
        if (auto* nested = dynamic_cast<ClassInfo*>(symbol.get());
            nested != nullptr && !nested->isAnonymous())
            addClassItem(*nested, container);
    }
}

void ClassTreeModel::addMethodItems(ClassInfo& cls, Node classItem) {
    Node constructors = classItem;
    Node methods = classItem;
    if (classified_) {
        constructors = appendGroup(classItem, kConstructors);
        methods = appendGroup(classItem, kMethods);
    }
    const ArrayBase array = cls.getMethodsArray();
    // A class may have no method array at all, so null is tested before size() is asked.
    for (std::int32_t i = 0; !array.isNull() && i < array.size(); ++i) {
        if (auto* method = dynamic_cast<MethodInfo*>(array.at(i).get()))
            addMethodItem(*method, isConstructorName(*method) ? constructors : methods);
    }
}

void ClassTreeModel::addFieldItems(ClassInfo& cls, Node classItem) {
    const Node container = classified_ ? appendGroup(classItem, kFields) : classItem;
    for (const SymbolRef& symbol : cls.fieldTable.symbols()) {
        if (auto* field = dynamic_cast<FieldInfo*>(symbol.get()))
            addFieldItem(*field, container);
    }
}

ClassTreeModel::Node ClassTreeModel::addMethodItem(MethodInfo& method, Node parent) {
    if (const Node existing = findChildItem(parent, method))
        return existing;
    if (!isVisible(method))
        return TreePort::kNone;
    return insertSymbolItem(SymbolRef(&method), parent);
}

ClassTreeModel::Node ClassTreeModel::addFieldItem(FieldInfo& field, Node parent) {
    if (const Node existing = findChildItem(parent, field))
        return existing;
    if (!isVisible(field))
        return TreePort::kNone;
    return insertSymbolItem(SymbolRef(&field), parent);
}

// Clears the maps for an item and its whole subtree but leaves the tree untouched. It needs the
// tree's children to descend, so removeItem must call it before the tree drops the item.
void ClassTreeModel::forget(Node item) {
    for (Node child : tree_.children(item))
        forget(child);
    if (const auto found = data_.find(item); found != data_.end()) {
        // The items_ entry goes first: its key is read through the reference that erasing the
        // data_ entry releases.
        items_.erase(found->second.get());
        data_.erase(found);
    }
    groups_.erase(item);
}

void ClassTreeModel::removeItem(Node item) {
    forget(item);
    tree_.remove(item);
}

// Climbs through the owners to a top-level class, then descends again. For a method of B nested in
// A, it first secures A's item, then B's, then looks up the method. If an owner stays hidden, the
// answer is kNone and the member is not added.
ClassTreeModel::Node ClassTreeModel::addSymbol(const SymbolRef& symbol) {
    if (!symbol || !isPublished(*symbol))
        return TreePort::kNone;
    if (auto* cls = dynamic_cast<ClassInfo*>(symbol.get()); cls != nullptr && isTopLevel(*cls)) {
        if (const Node existing = findChildItem(TreePort::kNone, *cls))
            return existing;
        // The first class of a file that showed nothing takes the placeholder's place.
        if (data_.empty()) {
            // With no symbol recorded, the roots still standing are not class items and can go.
            for (Node root : tree_.children(TreePort::kNone))
                tree_.remove(root);
            groups_.clear();
        }
        return addClassItem(*cls, TreePort::kNone);
    }
    // Members belong to a class; parameters, locals and the classes of method bodies have no item.
    auto* owner = dynamic_cast<ClassInfo*>(symbol->owner);
    if (owner == nullptr || !isPublished(*owner))
        return TreePort::kNone;
    const Node ownerItem = addSymbol(SymbolRef(owner));
    if (ownerItem == TreePort::kNone)
        return TreePort::kNone;
    const Node parent = getGroupItem(*symbol, ownerItem);
    if (parent == TreePort::kNone)
        return TreePort::kNone;
    // If the owner's item was only just built, it brought its members along, so this symbol may
    // already be there.
    if (const Node existing = findChildItem(parent, *symbol))
        return existing;
    if (auto* nested = dynamic_cast<ClassInfo*>(symbol.get()))
        return nested->isAnonymous() ? TreePort::kNone : addClassItem(*nested, parent);
    if (auto* method = dynamic_cast<MethodInfo*>(symbol.get()))
        return addMethodItem(*method, parent);
    if (auto* field = dynamic_cast<FieldInfo*>(symbol.get()))
        return showFields_ ? addFieldItem(*field, parent) : TreePort::kNone;
    return TreePort::kNone;
}

bool ClassTreeModel::removeSymbol(const LSymbol& symbol) {
    const Node item = findItem(symbol);
    if (item == TreePort::kNone)
        return false;
    removeItem(item);
    return true;
}

// Works only while a package is shown. The path must match the class's source path exactly, and an
// empty path removes nothing.
int ClassTreeModel::removeClassesOfFile(const std::string& path) {
    if (!package_ || path.empty())
        return 0;
    int removed = 0;
    // Items are removed during the walk, so it counts on children() giving a list that the
    // removals do not change.
    for (const Node item : tree_.children(TreePort::kNone)) {
        const auto* cls = dynamic_cast<const ClassInfo*>(symbolOf(item));
        if (cls != nullptr && cls->getSourceFilePath() == path) {
            removeItem(item);
            ++removed;
        }
    }
    // The placeholder comes only if this call removed something; otherwise a tree already showing
    // it would get a second one.
    if (removed > 0 && tree_.children(TreePort::kNone).empty())
        showPlaceholder();
    return removed;
}

// Three outcomes: a symbol without an item is added if it belongs to what is shown, one the
// filters now hide loses its item, and the rest get a fresh image and text.
void ClassTreeModel::updateSymbol(const SymbolRef& symbol) {
    if (!symbol)
        return;
    const Node item = findItem(*symbol);
    if (item == TreePort::kNone) {
        // Shown again by its new modifiers.
        if (accepts(*symbol))
            addSymbol(symbol);
        return;
    }
    if (!isVisible(*symbol)) {
        removeItem(item);
        return;
    }
    tree_.setImage(item, itemImage(*symbol));
    const std::string text = itemText(*symbol);
    // The text can change with the signature, for example from "add(int)" to "add(long)"; an equal
    // text is not set again.
    if (tree_.text(item) != text)
        tree_.setText(item, text);
}

// Entries of removed and added are dereferenced without a test, so they must not be null. Removed
// symbols need no accepts() check, since one without an item is simply not found. If an added
// class brings its members along, their own entries then find the existing items.
void ClassTreeModel::applyDelta(const Delta& delta) {
    tree_.freeze();
    for (const SymbolRef& symbol : delta.removed)
        removeSymbol(*symbol);
    for (const SymbolRef& symbol : delta.added) {
        if (accepts(*symbol))
            addSymbol(symbol);
    }
    for (const SymbolRef& symbol : delta.changed)
        updateSymbol(symbol);
    tree_.thaw();
}

// Brings a class item in line with the filters without rebuilding it, so items that stay remain
// the same nodes. It works in two passes: hidden members go, then missing ones are added through
// the usual add functions, which skip what is already there.
void ClassTreeModel::reconcileClass(ClassInfo& cls, Node classItem) {
    // Hidden members go first, with their subtrees.
    std::vector<Node> containers{classItem};
    if (classified_) {
        containers.clear();
        for (Node child : tree_.children(classItem)) {
            if (!isGroup(child))
                continue;
            // With fields hidden, the whole group goes, not just its items.
            if (!showFields_ && tree_.text(child) == kFields) {
                removeItem(child);
                continue;
            }
            containers.push_back(child);
        }
    }
    for (Node container : containers) {
        for (Node child : tree_.children(container)) {
            const LSymbol* symbol = symbolOf(child);
            if (symbol != nullptr && !isVisible(*symbol))
                removeItem(child);
        }
    }
    // Then what is shown again comes back in order; items already there are kept.
    const auto containerOf = [&](const LSymbol& symbol, const char* group) {
        if (!classified_)
            return classItem;
        const Node found = childGroup(classItem, group);
        // A "Fields" group removed earlier is made again here. It is also the last group
        // addClassItem builds, so appending puts it back in its place.
        return found != TreePort::kNone ? found : appendGroup(classItem, group);
    };
    for (const SymbolRef& symbol : cls.nestedClassTable.symbols()) {
        auto* nested = dynamic_cast<ClassInfo*>(symbol.get());
        if (nested == nullptr || nested->isAnonymous())
            continue;
        const Node container = containerOf(*nested, kInnerClasses);
        Node item = findChildItem(container, *nested);
        // A nested class that was hidden is built whole; one that stayed is reconciled in turn,
        // since its own members may have changed visibility.
        if (item == TreePort::kNone)
            item = addClassItem(*nested, container);
        else
            reconcileClass(*nested, item);
    }
    const ArrayBase array = cls.getMethodsArray();
    for (std::int32_t i = 0; !array.isNull() && i < array.size(); ++i) {
        if (auto* method = dynamic_cast<MethodInfo*>(array.at(i).get()))
            addMethodItem(*method,
                          containerOf(*method, isConstructorName(*method) ? kConstructors : kMethods));
    }
    if (showFields_) {
        const Node container = containerOf(cls, kFields);
        for (const SymbolRef& symbol : cls.fieldTable.symbols()) {
            if (auto* field = dynamic_cast<FieldInfo*>(symbol.get()))
                addFieldItem(*field, container);
        }
    }
}

void ClassTreeModel::reconcileAll() {
    tree_.freeze();
    for (Node root : tree_.children(TreePort::kNone)) {
        auto* cls = dynamic_cast<ClassInfo*>(symbolOf(root));
        // A root without a class is the placeholder, so there is nothing to reconcile.
        if (cls == nullptr)
            break;
        if (!isVisible(*cls)) {
            removeItem(root);
            continue;
        }
        reconcileClass(*cls, root);
    }
    // Top-level classes shown again.
    if (file_ != nullptr && !data_.empty()) {
        // Classes still shown are found by addClassItem and left as they are; only hidden ones
        // that may show again are inserted.
        for (const SymbolRef& symbol : file_->classes.symbols()) {
            auto* cls = dynamic_cast<ClassInfo*>(symbol.get());
            if (cls != nullptr && isTopLevel(*cls) && cls->getSourceFile() == file_)
                addClassItem(*cls, TreePort::kNone);
        }
    } else if (file_ != nullptr || package_) {
        // Reached for a package after each filter change, and for a file when no item is left.
        // refill runs its own freeze and thaw inside this pair.
        refill();
    }
    tree_.thaw();
}

void ClassTreeModel::setShowOnlyPublic(bool on) {
    onlyPublic_ = on;
    reconcileAll();
}

void ClassTreeModel::setShowFields(bool on) {
    showFields_ = on;
    reconcileAll();
}

void ClassTreeModel::setShowStatic(bool on) {
    showStatic_ = on;
    reconcileAll();
}

// Switching moves members between the class item and its groups, so nearly every parent changes
// and the tree is filled anew instead of reconciled.
void ClassTreeModel::setClassifiedView(bool on) {
    classified_ = on;
    refill();
}

void ClassTreeModel::setSortMode(int mode) {
    // Must be set before sorting, because compareItems reads it. Items are reordered in place, so
    // the maps stay valid.
    sortMode_ = mode;
    tree_.freeze();
    sortChildren(TreePort::kNone);
    tree_.thaw();
}

void ClassTreeModel::sortChildren(Node item) {
    tree_.sortChildren(item, [this](Node a, Node b) { return compareItems(a, b); });
    for (Node child : tree_.children(item)) {
        // Only groups and classes can have children; methods and fields end the descent.
        if (isGroup(child) || dynamic_cast<ClassInfo*>(symbolOf(child)) != nullptr)
            sortChildren(child);
    }
}

// Two spaces per level, then image and text: a public method directly under a top-level class
// gives "  3 add(int)". Groups print their image too, as in "7 Methods"; only an item in neither
// map, such as the placeholder, gets "- ".
void ClassTreeModel::dumpNode(Node node, int depth, std::string& out) const {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    if (symbolOf(node) == nullptr && !isGroup(node))
        out += "- ";
    else
        out += std::to_string(tree_.image(node)) + ' ';
    out += tree_.text(node);
    out += '\n';
    for (Node child : tree_.children(node))
        dumpNode(child, depth + 1, out);
}

std::string ClassTreeModel::dump() const {
    std::string out;
    for (Node root : tree_.children(TreePort::kNone))
        dumpNode(root, 0, out);
    return out;
}

} // namespace talvor
