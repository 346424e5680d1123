#pragma once

// The pages of all syntax trees of the process, in one reserved range of addresses: a node's
// links to other nodes are 32-bit numbers of 8-byte units from the range's start (a node is 24
// bytes, not 48 with full pointers), and a page starts at a multiple of its size, so that its
// header, and through it the node's tree, is found from a node's address.

#include <cstddef>
#include <cstdint>

namespace talvor {

class SyntaxTreePages {
public:
    static constexpr std::size_t kPageSize = 4096;
    // 31-bit numbers of 8-byte units (a node's back link keeps a flag beside one): 16 GB of
    // nodes at most.
    static constexpr int kUnitShift = 3;
    static constexpr std::size_t kMaxRange = std::size_t{1} << (31 + kUnitShift);

    // A page of kPageSize bytes aligned to its size; its first bytes are the caller's header.
    // Thread-safe. Ends the process when the range is used up.
    static void* take();
    // Gives back a chain of pages linked through the word at `nextOffset` of each; thread-safe.
    static void give(void* first, std::size_t nextOffset);

    // Reserves the range if that has not happened yet (it happens before main).
    static void reserveRange();

    // Start of the range; set before any page is handed out and then never changed.
    static char* base() { return base_; }
    // True when `address` lies in a page of the range.
    static bool contains(const void* address) {
        return reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(base_) < range_;
    }

    // The link number of a node in the range (0 for null; the first unit is never a node).
    static std::uint32_t linkOf(const void* node) {
        if (node == nullptr)
            return 0;
        const std::uintptr_t offset =
            reinterpret_cast<std::uintptr_t>(node) - reinterpret_cast<std::uintptr_t>(base_);
        if (offset >= range_) [[unlikely]]
            outsideRange(node);
        return static_cast<std::uint32_t>(offset >> kUnitShift);
    }
    template <class T>
    static T* nodeAt(std::uint32_t link) {
        return link == 0 ? nullptr
                         : reinterpret_cast<T*>(base_ + (static_cast<std::uintptr_t>(link) << kUnitShift));
    }

private:
    static void reserve();
    [[noreturn]] static void outsideRange(const void* node);

    static inline char* base_ = nullptr;
    static inline std::uintptr_t range_ = 0;
};

} // namespace talvor
