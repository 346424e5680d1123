#pragma once

// The owner of one parse's syntax tree: its nodes live in pages of this arena and all go at once
// with it, with no per-node count, block or destructor call. Counted (atomically: models are read
// from several threads) by whoever keeps a node beyond a call, through KeptNode.

#include "core/RefCount.h"

#include <cstddef>
#include <vector>

class SyntaxTree : public antlr_improved::RefObject {
public:
    using Ref = antlr_improved::RefCount<SyntaxTree>;

    SyntaxTree() = default;
    ~SyntaxTree() override;
    SyntaxTree(const SyntaxTree&) = delete;
    SyntaxTree& operator=(const SyntaxTree&) = delete;

    static Ref create();

    // `size` bytes aligned for any node, valid until the tree goes. Not thread-safe: a tree is
    // built by one thread.
    void* allocate(std::size_t size) {
        size = (size + kAlignment - 1) & ~(kAlignment - 1);
        if (static_cast<std::size_t>(end_ - cursor_) < size) [[unlikely]]
            addPage(size);
        void* block = cursor_;
        cursor_ += size;
        bytesUsed_ += size;
        return block;
    }

    // Called with `object` when the tree goes, in reverse order of registration: for nodes whose
    // trailing storage has a destructor to run.
    void addFinalizer(void (*finalize)(void*), void* object);

    // Bytes handed out, and bytes of the pages that hold them.
    std::size_t bytesUsed() const { return bytesUsed_; }
    std::size_t bytesReserved() const { return bytesReserved_; }

    // Page size: small, so that the unused tail of a tree's last page stays small too (a process
    // holds thousands of trees).
    static constexpr std::size_t kPageSize = 4096;

private:
    static constexpr std::size_t kAlignment = 8;

    struct Page {
        Page* next;
    };
    struct Finalizer {
        void (*finalize)(void*);
        void* object;
    };

    void addPage(std::size_t size);

    Page* pages_ = nullptr;
    char* cursor_ = nullptr;
    char* end_ = nullptr;
    std::size_t bytesUsed_ = 0;
    std::size_t bytesReserved_ = 0;
    std::vector<Finalizer> finalizers_;
};
