/*
 * Builds tag nodes that hold their own text in a tree's arena, and hands them that text by move.
 */
#include "parsers/web/HtmlTagNode.h"

#include <new>
#include <utility>

namespace talvor {

static_assert(sizeof(HtmlTagNode) == sizeof(ModelNode), "the text is trailing storage of ModelNode");

HtmlTagNode* HtmlTagNode::make(SyntaxTree& tree) {
    return new (allocate(tree, Form::rangedOwnText)) HtmlTagNode(Form::rangedOwnText);
}

void HtmlTagNode::takeText(std::string&& text) {
    moveText(std::move(text));
}

} // namespace talvor
