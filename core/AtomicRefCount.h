#pragma once

#include <atomic>
#include <cstdint>

namespace talvor {

// The reference count of a shared object, the one kept by every counted type of the model (String
// blocks, arrays, names, syntax trees, counted objects). A new reference is made from one that
// already keeps the object alive, so taking a count needs no ordering; dropping one is
// acquire-release, so that whoever drops the last sees every access made through the others before
// it frees the object. Four bytes, like the plain atomic it wraps: the blocks pack around it.
class AtomicRefCount {
public:
    // Not explicit, so that the blocks that hold one stay aggregates: `Block{{1}, ...}`.
    constexpr AtomicRefCount(std::int32_t initial = 1) noexcept : count_(initial) {}
    AtomicRefCount(const AtomicRefCount&) = delete;
    AtomicRefCount& operator=(const AtomicRefCount&) = delete;

    void retain() noexcept { count_.fetch_add(1, std::memory_order_relaxed); }
    // True when that was the last reference: the caller frees the object.
    [[nodiscard]] bool release() noexcept { return count_.fetch_sub(1, std::memory_order_acq_rel) == 1; }
    // Acquire, so that a holder that finds itself alone sees every access made through references
    // since released.
    std::int32_t load() const noexcept { return count_.load(std::memory_order_acquire); }

private:
    std::atomic<std::int32_t> count_;
};

static_assert(sizeof(AtomicRefCount) == sizeof(std::int32_t));

} // namespace talvor
