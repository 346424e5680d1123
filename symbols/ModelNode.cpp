#include "symbols/ModelNode.h"

#include "symbols/SyntaxTree.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <utility>

// Millions of nodes stay with the open files: a plain node is five words.
static_assert(sizeof(ModelNode) == 40, "a syntax-tree node grew");

ModelNode::ModelNode(Form form)
    // Type 0, the runtime's invalid type, until the node is initialised.
    : form_(static_cast<std::uint16_t>(form)) {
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
    column_ = other.column_;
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

int ModelNode::firstChildPosition(int ModelNode::*position) const {
    // A loop down the first children: a chain of positionless nodes may be long.
    for (const ModelNode* child = firstChild(); child != nullptr; child = child->firstChild())
        if (child->*position != 0)
            return child->*position;
    return 0;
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

ModelNode::ModelLinks ModelNode::modelLinks() const {
    const std::uintptr_t links = links_;
    switch (links & kTagMask) {
    case kUnitTag:
        return {nullptr, reinterpret_cast<CodeUnit*>(links & ~kTagMask)};
    case kPairTag:
        return *reinterpret_cast<const ModelLinks*>(links & ~kTagMask);
    default:
        return {reinterpret_cast<LSymbol*>(links), nullptr};
    }
}

void ModelNode::setModelLinks(LSymbol* symbol, CodeUnit* unit) {
    assert(((reinterpret_cast<std::uintptr_t>(symbol) | reinterpret_cast<std::uintptr_t>(unit)) & kTagMask) ==
           0);
    const std::uintptr_t links = links_;
    if ((links & kTagMask) == kPairTag) {
        ModelLinks* pair = reinterpret_cast<ModelLinks*>(links & ~kTagMask);
        if (symbol != nullptr && unit != nullptr) {
            *pair = {symbol, unit};
            return;
        }
        delete pair;
    }
    if (symbol != nullptr && unit != nullptr)
        links_ = reinterpret_cast<std::uintptr_t>(new ModelLinks{symbol, unit}) | kPairTag;
    else if (unit != nullptr)
        links_ = reinterpret_cast<std::uintptr_t>(unit) | kUnitTag;
    else
        links_ = reinterpret_cast<std::uintptr_t>(symbol);
}

void ModelNode::setDeclaringSymbol(LSymbol* symbol) {
    setModelLinks(symbol, modelLinks().unit);
}

void ModelNode::setStatementUnit(CodeUnit* unit) {
    setModelLinks(modelLinks().symbol, unit);
}
