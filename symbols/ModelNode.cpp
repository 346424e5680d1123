/*
 * Implements the out-of-line parts of a 24-byte syntax-tree node: sizing and constructing its
 * storage, text and position, links between nodes, and links to model objects. A node's form is
 * fixed at construction and decides whether an extent and an owned string lie behind it, so
 * setters test the form before touching that storage. What rarely occurs, a large column or a
 * model link, goes into maps of the node's tree, keyed by the node's link number and guarded by
 * process-wide locks. Bits in the node tell readers when to look there.
 */
#include "symbols/ModelNode.h"

#include "symbols/SyntaxTree.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>
#include <shared_mutex>
#include <utility>

namespace talvor {

// Millions of nodes stay with the open files: a plain node is three words.
static_assert(sizeof(ModelNode) == 24, "a syntax-tree node grew");

namespace {

// The columns that do not fit a node, by node, for each tree that has any (rare: a line of
// thousands of characters); one lock for all.
std::mutex& wideColumnsMutex() {
    // Built on first use, which the language makes thread-safe, so static initialization order
    // does not matter.
    static std::mutex mutex;
    return mutex;
}

// The model links of the nodes that have them, by tree; read by many threads, written rarely.
std::shared_mutex& modelLinksMutex() {
    static std::shared_mutex mutex;
    return mutex;
}

} // namespace

ModelNode::ModelNode(Form form)
    // Type 0, the runtime's invalid type, until the node is initialised.
    : formAndColumn_(static_cast<std::uint16_t>(static_cast<unsigned>(form) << kFormShift)) {
    // The form bits are already set by the initializer list, so these tests are valid here. Form 3
    // has the ranged bit too and gets both trailing parts.
    if (isRanged())
        new (&extent()) Extent();
    if (ownsText())
        new (&ownedText()) std::string();
}

std::size_t ModelNode::sizeOf(Form form) {
    switch (form) {
    case Form::plain:
        return sizeof(ModelNode);
    case Form::ranged:
        return sizeof(ModelNode) + sizeof(Extent);
    case Form::rangedOwnText:
        return sizeof(ModelNode) + sizeof(Extent) + sizeof(std::string);
    }
    return sizeof(ModelNode);
}

void* ModelNode::allocate(SyntaxTree& tree, Form form) {
    void* block = tree.allocate(sizeOf(form));
    // Registered while the block is still raw: a node must be constructed in it before the tree
    // runs its finalizers.
    if (form == Form::rangedOwnText)
        tree.addFinalizer(&ModelNode::destroyOwnedText, block);
    return block;
}

void ModelNode::destroyOwnedText(void* node) {
    using std::string;
    static_cast<ModelNode*>(node)->ownedText().~string();
}

void ModelNode::copyContent(const ModelNode& other) {
    setType(other.getType());
    // The form stays this node's own, so the text is converted to fit it; only between two
    // interned nodes does the number suffice.
    if (ownsText())
        ownedText() = std::string(other.textView());
    else if (other.ownsText())
        setText(other.textView());
    else
        setTextId(other.textId());
    line_ = other.line_;
    // Goes through setColumn so that a wide column gets an entry under this node's own link.
    setColumn(other.ownColumn());
    if (isRanged() && other.isRanged())
        extent() = other.extent();
}

void ModelNode::setType(int type) {
    assert(type == static_cast<std::int16_t>(type));
    type_ = static_cast<std::int16_t>(type);
}

void ModelNode::setText(std::string_view text) {
    if (ownsText())
        ownedText().assign(text);
    else
        setTextId(InternedText::idOf(text));
}

void ModelNode::moveText(std::string&& text) {
    if (ownsText())
        ownedText() = std::move(text);
    else
        setText(text);
}

std::string ModelNode::toString() const {
    std::string text = getText();
    if (text.size() == 1 && std::string_view("()[]{}").find(text[0]) != std::string_view::npos)
        return '"' + text + '"';
    return text;
}

void ModelNode::setStart(int line, int column) {
    // A plain node has no extent behind it; writing one would overwrite whatever follows in the
    // arena.
    if (!isRanged())
        return;
    extent().startLine = line;
    extent().startColumn = column;
}

void ModelNode::setEnd(int line, int column) {
    if (!isRanged())
        return;
    extent().endLine = line;
    extent().endColumn = column;
}

int ModelNode::firstChildLine() const {
    // A loop down the first children: a chain of positionless nodes may be long.
    for (const ModelNode* child = firstChild(); child != nullptr; child = child->firstChild())
        if (child->line_ != 0)
            return child->line_;
    return 0;
}

int ModelNode::firstChildColumn() const {
    // Searched apart from the line, so the two may come from different descendants when one has a
    // line but column 0.
    for (const ModelNode* child = firstChild(); child != nullptr; child = child->firstChild())
        if (const int column = child->ownColumn(); column != 0)
            return column;
    return 0;
}

void ModelNode::setWideColumn(int column) {
    SyntaxTree* tree = SyntaxTree::of(this);
    if (tree == nullptr)
        outsideTree(this);
    // All 13 column bits set (8191) mean "look in the tree", so column 8191 itself is stored here
    // too, while 8190 still fits the node.
    formAndColumn_ |= kColumnMask;
    const std::lock_guard lock(wideColumnsMutex());
    tree->wideColumns()[SyntaxTreePages::linkOf(this)] = column;
}

int ModelNode::wideColumn() const {
    const SyntaxTree* tree = SyntaxTree::of(this);
    const std::lock_guard lock(wideColumnsMutex());
    return tree->wideColumns().at(SyntaxTreePages::linkOf(this));
}

void ModelNode::setFirstChild(NodeRef child) {
    // The old children lose their parent (the links behind the first lead to it), unless the
    // old first child was put behind another node already.
    if (ModelNode* old = firstChild(); old != nullptr && old->back_ == parentLink(this))
        old->back_ = 0;
    // Set after the old child is cleared, so passing the same child again leaves it linked. With
    // this node's link 5, the child's back link becomes 11; a next sibling would get 10.
    setFirstChildLink(child.get());
    if (ModelNode* first = child.get())
        first->back_ = parentLink(this);
}

void ModelNode::setNextSibling(NodeRef next) {
    if (ModelNode* old = nextSibling(); old != nullptr && old->back_ == previousLink(this))
        old->back_ = 0;
    setNextSiblingLink(next.get());
    if (ModelNode* n = next.get())
        n->back_ = previousLink(this);
}

void ModelNode::addChild(NodeRef child) {
    if (!child)
        return;
    ModelNode* last = firstChild();
    if (last == nullptr) {
        setFirstChild(child);
        return;
    }
    // setNextSibling replaces what follows, so the walk must reach the end first; each append
    // costs a pass over the children.
    while (ModelNode* next = last->nextSibling())
        last = next;
    last->setNextSibling(child);
}

int ModelNode::getNumberOfChildren() const {
    int count = 0;
    for (const ModelNode* child = firstChild(); child != nullptr; child = child->nextSibling())
        ++count;
    return count;
}

ModelNode::ModelLinks ModelNode::linkedModelLinks() const {
    const SyntaxTree* tree = SyntaxTree::of(this);
    if (tree == nullptr)
        return {nullptr, nullptr};
    const std::shared_lock lock(modelLinksMutex());
    const SyntaxTree::NodeModelLinks links = tree->modelLinks().at(SyntaxTreePages::linkOf(this));
    return {links.symbol, links.unit};
}

void ModelNode::setModelLinks(LSymbol* symbol, CodeUnit* unit) {
    // A node that never had links gets no entry for two nulls; a flagged one must overwrite its
    // entry.
    if ((formAndColumn_ & kLinkedBit) == 0 && symbol == nullptr && unit == nullptr)
        return;
    SyntaxTree* tree = SyntaxTree::of(this);
    if (tree == nullptr)
        outsideTree(this);
    const std::unique_lock lock(modelLinksMutex());
    tree->modelLinks()[SyntaxTreePages::linkOf(this)] = {symbol, unit};
    // Flagged only once the entry exists, because linkedModelLinks reads it with at(), which
    // throws for a missing key.
    formAndColumn_ |= kLinkedBit;
}

void ModelNode::outsideTree(const ModelNode* node) {
    std::fprintf(stderr, "syntax-tree node %p in no tree\n", static_cast<const void*>(node));
    std::abort();
}

void ModelNode::setDeclaringSymbol(LSymbol* symbol) {
    setModelLinks(symbol, modelLinks().unit);
}

void ModelNode::setStatementUnit(CodeUnit* unit) {
    setModelLinks(modelLinks().symbol, unit);
}

} // namespace talvor
