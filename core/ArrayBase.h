#pragma once

// The array value of the model: a nullable handle to a growable vector of counted references,
// shared by every copy of the handle, in the manner of a Java array reference.

#include "core/AtomicRefCount.h"
#include "core/CountedBlockRef.h"
#include "core/Object.h"
#include "core/RefCount.h"

#include <cstdint>
#include <vector>

namespace talvor {

class ArrayBase {
public:
    using Element = antlr_improved::RefCount<Object>;
    using Storage = std::vector<Element>;

    static constexpr const char* kDereferencingNull = "Error: dereferencing null ArrayBase";

    // A null array.
    ArrayBase() noexcept = default;
    // Takes ownership of `storage`, which newStorage or newStorageOfSize made; a null pointer gives
    // a null array.
    explicit ArrayBase(Storage* storage);

    // New element storage, owned by the caller until handed to a handle.
    static Storage* newStorage();
    // `count` empty references, to be filled in place.
    static Storage* newStorageOfSize(std::int32_t count);

    // A non-null array of `count` empty references (0 gives an empty array).
    static ArrayBase withSize(std::int32_t count);

    bool isNull() const noexcept { return block_.get() == nullptr; }

    // Each of these throws the C string kDereferencingNull on a null array. An index outside
    // 0..size-1 throws std::out_of_range.
    std::int32_t size() const;
    Element at(std::int32_t index) const;
    Element* elementAddress(std::int32_t index);
    // Visible through every copy of the handle.
    void add(Element element);

private:
    // The elements with their count, in one allocation: the model holds tens of thousands of
    // small arrays.
    // The storage first: a handle finds the block at the storage's address.
    struct Block {
        Storage storage;
        talvor::AtomicRefCount count;

        static void destroy(Block* block) noexcept { delete block; }
    };
    static Block* blockOf(Storage* storage) noexcept;

    Storage& storage() const;
    void checkIndex(std::int32_t index) const;

    CountedBlockRef<Block> block_;
};

} // namespace talvor
