#pragma once

// The owner of one parse's syntax tree: its nodes live in pages of this arena and all go at once
// with it, with no per-node count, block or destructor call. Counted (atomically: models are read
// from several threads) by whoever keeps a node beyond a call, through KeptNode, which finds the
// tree from the node's address: every page (SyntaxTreePages) starts with a header naming it.

#include "core/AtomicRefCount.h"
#include "symbols/SyntaxTreePages.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace talvor {

class CodeUnit;
class LSymbol;

class SyntaxTree {
public:
    class Ref;

    SyntaxTree() = default;
    ~SyntaxTree();
    SyntaxTree(const SyntaxTree&) = delete;
    SyntaxTree& operator=(const SyntaxTree&) = delete;

    static Ref create();

    // One count more or less; the last release deletes the tree. For holders that keep the tree
    // through a node (KeptNode) instead of a Ref.
    static void retain(SyntaxTree* tree) {
        if (tree != nullptr)
            tree->count_.retain();
    }
    static void release(SyntaxTree* tree) {
        if (tree != nullptr && tree->count_.release())
            delete tree;
    }

    // The tree whose arena holds `node`; null for a node in no tree (a sentinel).
    static SyntaxTree* of(const void* node) {
        if (!SyntaxTreePages::contains(node))
            return nullptr;
        const auto page = reinterpret_cast<std::uintptr_t>(node) & ~(std::uintptr_t{kPageSize} - 1);
        return reinterpret_cast<const Page*>(page)->tree;
    }

    // `size` bytes (at most kMaxBlock) aligned for any node, valid until the tree goes. Not
    // thread-safe: a tree is built by one thread.
    void* allocate(std::size_t size) {
        size = (size + kAlignment - 1) & ~(kAlignment - 1);
        assert(size <= kMaxBlock);
        if (static_cast<std::size_t>(end_ - cursor_) < size) [[unlikely]]
            addPage();
        void* block = cursor_;
        cursor_ += size;
        bytesUsed_ += size;
        return block;
    }

    // Called with `object` when the tree goes, in reverse order of registration: for nodes whose
    // trailing storage has a destructor to run.
    void addFinalizer(void (*finalize)(void*), void* object);

    // The columns of this tree's nodes that do not fit a node, by the node's link number; for
    // ModelNode, under its lock.
    std::unordered_map<std::uint32_t, int>& wideColumns() const;

    // The symbol and statement unit made from a node, by the node's link number, for the nodes
    // that have them; for ModelNode, under its lock.
    struct NodeModelLinks {
        LSymbol* symbol = nullptr;
        CodeUnit* unit = nullptr;
    };
    std::unordered_map<std::uint32_t, NodeModelLinks>& modelLinks() const;

    // Bytes handed out, and bytes of the pages that hold them.
    std::size_t bytesUsed() const { return bytesUsed_; }
    std::size_t bytesReserved() const { return bytesReserved_; }

    // Page size: small, so that the unused tail of a tree's last page stays small too (a process
    // holds thousands of trees).
    static constexpr std::size_t kPageSize = SyntaxTreePages::kPageSize;

private:
    static constexpr std::size_t kAlignment = 8;

    struct Page {
        SyntaxTree* tree;
        Page* next;
    };

public:
    static constexpr std::size_t kMaxBlock = kPageSize - sizeof(Page);

private:
    struct Finalizer {
        void (*finalize)(void*);
        void* object;
    };

    void addPage();

    talvor::AtomicRefCount count_{0};
    Page* pages_ = nullptr;
    char* cursor_ = nullptr;
    char* end_ = nullptr;
    std::size_t bytesUsed_ = 0;
    std::size_t bytesReserved_ = 0;
    std::vector<Finalizer> finalizers_;
    mutable std::unique_ptr<std::unordered_map<std::uint32_t, int>> wideColumns_;
    mutable std::unique_ptr<std::unordered_map<std::uint32_t, NodeModelLinks>> modelLinks_;
};

// A counted reference to a tree.
class SyntaxTree::Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(SyntaxTree* tree) : tree_(tree) { retain(tree_); }
    Ref(const Ref& other) : tree_(other.tree_) { retain(tree_); }
    Ref(Ref&& other) noexcept : tree_(std::exchange(other.tree_, nullptr)) {}
    Ref& operator=(Ref other) noexcept {
        std::swap(tree_, other.tree_);
        return *this;
    }
    ~Ref() { release(tree_); }

    SyntaxTree* get() const { return tree_; }
    SyntaxTree* operator->() const { return tree_; }
    SyntaxTree& operator*() const { return *tree_; }
    explicit operator bool() const { return tree_ != nullptr; }
    void reset() { release(std::exchange(tree_, nullptr)); }

    friend bool operator==(const Ref& a, const Ref& b) = default;

private:
    SyntaxTree* tree_ = nullptr;
};

} // namespace talvor
