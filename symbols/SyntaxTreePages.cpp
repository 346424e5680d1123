#include "symbols/SyntaxTreePages.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>

// Free pages are poisoned under the address sanitizer (the macros do nothing without it).
#include <sanitizer/asan_interface.h>
#if defined(TALVOR_ADDRESS_SANITIZER)
#include <sanitizer/lsan_interface.h>

#endif

namespace talvor {

namespace {

// Pages are made usable in steps of one huge page of the range, each step aligned to it, so that
// the kernel can back a step with one huge page instead of 512 first touches.
constexpr std::size_t kCommitStep = std::size_t{2} << 20;

std::mutex& pagesMutex() {
    static std::mutex mutex;
    return mutex;
}

struct FreePage {
    FreePage* next;
};

// Guarded by pagesMutex.
FreePage* freePages = nullptr;
char* committedEnd = nullptr;
char* unusedStart = nullptr;

// The range exists before main, before any thread: readers of base_ need no lock.
[[maybe_unused]] const bool reservedAtStart = (SyntaxTreePages::reserveRange(), true);

} // namespace

void SyntaxTreePages::reserve() {
    // Address space only; a smaller range where the process may not map that much.
    for (std::size_t size = kMaxRange; size >= (std::size_t{256} << 20); size /= 2) {
        void* range = ::mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (range == MAP_FAILED)
            continue;
        // Steps start on a huge-page boundary; the range gives up at most one step for it.
        const auto address = reinterpret_cast<std::uintptr_t>(range);
        const std::uintptr_t aligned = (address + kCommitStep - 1) & ~(kCommitStep - 1);
        base_ = static_cast<char*>(range) + (aligned - address);
        range_ = size - (aligned - address);
        committedEnd = base_;
        unusedStart = base_;
#if defined(TALVOR_ADDRESS_SANITIZER)
        // Nodes hold the only pointers to their owned texts.
        __lsan_register_root_region(range, size);
#endif
        return;
    }
    std::fputs("syntax trees: no address range for their pages\n", stderr);
    std::abort();
}

void SyntaxTreePages::reserveRange() {
    std::lock_guard lock(pagesMutex());
    if (base_ == nullptr)
        reserve();
}

void* SyntaxTreePages::take() {
    std::lock_guard lock(pagesMutex());
    if (base_ == nullptr)
        reserve();
    if (FreePage* page = freePages) {
        ASAN_UNPOISON_MEMORY_REGION(page, kPageSize);
        freePages = page->next;
        return page;
    }
    if (unusedStart == committedEnd) {
        if (static_cast<std::size_t>(committedEnd - base_) + kCommitStep > range_) {
            std::fputs("syntax trees: their address range is used up\n", stderr);
            std::abort();
        }
        if (::mprotect(committedEnd, kCommitStep, PROT_READ | PROT_WRITE) != 0) {
            std::perror("syntax trees: mprotect");
            std::abort();
        }
        ::madvise(committedEnd, kCommitStep, MADV_HUGEPAGE); // a hint: without it, small pages
        committedEnd += kCommitStep;
    }
    void* page = unusedStart;
    unusedStart += kPageSize;
    return page;
}

void SyntaxTreePages::give(void* first, std::size_t nextOffset) {
    if (first == nullptr)
        return;
    std::lock_guard lock(pagesMutex());
    for (char* page = static_cast<char*>(first); page != nullptr;) {
        char* next = *reinterpret_cast<char**>(page + nextOffset);
        auto* free = reinterpret_cast<FreePage*>(page);
        free->next = freePages;
        freePages = free;
        ASAN_POISON_MEMORY_REGION(page, kPageSize);
        page = next;
    }
}

void SyntaxTreePages::outsideRange(const void* node) {
    std::fprintf(stderr, "syntax-tree node %p outside the pages of syntax trees\n", node);
    std::abort();
}

} // namespace talvor
