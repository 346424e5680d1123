#pragma once

#include "core/AtomicRefCount.h"

#include <cstdint>
#include <utility>

namespace talvor {

// A counted reference to a block that carries its own count: the one allocation behind a value
// type whose copies share it (an array's elements, a name's parts). Block has a member
// `talvor::AtomicRefCount count` that starts at 1 for the reference made from it, and a
// `static void destroy(Block*) noexcept` that frees it when the last reference goes. Counts are
// atomic, so copies may travel between threads.
template <class Block>
class CountedBlockRef {
public:
    CountedBlockRef() noexcept = default;
    // Takes over the reference a new block starts with; null holds nothing.
    explicit CountedBlockRef(Block* adopted) noexcept : block_(adopted) {}
    CountedBlockRef(const CountedBlockRef& other) noexcept : block_(other.block_) { retain(block_); }
    CountedBlockRef(CountedBlockRef&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    CountedBlockRef& operator=(const CountedBlockRef& other) noexcept {
        retain(other.block_); // before the release, so assigning the held block keeps it
        release(std::exchange(block_, other.block_));
        return *this;
    }
    CountedBlockRef& operator=(CountedBlockRef&& other) noexcept {
        release(std::exchange(block_, std::exchange(other.block_, nullptr)));
        return *this;
    }
    ~CountedBlockRef() { release(block_); }

    Block* get() const noexcept { return block_; }
    // Lets go of the held block and takes over the reference `adopted` starts with.
    void reset(Block* adopted = nullptr) noexcept { release(std::exchange(block_, adopted)); }
    // 0 for none.
    std::int32_t useCount() const noexcept { return block_ != nullptr ? block_->count.load() : 0; }

private:
    static void retain(Block* block) noexcept {
        if (block != nullptr)
            block->count.retain();
    }
    static void release(Block* block) noexcept {
        if (block != nullptr && block->count.release())
            Block::destroy(block);
    }

    Block* block_ = nullptr;
};

} // namespace talvor
