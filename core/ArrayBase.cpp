/*
 * Implements the shared array handle over a block that holds the vector and its count. The
 * factories hand out only the vector's address, from which the constructor recovers the block.
 * Element access passes through the index check and the null check in storage().
 */
#include "core/ArrayBase.h"

#include "core/IntCast.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace talvor {

ArrayBase::ArrayBase(Storage* storage) : block_(storage == nullptr ? nullptr : blockOf(storage)) {}

ArrayBase::Block* ArrayBase::blockOf(Storage* storage) noexcept {
    // Holds only for a vector that is the first member of a Block, as the factories make it; one
    // allocated alone has no count beside it.
    return reinterpret_cast<Block*>(storage);
}

ArrayBase::Storage* ArrayBase::newStorage() {
    return &(new Block())->storage;
}

ArrayBase::Storage* ArrayBase::newStorageOfSize(std::int32_t count) {
    auto* block = new Block();
    block->storage.resize(static_cast<std::size_t>(std::max(count, 0)));
    return &block->storage;
}

ArrayBase ArrayBase::withSize(std::int32_t count) {
    return ArrayBase(newStorageOfSize(count));
}

ArrayBase::Storage& ArrayBase::storage() const {
    if (block_.get() == nullptr) {
        throw kDereferencingNull;
    }
    return block_.get()->storage;
}

void ArrayBase::checkIndex(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= storage().size()) {
        throw std::out_of_range("ArrayBase: index outside the array");
    }
}

std::int32_t ArrayBase::size() const {
    return int_cast(storage().size());
}

ArrayBase::Element ArrayBase::at(std::int32_t index) const {
    checkIndex(index);
    return storage()[static_cast<std::size_t>(index)];
}

ArrayBase::Element* ArrayBase::elementAddress(std::int32_t index) {
    checkIndex(index);
    // The address is good until an add through any copy reallocates the vector.
    return &storage()[static_cast<std::size_t>(index)];
}

void ArrayBase::add(Element element) {
    storage().push_back(std::move(element));
}

} // namespace talvor
