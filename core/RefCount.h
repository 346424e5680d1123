#pragma once

// Counted objects and counted references: the sharing model of every symbol, class-file record,
// change set and exception object.

#include "core/AtomicRefCount.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

namespace talvor {

namespace antlr_improved {

// A count block for targets that are not counted objects (string buffers, shared arrays): the
// release that brings `count` to 0 deletes the target and then the block.
template <class T>
class Ref {
public:
    explicit Ref(T* t) noexcept : target(t) {}
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    T* target;
    // Atomic because shared storage is handed between threads.
    talvor::AtomicRefCount count;
};

template <class T, class B>
class RefCount;

// Root of every counted object: carries its own count, so that references made separately from
// the same raw pointer share it and a reference is one pointer to the object itself.
class RefObject {
public:
    RefObject() noexcept = default;
    // A copy is a new object: it starts with no references of its own.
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

    // Atomic because counted objects are handed between threads (workers, change-set queue).
    // Four bytes beside the vtable pointer: subclasses pack their first small fields after it.
    talvor::AtomicRefCount refCount_{0};
};

// A counted reference, or null for an empty reference. With the default second argument the
// target is a counted object and the reference holds the object's RefObject part (one object has
// one, so equal references mean the same object); with a block type it holds a count block made
// by `adopt`. Converting constructors and assignments test the target's run-time class and give
// an empty reference on a mismatch; model code uses that as its type switch.
template <class T, class B = RefObject>
class RefCount {
    static constexpr bool kInPlace = std::is_same_v<B, RefObject>;
    // Not T*: a reference to a class only declared so far must still be copyable and destructible.
    using Handle = std::conditional_t<kInPlace, RefObject*, B*>;

public:
    using element_type = T;

    RefCount() noexcept = default;
    RefCount(std::nullptr_t) noexcept {}

    // Takes one more reference on the object's own count. (Not a constrained overload: a
    // reference to a class only declared so far must still be copyable.)
    RefCount(T* object) noexcept : handle_(rootOf(object)) { retain(handle_); }

    RefCount(const RefCount& other) noexcept : handle_(other.handle_) { retain(handle_); }
    RefCount(RefCount&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

    // Checked conversion: shares the source's target when it is a T, else empty.
    template <class U>
    requires(!std::is_same_v<U, T>) RefCount(const RefCount<U, B>& other)
    noexcept : handle_(checkedHandleOf(other)) { retain(handle_); }

    ~RefCount() { release(handle_); }

    RefCount& operator=(T* object) noexcept {
        Handle fresh = rootOf(object);
        retain(fresh); // before the release, so assigning the held target keeps it alive
        release(std::exchange(handle_, fresh));
        return *this;
    }

    RefCount& operator=(const RefCount& other) noexcept {
        Handle fresh = other.handle_;
        retain(fresh); // before the release, so self-assignment keeps the target alive
        release(std::exchange(handle_, fresh));
        return *this;
    }

    RefCount& operator=(RefCount&& other) noexcept {
        if (this != &other) {
            release(std::exchange(handle_, std::exchange(other.handle_, nullptr)));
        }
        return *this;
    }

    template <class U>
    requires(!std::is_same_v<U, T>) RefCount& operator=(const RefCount<U, B>& other) noexcept {
        Handle fresh = checkedHandleOf(other);
        retain(fresh);
        release(std::exchange(handle_, fresh));
        return *this;
    }

    RefCount& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }

    // A new block for a target that is not a counted object (the element storage of shared
    // arrays, string buffers); counted objects carry their own count and are never adopted.
    static RefCount adopt(T* target) {
        static_assert(!kInPlace && !std::derived_from<T, RefObject>, "counted objects carry their own count");
        RefCount result;
        if (target != nullptr) {
            result.handle_ = new B(target);
        }
        return result;
    }

    T* get() const noexcept {
        if constexpr (kInPlace) {
            return static_cast<T*>(handle_);
        } else {
            return handle_ == nullptr ? nullptr : static_cast<T*>(handle_->target);
        }
    }
    T* operator->() const noexcept { return get(); }
    T& operator*() const noexcept { return *get(); }
    explicit operator bool() const noexcept { return handle_ != nullptr; }

    // True when the reference is not empty and its target is a U.
    template <class U>
    bool isKindOf() const noexcept {
        const T* target = get();
        return target != nullptr && dynamic_cast<const U*>(target) != nullptr;
    }

    void reset() noexcept { release(std::exchange(handle_, nullptr)); }

    // Number of references to the target (0 for an empty reference). Acquire, so that a holder
    // that finds itself alone sees every access made through references since released.
    std::int32_t useCount() const noexcept { return handle_ == nullptr ? 0 : countOf(handle_).load(); }

    friend bool operator==(const RefCount& a, const RefCount& b) noexcept { return a.handle_ == b.handle_; }
    friend bool operator==(const RefCount& a, std::nullptr_t) noexcept { return a.handle_ == nullptr; }

private:
    template <class, class>
    friend class RefCount;

    static talvor::AtomicRefCount& countOf(Handle handle) noexcept {
        if constexpr (kInPlace) {
            return handle->refCount_;
        } else {
            return handle->count;
        }
    }

    static Handle rootOf(T* object) noexcept {
        static_assert(kInPlace, "targets that are not counted objects are adopted into a block");
        return object; // null stays null through the conversion to a (possibly later) base
    }

    static void retain(Handle handle) noexcept {
        if (handle != nullptr) {
            countOf(handle).retain();
        }
    }

    static void release(Handle handle) noexcept {
        if (handle != nullptr && countOf(handle).release()) {
            if constexpr (kInPlace) {
                handle->destroyUnreferenced();
            } else {
                // The target goes first: its destructor may release further references.
                delete handle->target;
                delete handle;
            }
        }
    }

    template <class U>
    static Handle checkedHandleOf(const RefCount<U, B>& other) noexcept {
        if constexpr (std::is_convertible_v<U*, T*>) {
            return other.handle_; // a U is always a T
        } else {
            U* source = other.get();
            if (source == nullptr || dynamic_cast<T*>(source) == nullptr) {
                return nullptr;
            }
            return other.handle_;
        }
    }

    Handle handle_ = nullptr;
};

} // namespace antlr_improved

} // namespace talvor

template <class T, class B>
struct std::hash<talvor::antlr_improved::RefCount<T, B>> {
    std::size_t operator()(const talvor::antlr_improved::RefCount<T, B>& ref) const noexcept {
        return std::hash<const void*>{}(ref.get());
    }
};
