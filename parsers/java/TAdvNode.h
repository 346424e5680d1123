#pragma once

// A syntax-tree node with the extent the editors need (blocks, calls, casts, object creation,
// switch, assignments, markup tags): where its first and its last token begin.

#include "parsers/java/TNode.h"

class TAdvNode : public TNode {
public:
    TAdvNode() = default;
    // Type, text, position and range; no links, no symbol.
    TAdvNode(const TAdvNode& other);
    TAdvNode& operator=(const TAdvNode&) = delete;

    // A new TAdvNode; registered as "TAdvNode" for the node types that carry a range.
    static antlr::RefAST factory();

    antlr::RefAST clone() const override;

    int getStartLine() const override;
    int getStartColumn() const override;
    int getEndLine() const override;
    int getEndColumn() const override;
    void setStart(int line, int column) override;
    void setEnd(int line, int column) override;

private:
    int startLine_ = 0;
    int startColumn_ = 0;
    int endLine_ = 0;
    int endColumn_ = 0;
};
