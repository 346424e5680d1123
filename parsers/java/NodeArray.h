#pragma once

// The nodes of a tree construction #(root child...) in the generated parser, which makes one with
// new and hands it to the factory's make, which deletes it.

#include "core/RecycledBlocks.h"
#include "symbols/NodeRef.h"

#include <cstddef>
#include <cstdlib>

namespace talvor {

class NodeArray {
public:
    // The grammar's largest construction has 8 nodes; a larger one is a grammar change that must
    // raise this, and stops the program rather than write past the array.
    static constexpr int kCapacity = 8;

    explicit NodeArray(int capacity) {
        if (capacity > kCapacity) [[unlikely]]
            std::abort();
    }

    NodeArray* add(NodeRef node) {
        if (size_ == kCapacity) [[unlikely]]
            std::abort();
        nodes_[size_++] = node;
        return this;
    }
    int size() const { return size_; }
    NodeRef operator[](int i) const { return nodes_[i]; }

    // One is made per construction: the thread's recycled blocks serve them.
    static void* operator new(std::size_t size) {
        return size == sizeof(NodeArray) ? RecycledBlocks::allocate<sizeof(NodeArray)>()
                                         : ::operator new(size);
    }
    static void operator delete(void* block, std::size_t size) noexcept {
        if (size == sizeof(NodeArray))
            RecycledBlocks::release<sizeof(NodeArray)>(block);
        else
            ::operator delete(block);
    }

private:
    NodeRef nodes_[kCapacity];
    int size_ = 0;
};

} // namespace talvor
