#include "parsers/web/HtmlTagNode.h"

HtmlTagNode::HtmlTagNode(const HtmlTagNode& other) : TAdvNode(other), text_(other.text_) {}

antlr::RefAST HtmlTagNode::factory() {
    return antlr::RefAST(new HtmlTagNode);
}

antlr::RefAST HtmlTagNode::clone() const {
    return antlr::RefAST(new HtmlTagNode(*this));
}
