#pragma once

// A node kept beyond the call that met it (a symbol's declaring node, a parse result): the node
// with its tree counted, so that the tree's arena stays while any holder does.

#include "symbols/ModelNode.h"
#include "symbols/NodeRef.h"
#include "symbols/SyntaxTree.h"

#include <utility>

class KeptNode {
public:
    KeptNode() = default;
    KeptNode(NodeRef node, SyntaxTree::Ref tree)
        : node_(node.get()), tree_(node ? std::move(tree) : nullptr) {}

    ModelNode* get() const { return node_; }
    ModelNode* operator->() const { return node_; }
    ModelNode& operator*() const { return *node_; }
    explicit operator bool() const { return node_ != nullptr; }
    operator NodeRef() const { return NodeRef(node_); }
    NodeRef ref() const { return NodeRef(node_); }

    const SyntaxTree::Ref& tree() const { return tree_; }
    void reset() {
        node_ = nullptr;
        tree_ = nullptr;
    }

    friend bool operator==(const KeptNode& a, const KeptNode& b) { return a.node_ == b.node_; }

private:
    ModelNode* node_ = nullptr;
    SyntaxTree::Ref tree_;
};
