#include "parsers/java/TAdvNode.h"

TAdvNode::TAdvNode(const TAdvNode& other)
    : TNode(other), startLine_(other.startLine_), startColumn_(other.startColumn_), endLine_(other.endLine_),
      endColumn_(other.endColumn_) {}

antlr::RefAST TAdvNode::factory() {
    return antlr::RefAST(new TAdvNode);
}

antlr::RefAST TAdvNode::clone() const {
    return antlr::RefAST(new TAdvNode(*this));
}

int TAdvNode::getStartLine() const {
    return startLine_;
}

int TAdvNode::getStartColumn() const {
    return startColumn_;
}

int TAdvNode::getEndLine() const {
    return endLine_;
}

int TAdvNode::getEndColumn() const {
    return endColumn_;
}

void TAdvNode::setStart(int line, int column) {
    startLine_ = line;
    startColumn_ = column;
}

void TAdvNode::setEnd(int line, int column) {
    endLine_ = line;
    endColumn_ = column;
}
