/*
 * Turns a failed node match into a readable message in two steps: the constructors record what was
 * expected and the found node's text, and getMessage later picks the wording by kind_. The token
 * name table is held by pointer and not copied, so it must outlive the exception.
 */
#include "parsers/java/NodeMismatchException.h"

#include "parsers/java/TNode.h"

#include <antlr/Token.hpp>

#include <vector>

namespace talvor {

namespace {

// Called while the exception is built, so getMessage needs no further look at the tree; a missing
// node still gets a text.
std::string textOf(NodeRef node) {
    return node ? node->toString() : std::string("<empty tree>");
}

} // namespace

NodeMismatchException::NodeMismatchException()
    : antlr::RecognitionException("Mismatched Token: expecting any AST node", "<AST>", -1, -1) {}

NodeMismatchException::NodeMismatchException(const char* const* tokenNames, int numTokens, NodeRef node,
                                             int expecting, bool matchNot)
    : antlr::RecognitionException("Mismatched Token", "<AST>", -1, -1), node(node),
      kind_(matchNot ? Kind::notToken : Kind::token), tokenNames_(tokenNames), numTokens_(numTokens),
      expecting_(expecting), nodeText_(textOf(node)) {}

NodeMismatchException::NodeMismatchException(const char* const* tokenNames, int numTokens, NodeRef node,
                                             const antlr::BitSet& set)
    : antlr::RecognitionException("Mismatched Token", "<AST>", -1, -1), node(node), kind_(Kind::set),
      tokenNames_(tokenNames), numTokens_(numTokens), set_(set), nodeText_(textOf(node)) {}

std::string NodeMismatchException::tokenName(int tokenType) const {
    if (tokenType == antlr::Token::INVALID_TYPE)
        return "<Set of tokens>";
    // Keeps the index inside the table: with 100 names, type 100 comes out as "<100>".
    if (tokenType < 0 || tokenType >= numTokens_ || tokenNames_ == nullptr)
        return "<" + std::to_string(tokenType) + ">";
    return tokenNames_[tokenType];
}

std::string NodeMismatchException::getMessage() const {
    switch (kind_) {
    case Kind::token:
        return "expecting " + tokenName(expecting_) + ", found '" + nodeText_ + "'";
    case Kind::notToken:
        return "expecting anything but " + tokenName(expecting_) + "; got it anyway";
    case Kind::set: {
        std::string s = "expecting one of (";
        const std::vector<unsigned int> elements = set_.toArray();
        for (unsigned int element : elements)
            s += " " + tokenName(static_cast<int>(element));
        return s + "), found '" + nodeText_ + "'";
    }
    // Nothing was recorded for this kind, so the text handed to the base by the default
    // constructor is the message.
    case Kind::anyNode:
        break;
    }
    return antlr::RecognitionException::getMessage();
}

} // namespace talvor
