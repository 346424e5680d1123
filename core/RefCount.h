#pragma once

// Counted objects and counted references: the sharing model of every symbol, class-file record,
// change set and exception object.

#include <atomic>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace antlr_improved {

// The count block shared by every reference to one target. The release that brings `count` to 0
// deletes the target (through its virtual destructor for counted objects) and then the block.
template <class T>
class Ref {
public:
    explicit Ref(T* t) noexcept : target(t) {}
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    T* target;
    // Atomic because counted objects are handed between threads (workers, change-set queue).
    std::atomic<std::int32_t> count{1};
};

template <class T, class B>
class RefCount;

// Root of every counted object: keeps a back link to its count block, so that references made
// separately from the same raw pointer share one count.
class RefObject {
public:
    RefObject() noexcept = default;
    // A copy is a new object: it never shares the original's block.
    RefObject(const RefObject&) noexcept {}
    RefObject& operator=(const RefObject&) noexcept { return *this; }
    virtual ~RefObject() = default;

protected:
    // Frees the object when its last reference goes; objects that must be freed under a lock
    // take it here.
    virtual void destroyUnreferenced() noexcept { delete this; }

private:
    template <class, class>
    friend class RefCount;

    std::atomic<Ref<RefObject>*> block{nullptr};
};

// A counted reference: one pointer to a count block, or null for an empty reference.
// Converting constructors and assignments test the target's run-time class and give an empty
// reference on a mismatch; model code uses that as its type switch.
template <class T, class B = Ref<RefObject>>
class RefCount {
public:
    using element_type = T;
    using block_type = B;

    RefCount() noexcept = default;
    RefCount(std::nullptr_t) noexcept {}

    // Shares the object's own block when it has one; otherwise links a new block into it.
    // A failed block allocation leaves the reference empty. (Not a constrained overload: a
    // reference to a class only declared so far must still be copyable.)
    RefCount(T* object) noexcept : block_(linkedBlockOf(object)) {}

    RefCount(const RefCount& other) noexcept : block_(other.block_) { retain(block_); }
    RefCount(RefCount&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}

    // Checked conversion: shares the source's block when its target is a T, else empty.
    template <class U>
    requires(!std::is_same_v<U, T>) RefCount(const RefCount<U, B>& other)
    noexcept : block_(checkedBlockOf(other)) { retain(block_); }

    ~RefCount() { release(block_); }

    RefCount& operator=(T* object) noexcept {
        B* fresh = linkedBlockOf(object);
        release(std::exchange(block_, fresh));
        return *this;
    }

    RefCount& operator=(const RefCount& other) noexcept {
        B* fresh = other.block_;
        retain(fresh); // before the release, so self-assignment keeps the target alive
        release(std::exchange(block_, fresh));
        return *this;
    }

    RefCount& operator=(RefCount&& other) noexcept {
        if (this != &other) {
            release(std::exchange(block_, std::exchange(other.block_, nullptr)));
        }
        return *this;
    }

    template <class U>
    requires(!std::is_same_v<U, T>) RefCount& operator=(const RefCount<U, B>& other) noexcept {
        B* fresh = checkedBlockOf(other);
        retain(fresh);
        release(std::exchange(block_, fresh));
        return *this;
    }

    RefCount& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }

    // A new block that is never linked into the target: for targets that are not counted
    // objects (the element storage of shared arrays). Counted objects cannot be adopted, so one
    // object never ends up with two blocks.
    static RefCount adopt(T* target) {
        static_assert(!std::derived_from<T, RefObject>, "counted objects link their own block");
        RefCount result;
        if (target != nullptr) {
            result.block_ = new B(target);
        }
        return result;
    }

    T* get() const noexcept { return block_ == nullptr ? nullptr : targetOf(block_); }
    T* operator->() const noexcept { return get(); }
    T& operator*() const noexcept { return *get(); }
    explicit operator bool() const noexcept { return block_ != nullptr; }

    // True when the reference is not empty and its target is a U.
    template <class U>
    bool isKindOf() const noexcept {
        const T* target = get();
        return target != nullptr && dynamic_cast<const U*>(target) != nullptr;
    }

    void reset() noexcept { release(std::exchange(block_, nullptr)); }

    // Number of references holding the block (0 for an empty reference). Acquire, so that a
    // holder that finds itself alone sees every access made through references since released.
    std::int32_t useCount() const noexcept {
        return block_ == nullptr ? 0 : block_->count.load(std::memory_order_acquire);
    }

    // One object has one block, so equal blocks mean the same target.
    friend bool operator==(const RefCount& a, const RefCount& b) noexcept { return a.block_ == b.block_; }
    friend bool operator==(const RefCount& a, std::nullptr_t) noexcept { return a.block_ == nullptr; }

private:
    template <class, class>
    friend class RefCount;

    static T* targetOf(B* block) noexcept {
        if constexpr (std::is_same_v<decltype(block->target), T*>) {
            return block->target;
        } else {
            return static_cast<T*>(block->target);
        }
    }

    static void retain(B* block) noexcept {
        if (block != nullptr) {
            block->count.fetch_add(1, std::memory_order_relaxed);
        }
    }

    static void release(B* block) noexcept {
        if (block != nullptr && block->count.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            // The target goes first: its destructor may release further references.
            if constexpr (std::is_same_v<decltype(block->target), RefObject*>) {
                if (block->target != nullptr) {
                    block->target->destroyUnreferenced();
                }
            } else {
                delete block->target;
            }
            delete block;
        }
    }

    static B* linkedBlockOf(T* object) noexcept {
        static_assert(std::derived_from<T, RefObject>, "only counted objects link a block");
        if (object == nullptr) {
            return nullptr;
        }
        RefObject* root = object;
        B* existing = root->block.load(std::memory_order_acquire);
        if (existing == nullptr) {
            B* fresh = new (std::nothrow) B(root);
            if (fresh == nullptr) {
                return nullptr;
            }
            // Two threads may make the first reference at once; one block wins.
            if (root->block.compare_exchange_strong(existing, fresh, std::memory_order_acq_rel)) {
                return fresh;
            }
            fresh->target = nullptr;
            delete fresh;
        }
        retain(existing);
        return existing;
    }

    template <class U>
    static B* checkedBlockOf(const RefCount<U, B>& other) noexcept {
        U* source = other.get();
        if (source == nullptr || dynamic_cast<T*>(source) == nullptr) {
            return nullptr;
        }
        return other.block_;
    }

    B* block_ = nullptr;
};

} // namespace antlr_improved

template <class T, class B>
struct std::hash<antlr_improved::RefCount<T, B>> {
    std::size_t operator()(const antlr_improved::RefCount<T, B>& ref) const noexcept {
        return std::hash<const void*>{}(ref.get());
    }
};
