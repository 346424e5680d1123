#pragma once

// A node kept beyond the call that met it (a symbol's declaring node, a parse result): the node
// alone, which counts its tree (found from the node's address), so that the tree's arena stays
// while any holder does. A node in no tree (a sentinel) is kept without a count. One pointer, not a
// node and a tree: every declaration's symbol keeps one, and the tree is found from the page.

#include "symbols/ModelNode.h"
#include "symbols/NodeRef.h"
#include "symbols/SyntaxTree.h"

#include <utility>

namespace talvor {

class KeptNode {
public:
    KeptNode() = default;
    explicit KeptNode(NodeRef node) : node_(node.get()) { addRef(); }
    KeptNode(const KeptNode& other) : node_(other.node_) { addRef(); }
    KeptNode(KeptNode&& other) noexcept : node_(std::exchange(other.node_, nullptr)) {}
    KeptNode& operator=(const KeptNode& other) {
        KeptNode copy(other);
        std::swap(node_, copy.node_);
        return *this;
    }
    KeptNode& operator=(KeptNode&& other) noexcept {
        KeptNode taken(std::move(other));
        std::swap(node_, taken.node_);
        return *this;
    }
    ~KeptNode() { release(); }

    ModelNode* get() const { return node_; }
    ModelNode* operator->() const { return node_; }
    ModelNode& operator*() const { return *node_; }
    explicit operator bool() const { return node_ != nullptr; }
    operator NodeRef() const { return NodeRef(node_); }
    NodeRef ref() const { return NodeRef(node_); }

    // The tree the node lives in; null for none.
    SyntaxTree* tree() const { return node_ != nullptr ? SyntaxTree::of(node_) : nullptr; }
    void reset() {
        release();
        node_ = nullptr;
    }

    friend bool operator==(const KeptNode& a, const KeptNode& b) { return a.node_ == b.node_; }

private:
    void addRef() const { SyntaxTree::retain(tree()); }
    void release() const { SyntaxTree::release(tree()); }

    ModelNode* node_ = nullptr;
};

} // namespace talvor
