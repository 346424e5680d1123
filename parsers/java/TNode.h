#pragma once

// The syntax-tree node of every recogniser: the library node (first child, next sibling, owned
// through RefAST) with a type and an interned text, plus a source position that falls back to the
// first child, raw links to the parent and the previous sibling, and the symbol built from the node.

#include "core/InternedText.h"
#include "symbols/ModelNode.h"

#include <antlr/BaseAST.hpp>
#include <antlr/CommonToken.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TNode : public ModelNode {
public:
    TNode() = default;
    ~TNode() override;

    TNode& operator=(const TNode&) = delete;

    // Nodes are made and dropped by the million: their blocks are recycled per thread (not in
    // address-sanitizer builds, whose allocator must see each block freed).
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    // A new TNode; registered as "TNode", the default node type of the node factories.
    static antlr::RefAST factory();

    // The runtime's name of a plain node, which a node of this type was before its text was
    // interned.
    const char* typeName() const override;
    antlr::RefAST clone() const override;
    std::string getText() const override { return std::string(textView()); }
    // The text without a copy; valid for the life of the process.
    std::string_view textView() const { return InternedText::textOf(textId()); }
    void setText(const std::string& text) override;
    // The vocabularies' types all fit in 16 bits (checked where a type is set in debug builds).
    int getType() const override { return static_cast<std::int16_t>(parentAndType_ >> kPointerBits); }
    void setType(int type) override;
    void addChild(antlr::RefAST child) override;
    void initialize(int type, const std::string& text) override;
    void initialize(antlr::RefAST other) override;
    void initialize(antlr::RefToken token) override;
    void setFirstChild(antlr::RefAST child) override;
    void setNextSibling(antlr::RefAST next) override;
    // The text, except that a single ( ) [ ] { } comes back inside double quotes.
    std::string toString() const override;

    // Own position, or when 0 the first child's (down the chain of first children); 0 = none.
    int getLine() const override;
    virtual void setLine(int line);
    int getColumn() const override;
    virtual void setColumn(int column);

    // A range only for TAdvNode; a plain node answers 0 and ignores the setters.
    int getStartLine() const override;
    int getStartColumn() const override;
    virtual int getEndLine() const;
    virtual int getEndColumn() const;
    virtual void setStart(int line, int column);
    virtual void setEnd(int line, int column);

    // ["text",<type>,line=L,column=C] with the fallback positions.
    std::string toDebugString() const;

    TNode* getParent() const { return pointerIn<TNode>(parentAndType_); }
    antlr::AST* getParentNode() const override { return getParent(); }
    TNode* getPreviousSibling() const { return pointerIn<TNode>(previousAndTextLow_); }

    // The symbol the tree parser built from this node (or the source file, for package and
    // import nodes); null until then. Not counted: the symbol holds its node and clears this link
    // when it lets go.
    LSymbol* getDeclaringSymbol() const override;
    void setDeclaringSymbol(LSymbol* symbol) override;
    // The statement unit made for this node (SLIST, "for", "catch", "switch"); the same rule.
    CodeUnit* getStatementUnit() const override;
    void setStatementUnit(CodeUnit* unit) override;

    // The node as a TNode, null when it is none (or null); cheaper than a cross-cast for the
    // parsers' own node types.
    static TNode* from(antlr::AST* node);

    // Sets the parent link of `node` and of every sibling after it.
    static void setParentOfSiblings(const antlr::RefAST& node, TNode* parent);

protected:
    // Type, text and position only: no links, no symbol.
    TNode(const TNode& other);

private:
    // True for the node types whose text is the interned number here (a subclass may keep its
    // text elsewhere, through setText).
    bool keepsOwnText() const;
    // The interned number of a text that a node of `type` is given.
    static std::uint32_t textIdOfType(int type, std::string_view text);

    // The first own position down the chain of first children; 0 when none has one.
    int firstChildPosition(int TNode::*position) const;

    // A node whose last holder may be the releasing loop; `parentDies` when the parent its
    // sibling list names is being destroyed.
    struct PendingRelease {
        antlr::RefBaseAST node;
        bool parentDies;
    };

    // Hands the children and next sibling of a node that is being destroyed to `pending` and
    // clears the previous-sibling link that would point to it.
    static void detachForRelease(TNode& dying, bool parentDies, std::vector<PendingRelease>& pending);
    // The calling thread's list for releasing trees, null after the thread let it go.
    static std::vector<PendingRelease>* keptReleaseList();
    // setParentOfSiblings over the library's links of TNodes.
    static void setParentOfSiblings(TNode* first, TNode* parent);
    // The same from a raw node of any type.
    static void setParentOfSiblings(antlr::AST* first, TNode* parent);

    // Both raw model links in one pointer, since a node rarely has either and hardly ever both: a
    // symbol pointer as it is, a statement unit's with kUnitTag, or with kPairTag a ModelLinks
    // block of the node's own that holds both.
    struct ModelLinks {
        LSymbol* symbol;
        CodeUnit* unit;
    };
    static constexpr std::uintptr_t kUnitTag = 1;
    static constexpr std::uintptr_t kPairTag = 2;
    static constexpr std::uintptr_t kTagMask = 3;
    ModelLinks modelLinks() const;
    void setModelLinks(LSymbol* symbol, CodeUnit* unit);

    // Millions of nodes stay with the open files, so the three links share their words with the
    // type and the text number: user-space addresses use the low 48 bits (checked on every store),
    // the high 16 carry the rest.
    static constexpr int kPointerBits = 48;
    static constexpr std::uint64_t kPointerMask = (std::uint64_t{1} << kPointerBits) - 1;
    template <class T>
    static T* pointerIn(std::uint64_t word) {
        return reinterpret_cast<T*>(static_cast<std::uintptr_t>(word & kPointerMask));
    }
    static void storePointer(std::uint64_t& word, std::uintptr_t pointer) {
        if ((pointer & ~kPointerMask) != 0) [[unlikely]]
            pointerBeyondBits(pointer);
        word = (word & ~kPointerMask) | pointer;
    }
    [[noreturn]] static void pointerBeyondBits(std::uintptr_t pointer);
    static void storeHigh(std::uint64_t& word, std::uint64_t high) {
        word = (word & kPointerMask) | (high << kPointerBits);
    }
    void setParent(TNode* parent) { storePointer(parentAndType_, reinterpret_cast<std::uintptr_t>(parent)); }
    void setPreviousSibling(TNode* previous) {
        storePointer(previousAndTextLow_, reinterpret_cast<std::uintptr_t>(previous));
    }
    std::uint32_t textId() const {
        return static_cast<std::uint32_t>(previousAndTextLow_ >> kPointerBits) |
               static_cast<std::uint32_t>(linksAndTextHigh_ >> kPointerBits) << 16;
    }
    void setTextId(std::uint32_t id) {
        storeHigh(previousAndTextLow_, id & 0xFFFF);
        storeHigh(linksAndTextHigh_, id >> 16);
    }

    std::uint64_t parentAndType_ = static_cast<std::uint64_t>(antlr::Token::INVALID_TYPE & 0xFFFF)
                                   << kPointerBits;
    std::uint64_t previousAndTextLow_ = 0;
    std::uint64_t linksAndTextHigh_ = 0;
    int line_ = 0;
    int column_ = 0;
};
