/*
 * Carries the node no alternative matched and builds its message on request, reading the node only
 * if there is one.
 */
#include "parsers/java/NodeNoViableAltException.h"

#include "parsers/java/TNode.h"

namespace talvor {

NodeNoViableAltException::NodeNoViableAltException(NodeRef node)
    : antlr::RecognitionException("NoViableAlt", "<AST>", -1, -1), node(node) {}

std::string NodeNoViableAltException::getMessage() const {
    if (!node)
        return "unexpected end of subtree";
    return "unexpected AST node: " + node->toString();
}

} // namespace talvor
