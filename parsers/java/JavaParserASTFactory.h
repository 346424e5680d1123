#pragma once

// The node factory of a Java parse: nodes of the tree being built, in that tree's arena; ranged
// nodes (TAdvNode) for the node types whose extent the editors need, plain ones for the rest. It
// also links the generated rules' trees, as the runtime's factory did, along raw links.

#include "parsers/java/NodeArray.h"
#include "parsers/java/NodePair.h"
#include "parsers/java/TokenHandle.h"
#include "symbols/SyntaxTree.h"

#include <antlr/Token.hpp>
#include <antlr/TokenRefCount.hpp>

#include <string_view>

namespace talvor {

class TNode;

class JavaParserASTFactory {
public:
    // A factory whose nodes go to a new tree.
    JavaParserASTFactory();

    // The tree the nodes go to.
    const SyntaxTree::Ref& treeRef() const { return tree_; }
    SyntaxTree& tree() const { return *raw_; }

    NodeRef create(int type, std::string_view text);
    NodeRef create(const antlr::RefToken& token);
    NodeRef create(TokenHandle token);
    NodeRef create(NodeRef other);
    // A copy of the node alone: type, text, position and extent.
    NodeRef dup(NodeRef node);

    // The generated rules' tree building: appends `child` after the current child (or makes it
    // the root), makes `root` the new root over the current one, builds #(first rest...) and
    // deletes the array.
    static void addASTChild(NodePair& currentAST, NodeRef child);
    static void makeASTRoot(NodePair& currentAST, NodeRef root);
    static NodeRef make(NodeArray* nodes);

    // The generated initialisation names the vocabulary's size; every type has its form already.
    void setMaxNodeType(int) {}

    // True for the node types that carry a range.
    static bool isRangedType(int type);

private:
    TNode* makeNode(int type);

    SyntaxTree::Ref tree_;
    SyntaxTree* raw_;
};

} // namespace talvor
