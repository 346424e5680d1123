#pragma once

#include <antlr/BaseAST.hpp>

class CodeUnit;
class LSymbol;

// What the symbol model needs of a syntax-tree node beyond the AST interface: its position and the
// raw back link to the symbol it declares. The tree's node classes derive from it; it is a library
// node itself, so that a node carries one table of virtual functions, not two.
class ModelNode : public antlr::BaseAST {
public:
    // The node's position; a node without one of its own answers its first child's.
    virtual int getLine() const = 0;
    virtual int getColumn() const = 0;
    // Start of the node's source range; 0 for a node without one.
    virtual int getStartLine() const = 0;
    virtual int getStartColumn() const = 0;

    // Raw: the symbol holds the node counted and clears this link when it lets go.
    virtual LSymbol* getDeclaringSymbol() const = 0;
    virtual void setDeclaringSymbol(LSymbol* symbol) = 0;

    // Raw link to the statement unit (block, for, catch, switch) made for the node; null when none.
    // The unit holds the node and clears this link when it goes.
    virtual CodeUnit* getStatementUnit() const { return nullptr; }
    virtual void setStatementUnit(CodeUnit*) {}

    // Raw link to the node above, null at the root (and for nodes that keep no such link).
    virtual antlr::AST* getParentNode() const { return nullptr; }
};

// The model side of a syntax-tree node; null for an empty reference or a foreign node.
inline ModelNode* modelNodeOf(const antlr::RefAST& node) {
    return node ? dynamic_cast<ModelNode*>(node.get()) : nullptr;
}
