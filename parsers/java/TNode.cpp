#include "parsers/java/TNode.h"

#include "core/InternedText.h"
#include "core/RecycledBlocks.h"
#include "parsers/java/TAdvNode.h"

#include <antlr/ASTRefCount.hpp>
#include <antlr/CommonAST.hpp>

#include <typeinfo>

#include <string_view>

namespace {

TNode* asTNode(const antlr::RefAST& node) {
    return TNode::from(node.get());
}

TNode* asTNode(const antlr::RefBaseAST& node) {
    return TNode::from(node.get());
}

// True when `node` holds the only reference, so that dropping it destroys the node.
bool isSoleReference(const antlr::RefBaseAST& node) {
    antlr::ASTRef* ref = antlr::ASTRef::getRef(node.get()); // counts one more while we look
    const bool sole = ref->count == 2;
    ref->decrement();
    return sole;
}

} // namespace

TNode::TNode(const TNode& other)
    : antlr::BaseAST(other), text_(other.text_), type_(other.type_), textLength_(other.textLength_),
      line_(other.line_), column_(other.column_) {}

TNode::~TNode() {
    // The library releases children and siblings recursively, one stack frame per sibling and
    // per level; long lists and deep expressions are released here in a loop instead.
    std::vector<antlr::RefBaseAST> pending;
    detachForRelease(*this, pending);
    while (!pending.empty()) {
        antlr::RefBaseAST node = pending.back();
        pending.pop_back();
        if (TNode* t = asTNode(node); t != nullptr && isSoleReference(node))
            detachForRelease(*t, pending);
    }
}

void TNode::detachForRelease(TNode& dying, std::vector<antlr::RefBaseAST>& pending) {
    if (dying.down) {
        setParentOfSiblings(antlr::RefAST(dying.down), nullptr);
        pending.push_back(dying.down);
        dying.down = antlr::RefBaseAST();
    }
    if (dying.right) {
        if (TNode* next = asTNode(dying.right); next != nullptr && next->previousSibling_ == &dying)
            next->previousSibling_ = nullptr;
        pending.push_back(dying.right);
        dying.right = antlr::RefBaseAST();
    }
}

antlr::RefAST TNode::factory() {
    return antlr::RefAST(new TNode);
}

TNode* TNode::from(antlr::AST* node) {
    // The parsers' own node types are tested first: a general cross-cast costs more than the rest
    // of a link update.
    if (node == nullptr)
        return nullptr;
    const std::type_info& type = typeid(*node);
    if (type == typeid(TNode) || type == typeid(TAdvNode))
        return static_cast<TNode*>(node);
    return dynamic_cast<TNode*>(node);
}

void* TNode::operator new(std::size_t size) {
    if (size == sizeof(TNode))
        return RecycledBlocks::allocate<sizeof(TNode)>();
    if (size == sizeof(TAdvNode))
        return RecycledBlocks::allocate<sizeof(TAdvNode)>();
    return ::operator new(size);
}

void TNode::operator delete(void* block, std::size_t size) noexcept {
    if (size == sizeof(TNode))
        RecycledBlocks::release<sizeof(TNode)>(block);
    else if (size == sizeof(TAdvNode))
        RecycledBlocks::release<sizeof(TAdvNode)>(block);
    else
        ::operator delete(block);
}

const char* TNode::typeName() const {
    return antlr::CommonAST::TYPE_NAME;
}

void TNode::setText(const std::string& text) {
    text_ = InternedText::intern(text);
    textLength_ = static_cast<std::uint32_t>(text.size());
}

antlr::RefAST TNode::clone() const {
    return antlr::RefAST(new TNode(*this));
}

void TNode::addChild(antlr::RefAST child) {
    if (!child)
        return;
    antlr::RefAST last = getFirstChild();
    if (!last) {
        setFirstChild(child);
        return;
    }
    for (antlr::RefAST next = last->getNextSibling(); next; next = next->getNextSibling())
        last = next;
    last->setNextSibling(child);
}

void TNode::initialize(int type, const std::string& text) {
    setType(type);
    setText(text);
    line_ = 0;
    column_ = 0;
}

void TNode::initialize(antlr::RefAST other) {
    setType(other->getType());
    setText(other->getText());
    const TNode* node = asTNode(other);
    line_ = node ? node->getLine() : 0;
    column_ = node ? node->getColumn() : 0;
}

void TNode::initialize(antlr::RefToken token) {
    setType(token->getType());
    setText(token->getText());
    line_ = token->getLine();
    column_ = token->getColumn();
}

void TNode::setFirstChild(antlr::RefAST child) {
    setParentOfSiblings(getFirstChild(), nullptr);
    antlr::BaseAST::setFirstChild(child);
    if (TNode* first = asTNode(child))
        first->previousSibling_ = nullptr;
    setParentOfSiblings(child, this);
}

void TNode::setNextSibling(antlr::RefAST next) {
    antlr::RefAST old = getNextSibling();
    if (TNode* oldNext = asTNode(old); oldNext != nullptr && oldNext->previousSibling_ == this)
        oldNext->previousSibling_ = nullptr;
    setParentOfSiblings(old, nullptr);
    antlr::BaseAST::setNextSibling(next);
    if (TNode* n = asTNode(next))
        n->previousSibling_ = this;
    setParentOfSiblings(next, parent_);
}

void TNode::setParentOfSiblings(const antlr::RefAST& node, TNode* parent) {
    for (antlr::RefAST n = node; n; n = n->getNextSibling()) {
        if (TNode* t = asTNode(n))
            t->parent_ = parent;
    }
}

std::string TNode::toString() const {
    std::string text = getText();
    if (text.size() == 1 && std::string_view("()[]{}").find(text[0]) != std::string_view::npos)
        return '"' + text + '"';
    return text;
}

int TNode::getLine() const {
    return line_ != 0 ? line_ : firstChildPosition(&TNode::line_);
}

void TNode::setLine(int line) {
    line_ = line;
}

int TNode::getColumn() const {
    return column_ != 0 ? column_ : firstChildPosition(&TNode::column_);
}

int TNode::firstChildPosition(int TNode::*position) const {
    // A loop down the first children: a chain of positionless nodes may be long.
    for (const TNode* child = asTNode(getFirstChild()); child != nullptr;
         child = asTNode(child->getFirstChild()))
        if (child->*position != 0)
            return child->*position;
    return 0;
}

void TNode::setColumn(int column) {
    column_ = column;
}

int TNode::getStartLine() const {
    return 0;
}

int TNode::getStartColumn() const {
    return 0;
}

int TNode::getEndLine() const {
    return 0;
}

int TNode::getEndColumn() const {
    return 0;
}

void TNode::setStart(int, int) {}

void TNode::setEnd(int, int) {}

std::string TNode::toDebugString() const {
    return "[\"" + getText() + "\",<" + std::to_string(getType()) + ">,line=" + std::to_string(getLine()) +
           ",column=" + std::to_string(getColumn()) + "]";
}
