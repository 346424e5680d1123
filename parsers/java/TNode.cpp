#include "parsers/java/TNode.h"

#include "core/InternedText.h"
#include "core/RecycledBlocks.h"
#include "parsers/java/JavaToken.h"
#include "parsers/java/TAdvNode.h"

#include <antlr/ASTRefCount.hpp>
#include <antlr/CommonAST.hpp>

#include <array>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include <string_view>

// Millions of nodes stay with the open files: keep them inside the allocators' 64-byte blocks.
static_assert(sizeof(TNode) <= 64, "a syntax-tree node grew");

namespace {

TNode* asTNode(const antlr::RefAST& node) {
    return TNode::from(node.get());
}

TNode* asTNode(const antlr::RefBaseAST& node) {
    return TNode::from(node.get());
}

// True when `node` holds the only reference, so that dropping it destroys the node.
// The pending list a thread keeps between releases at most; a deeper tree's goes back.
constexpr std::size_t kKeptReleaseCapacity = 4096;

bool isSoleReference(const antlr::RefBaseAST& node) {
    antlr::ASTRef* ref = antlr::ASTRef::getRef(node.get()); // counts one more while we look
    const bool sole = ref->count == 2;
    ref->decrement();
    return sole;
}

} // namespace

TNode::TNode(const TNode& other)
    : ModelNode(other), parentAndType_(other.parentAndType_ & ~kPointerMask), line_(other.line_),
      column_(other.column_) {
    setTextId(other.textId());
}

TNode::~TNode() {
    // The library releases children and siblings recursively, one stack frame per sibling and
    // per level; long lists and deep expressions are released here in a loop instead. Most nodes
    // come here with their links already cut by the loop of the node that held them.
    setModelLinks(nullptr, nullptr);
    if (!down && !right)
        return;
    // The loop's list is kept per thread between trees; a release that starts inside another
    // (a foreign node's children) takes a list of its own.
    thread_local bool keptInUse = false;
    std::vector<PendingRelease>* kept = keptInUse ? nullptr : keptReleaseList();
    std::vector<PendingRelease> own;
    std::vector<PendingRelease>& pending = kept != nullptr ? *kept : own;
    if (kept != nullptr)
        keptInUse = true;
    detachForRelease(*this, false, pending);
    while (!pending.empty()) {
        PendingRelease next = std::move(pending.back());
        pending.pop_back();
        TNode* t = asTNode(next.node);
        if (t == nullptr)
            continue;
        if (isSoleReference(next.node))
            detachForRelease(*t, next.parentDies, pending);
        else if (next.parentDies)
            // Held elsewhere: it and the siblings behind it outlive the parent they name.
            setParentOfSiblings(t, nullptr);
    }
    if (kept != nullptr) {
        keptInUse = false;
        if (kept->capacity() > kKeptReleaseCapacity)
            std::vector<PendingRelease>().swap(*kept);
    }
}

std::vector<TNode::PendingRelease>* TNode::keptReleaseList() {
    // Null once the thread's list is gone: trees released later in the thread's exit (or in
    // static destruction) take a list of their own.
    thread_local bool gone = false;
    if (gone)
        return nullptr;
    struct Owner {
        explicit Owner(bool& flag) : gone(flag) {}
        ~Owner() { gone = true; }
        Owner(const Owner&) = delete;
        Owner& operator=(const Owner&) = delete;
        std::vector<PendingRelease> list;
        bool& gone;
    };
    thread_local Owner owner(gone);
    return &owner.list;
}

void TNode::detachForRelease(TNode& dying, bool parentDies, std::vector<PendingRelease>& pending) {
    if (dying.down) {
        pending.push_back({dying.down, true});
        dying.down = antlr::RefBaseAST();
    }
    if (dying.right) {
        if (TNode* next = asTNode(dying.right); next != nullptr && next->getPreviousSibling() == &dying)
            next->setPreviousSibling(nullptr);
        pending.push_back({dying.right, parentDies});
        dying.right = antlr::RefBaseAST();
    }
}

TNode::ModelLinks TNode::modelLinks() const {
    const std::uintptr_t links = static_cast<std::uintptr_t>(linksAndTextHigh_ & kPointerMask);
    switch (links & kTagMask) {
    case kUnitTag:
        return {nullptr, reinterpret_cast<CodeUnit*>(links & ~kTagMask)};
    case kPairTag:
        return *reinterpret_cast<const ModelLinks*>(links & ~kTagMask);
    default:
        return {reinterpret_cast<LSymbol*>(links), nullptr};
    }
}

void TNode::setModelLinks(LSymbol* symbol, CodeUnit* unit) {
    assert(((reinterpret_cast<std::uintptr_t>(symbol) | reinterpret_cast<std::uintptr_t>(unit)) & kTagMask) ==
           0);
    const std::uintptr_t links = static_cast<std::uintptr_t>(linksAndTextHigh_ & kPointerMask);
    if ((links & kTagMask) == kPairTag) {
        ModelLinks* pair = reinterpret_cast<ModelLinks*>(links & ~kTagMask);
        if (symbol != nullptr && unit != nullptr) {
            *pair = {symbol, unit};
            return;
        }
        delete pair;
    }
    if (symbol != nullptr && unit != nullptr)
        storePointer(linksAndTextHigh_,
                     reinterpret_cast<std::uintptr_t>(new ModelLinks{symbol, unit}) | kPairTag);
    else if (unit != nullptr)
        storePointer(linksAndTextHigh_, reinterpret_cast<std::uintptr_t>(unit) | kUnitTag);
    else
        storePointer(linksAndTextHigh_, reinterpret_cast<std::uintptr_t>(symbol));
}

LSymbol* TNode::getDeclaringSymbol() const {
    return modelLinks().symbol;
}

void TNode::setDeclaringSymbol(LSymbol* symbol) {
    setModelLinks(symbol, modelLinks().unit);
}

CodeUnit* TNode::getStatementUnit() const {
    return modelLinks().unit;
}

void TNode::setStatementUnit(CodeUnit* unit) {
    setModelLinks(modelLinks().symbol, unit);
}

antlr::RefAST TNode::factory() {
    return antlr::RefAST(new TNode);
}

TNode* TNode::from(antlr::AST* node) {
    // The parsers' own node types are tested first: a general cross-cast costs more than the rest
    // of a link update.
    if (node == nullptr)
        return nullptr;
    // The one type_info object of each class of this program, compared by address: an equal
    // name of another object (which would need the cast) is the rare case.
    const std::type_info* type = &typeid(*node);
    if (type == &typeid(TNode) || type == &typeid(TAdvNode))
        return static_cast<TNode*>(node);
    return dynamic_cast<TNode*>(node);
}

void* TNode::operator new(std::size_t size) {
#if defined(TALVOR_ADDRESS_SANITIZER)
    return ::operator new(size);
#else
    if (size == sizeof(TNode))
        return RecycledBlocks::allocate<sizeof(TNode)>();
    if (size == sizeof(TAdvNode))
        return RecycledBlocks::allocate<sizeof(TAdvNode)>();
    return ::operator new(size);
#endif
}

void TNode::operator delete(void* block, std::size_t size) noexcept {
#if defined(TALVOR_ADDRESS_SANITIZER)
    ::operator delete(block, size);
#else
    if (size == sizeof(TNode))
        RecycledBlocks::release<sizeof(TNode)>(block);
    else if (size == sizeof(TAdvNode))
        RecycledBlocks::release<sizeof(TAdvNode)>(block);
    else
        ::operator delete(block);
#endif
}

const char* TNode::typeName() const {
    return antlr::CommonAST::TYPE_NAME;
}

void TNode::setText(const std::string& text) {
    setTextId(InternedText::idOf(text));
}

void TNode::setType(int type) {
    assert(type == static_cast<std::int16_t>(type));
    storeHigh(parentAndType_, static_cast<std::uint16_t>(type));
}

void TNode::pointerBeyondBits(std::uintptr_t pointer) {
    std::fprintf(stderr, "syntax-tree node: address %p beyond 48 bits\n", reinterpret_cast<void*>(pointer));
    std::abort();
}

antlr::RefAST TNode::clone() const {
    return antlr::RefAST(new TNode(*this));
}

void TNode::addChild(antlr::RefAST child) {
    if (!child)
        return;
    if (!down) {
        setFirstChild(child);
        return;
    }
    // Along the raw links while the list holds TNodes: no counted reference per step.
    TNode* t = from(down.get());
    if (t != nullptr) {
        for (TNode* next = from(t->right.get()); next != nullptr; next = from(t->right.get()))
            t = next;
        if (!t->right) {
            t->setNextSibling(child);
            return;
        }
    }
    antlr::RefAST last = t != nullptr ? antlr::RefAST(t) : getFirstChild();
    for (antlr::RefAST next = last->getNextSibling(); next; next = next->getNextSibling())
        last = next;
    last->setNextSibling(child);
}

void TNode::initialize(int type, const std::string& text) {
    setType(type);
    if (keepsOwnText())
        setTextId(textIdOfType(type, text));
    else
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
    const int type = token->getType();
    setType(type);
    // The Java lexer's tokens lend their text without the copy getText makes, to the node types
    // whose text is TNode's own (a subclass may keep its text elsewhere).
    const antlr::Token* raw = token.get();
    if (&typeid(*raw) == &typeid(JavaToken) && keepsOwnText())
        setTextId(textIdOfType(type, static_cast<const JavaToken*>(raw)->textView()));
    else
        setText(token->getText());
    line_ = token->getLine();
    column_ = token->getColumn();
}

bool TNode::keepsOwnText() const {
    const std::type_info* type = &typeid(*this);
    return type == &typeid(TNode) || type == &typeid(TAdvNode);
}

std::uint32_t TNode::textIdOfType(int type, std::string_view text) {
    // Keywords, operators, separators and most imaginary nodes have one text per type: the last
    // number each type had on this thread answers them without hashing the text.
    struct LastOfType {
        std::string_view text;
        std::uint32_t id = 0;
    };
    thread_local std::array<LastOfType, 512> last{};
    if (type < 0 || static_cast<std::size_t>(type) >= last.size())
        return InternedText::idOf(text);
    LastOfType& slot = last[static_cast<std::size_t>(type)];
    if (slot.text == text && (slot.id != 0 || text.empty()))
        return slot.id;
    const std::uint32_t id = InternedText::idOf(text);
    slot = {InternedText::textOf(id), id};
    return id;
}

void TNode::setFirstChild(antlr::RefAST child) {
    if (down)
        setParentOfSiblings(down.get(), nullptr);
    antlr::BaseAST::setFirstChild(child);
    if (TNode* first = asTNode(child)) {
        first->setPreviousSibling(nullptr);
        setParentOfSiblings(first, this);
    } else if (child) {
        setParentOfSiblings(child.get(), this);
    }
}

void TNode::setNextSibling(antlr::RefAST next) {
    // Held until the new links are made, as the old next sibling's release expects.
    const antlr::RefBaseAST old = right;
    if (old) {
        if (TNode* oldNext = asTNode(old); oldNext != nullptr && oldNext->getPreviousSibling() == this)
            oldNext->setPreviousSibling(nullptr);
        setParentOfSiblings(old.get(), nullptr);
    }
    antlr::BaseAST::setNextSibling(next);
    if (TNode* n = asTNode(next)) {
        n->setPreviousSibling(this);
        setParentOfSiblings(n, getParent());
    } else if (next) {
        setParentOfSiblings(next.get(), getParent());
    }
}

void TNode::setParentOfSiblings(const antlr::RefAST& node, TNode* parent) {
    if (node)
        setParentOfSiblings(node.get(), parent);
}

void TNode::setParentOfSiblings(antlr::AST* first, TNode* parent) {
    if (TNode* t = from(first)) {
        setParentOfSiblings(t, parent);
        return;
    }
    for (antlr::RefAST n(first); n; n = n->getNextSibling()) {
        if (TNode* t = asTNode(n))
            t->setParent(parent);
    }
}

void TNode::setParentOfSiblings(TNode* first, TNode* parent) {
    // Straight along the library's links: no counted reference per step.
    TNode* t = first;
    while (t != nullptr) {
        t->setParent(parent);
        antlr::AST* next = t->right.get();
        if (next == nullptr)
            return;
        t = from(next);
        if (t == nullptr) {
            // A foreign node in the list: the general walk takes over from there.
            setParentOfSiblings(next, parent);
            return;
        }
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
    for (const TNode* child = from(down.get()); child != nullptr; child = from(child->down.get()))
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
