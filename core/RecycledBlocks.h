#pragma once

// Blocks of one size that the calling thread gave back, handed out again before the general
// allocator is asked: objects made and dropped by the million on one thread (tokens, syntax-tree
// nodes of files parsed and dropped) cost no allocator call in the steady state. Each block is an
// ordinary operator-new block, so any thread may return it and what overflows the bound goes back
// to the allocator. Under the address sanitizer a kept block is poisoned until handed out again.

#include <cstddef>
#include <new>
#include <vector>

namespace talvor {

class RecycledBlocks {
public:
    RecycledBlocks(std::size_t blockSize, std::size_t keepAtMost);
    ~RecycledBlocks();
    RecycledBlocks(const RecycledBlocks&) = delete;
    RecycledBlocks& operator=(const RecycledBlocks&) = delete;

    void* take();
    void give(void* block) noexcept;

    std::size_t blockSize() const { return blockSize_; }
    std::size_t kept() const { return blocks_.size(); }

    // The calling thread's recycler of `Size`-byte blocks, made on first use; null while the
    // thread exits after it was destroyed (objects freed then go straight to the allocator).
    template <std::size_t Size>
    static RecycledBlocks* ofThisThread();

    // A block of `Size` bytes for an object that comes and goes by the million.
    template <std::size_t Size>
    static void* allocate() {
        RecycledBlocks* blocks = ofThisThread<Size>();
        return blocks != nullptr ? blocks->take() : ::operator new(Size);
    }
    template <std::size_t Size>
    static void release(void* block) noexcept {
        RecycledBlocks* blocks = ofThisThread<Size>();
        if (blocks != nullptr)
            blocks->give(block);
        else
            ::operator delete(block);
    }

    // How many blocks the calling thread keeps at most per size (about a large file's worth).
    static constexpr std::size_t kKeptPerThread = 16384;

private:
    std::size_t blockSize_;
    std::size_t keepAtMost_;
    std::vector<void*> blocks_;
};

namespace recycled_blocks_detail {

enum class Lifetime : unsigned char { NotMade, Live, Gone };

// Marks the thread's state in a flag that outlives it (a plain flag has no destructor).
struct Owner {
    Owner(std::size_t size, Lifetime& flag) : blocks(size, RecycledBlocks::kKeptPerThread), state(flag) {
        state = Lifetime::Live;
    }
    ~Owner() { state = Lifetime::Gone; }
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;

    RecycledBlocks blocks;
    Lifetime& state;
};

} // namespace recycled_blocks_detail

template <std::size_t Size>
RecycledBlocks* RecycledBlocks::ofThisThread() {
    using recycled_blocks_detail::Lifetime;
    thread_local Lifetime state = Lifetime::NotMade;
    if (state == Lifetime::Gone)
        return nullptr;
    thread_local recycled_blocks_detail::Owner owner(Size, state);
    return &owner.blocks;
}

} // namespace talvor
