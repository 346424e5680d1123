/*
 * Keeps returned blocks on a stack and hands out the latest one first, calling operator new only
 * when the stack is empty. Nothing here locks, so an instance must not be used by two threads at
 * once. Blocks passed in must come from the global operator new with blockSize_ bytes.
 */
#include "core/RecycledBlocks.h"

#include <new>

#if defined(TALVOR_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>

#define TALVOR_POISON(block, size) __asan_poison_memory_region((block), (size))
#define TALVOR_UNPOISON(block, size) __asan_unpoison_memory_region((block), (size))
#else
#define TALVOR_POISON(block, size) ((void)(block), (void)(size))
#define TALVOR_UNPOISON(block, size) ((void)(block), (void)(size))
#endif

namespace talvor {

RecycledBlocks::RecycledBlocks(std::size_t blockSize, std::size_t keepAtMost)
    : blockSize_(blockSize), keepAtMost_(keepAtMost) {
    blocks_.reserve(keepAtMost);
}

RecycledBlocks::~RecycledBlocks() {
    for (void* block : blocks_) {
        TALVOR_UNPOISON(block, blockSize_);
        ::operator delete(block);
    }
}

void* RecycledBlocks::take() {
    if (blocks_.empty())
        return ::operator new(blockSize_);
    void* block = blocks_.back();
    blocks_.pop_back();
    TALVOR_UNPOISON(block, blockSize_);
    return block;
}

void RecycledBlocks::give(void* block) noexcept {
    // With keepAtMost_ at 2, a third block is freed; at 0, none is kept.
    if (blocks_.size() >= keepAtMost_) {
        ::operator delete(block);
        return;
    }
    TALVOR_POISON(block, blockSize_);
    blocks_.push_back(block); // never grows: the capacity was reserved for the bound
}

} // namespace talvor
