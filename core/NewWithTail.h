#pragma once

#include <cstddef>
#include <new>
#include <utility>

namespace talvor {

// Makes a T with `tailBytes` more bytes behind it, in one allocation: for records that keep their
// variable part right after themselves. T declares this a friend when its constructor is private,
// and frees the allocation with a class `operator delete(void*)` that calls the global one.
template <class T, class... Args>
T* newWithTail(std::size_t tailBytes, Args&&... args) {
    void* memory = ::operator new(sizeof(T) + tailBytes);
    try {
        return new (memory) T(std::forward<Args>(args)...);
    } catch (...) {
        ::operator delete(memory);
        throw;
    }
}

} // namespace talvor
