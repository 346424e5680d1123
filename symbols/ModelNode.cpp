#include "symbols/ModelNode.h"

#include "symbols/SyntaxTree.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>
#include <utility>

namespace talvor {

// Millions of nodes stay with the open files: a plain node is four words.
static_assert(sizeof(ModelNode) == 32, "a syntax-tree node grew");

namespace {

// The columns that do not fit a node, by node, for each tree that has any (rare: a line of
// thousands of characters); one lock for all.
std::mutex& wideColumnsMutex() {
    static std::mutex mutex;
    return mutex;
}

} // namespace

ModelNode::ModelNode(Form form)
    // Type 0, the runtime's invalid type, until the node is initialised.
    : formAndColumn_(static_cast<std::uint16_t>(static_cast<unsigned>(form) << kFormShift)) {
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
    if (ownsText())
        ownedText() = std::string(other.textView());
    else if (other.ownsText())
        setText(other.textView());
    else
        setTextId(other.textId());
    line_ = other.line_;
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
    for (const ModelNode* child = firstChild(); child != nullptr; child = child->firstChild())
        if (const int column = child->ownColumn(); column != 0)
            return column;
    return 0;
}

void ModelNode::setWideColumn(int column) {
    SyntaxTree* tree = SyntaxTree::of(this);
    if (tree == nullptr)
        outsideTree(this);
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
    if (ModelNode* old = firstChild())
        setParentOfSiblings(old, nullptr);
    setFirstChildLink(child.get());
    if (ModelNode* first = child.get()) {
        first->setPreviousSibling(nullptr);
        setParentOfSiblings(first, this);
    }
}

void ModelNode::setNextSibling(NodeRef next) {
    if (ModelNode* old = nextSibling()) {
        if (old->getPreviousSibling() == this)
            old->setPreviousSibling(nullptr);
        setParentOfSiblings(old, nullptr);
    }
    setNextSiblingLink(next.get());
    if (ModelNode* n = next.get()) {
        n->setPreviousSibling(this);
        setParentOfSiblings(n, getParent());
    }
}

void ModelNode::addChild(NodeRef child) {
    if (!child)
        return;
    ModelNode* last = firstChild();
    if (last == nullptr) {
        setFirstChild(child);
        return;
    }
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

void ModelNode::setParentOfSiblings(ModelNode* first, ModelNode* parent) {
    const std::uint32_t up = SyntaxTreePages::linkOf(parent);
    for (ModelNode* t = first; t != nullptr; t = t->nextSibling())
        t->up_ = up;
}

void ModelNode::setModelLinks(LSymbol* symbol, CodeUnit* unit) {
    if (links_ == 0) {
        if (symbol == nullptr && unit == nullptr)
            return;
        SyntaxTree* tree = SyntaxTree::of(this);
        if (tree == nullptr)
            outsideTree(this);
        links_ = SyntaxTreePages::linkOf(new (tree->allocate(sizeof(ModelLinks))) ModelLinks{});
    }
    *SyntaxTreePages::nodeAt<ModelLinks>(links_) = {symbol, unit};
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
