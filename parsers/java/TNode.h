#pragma once

// The syntax-tree node of the Java parser (and the base of the markup's tag nodes): the model's
// node with what the parser needs to make one, from a token or a type and text, in the arena of
// the tree being built. A node has no data beyond ModelNode's, so every node of a tree is a TNode.

#include "symbols/ModelNode.h"

#include <antlr/TokenRefCount.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace talvor {

class SyntaxTree;

class TNode : public ModelNode {
public:
    // A new plain node in `tree`, type 0 and no text until it is initialised.
    static TNode* make(SyntaxTree& tree);

    // The node as a TNode; null for null.
    static TNode* from(NodeRef node) { return static_cast<TNode*>(node.get()); }
    static TNode* from(const ModelNode* node) { return static_cast<TNode*>(const_cast<ModelNode*>(node)); }

    // A node of the same form with the type, text, position and extent; no links, no symbol.
    TNode* cloneInto(SyntaxTree& tree) const;

    void initialize(int type, std::string_view text);
    // Type, text and position (with the first child's fallback) of `other`.
    void initialize(NodeRef other);
    void initialize(const antlr::RefToken& token) { initialize(*token); }
    void initialize(const antlr::Token& token);

    // ["text",<type>,line=L,column=C] with the fallback positions.
    std::string toDebugString() const;

    // The node the tree parser stands in for a missing one: type NULL_TREE_LOOKAHEAD, text
    // "<ASTNULL>" (as the runtime's), in no tree.
    static TNode* nullTreeLookahead();

protected:
    explicit TNode(Form form) : ModelNode(form) {}

private:
    // The interned number of a text that a node of `type` is given.
    static std::uint32_t textIdOfType(int type, std::string_view text);
};

} // namespace talvor
