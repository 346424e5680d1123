#pragma once

// The handle of a syntax-tree node that code uses within a call (the recognisers' rules, walks,
// parameters): a plain pointer, no count. A node lives as long as its tree; code that keeps one
// beyond the call keeps a KeptNode instead.

#include <cstddef>

namespace talvor {

class ModelNode;

class NodeRef {
public:
    NodeRef() = default;
    NodeRef(std::nullptr_t) {}
    NodeRef(ModelNode* node) : node_(node) {}

    ModelNode* get() const { return node_; }
    ModelNode* operator->() const { return node_; }
    ModelNode& operator*() const { return *node_; }
    explicit operator bool() const { return node_ != nullptr; }

    friend bool operator==(const NodeRef& a, const NodeRef& b) = default;

private:
    ModelNode* node_ = nullptr;
};

} // namespace talvor
