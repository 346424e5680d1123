#pragma once

class LSymbol;

// What the symbol model needs of a syntax-tree node beyond the AST interface: its position and the
// raw back link to the symbol it declares. The tree's node class implements it beside antlr::AST.
class ModelNode {
public:
    virtual ~ModelNode() = default;

    // The node's position; a node without one of its own answers its first child's.
    virtual int getLine() const = 0;
    virtual int getColumn() const = 0;
    // Start of the node's source range; 0 for a node without one.
    virtual int getStartLine() const = 0;
    virtual int getStartColumn() const = 0;

    // Raw: the symbol holds the node counted and clears this link when it lets go.
    virtual LSymbol* getDeclaringSymbol() const = 0;
    virtual void setDeclaringSymbol(LSymbol* symbol) = 0;
};
