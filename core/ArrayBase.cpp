#include "core/ArrayBase.h"

#include "core/IntCast.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

ArrayBase::ArrayBase(Storage* storage) : storage_(StorageRef::adopt(storage)) {}

ArrayBase::Storage* ArrayBase::newStorage() {
    return new Storage();
}

ArrayBase::Storage* ArrayBase::newStorageOfSize(std::int32_t count) {
    return new Storage(static_cast<std::size_t>(std::max(count, 0)));
}

ArrayBase ArrayBase::withSize(std::int32_t count) {
    return ArrayBase(newStorageOfSize(count));
}

ArrayBase::Storage& ArrayBase::storage() const {
    Storage* storage = storage_.get();
    if (storage == nullptr) {
        throw kDereferencingNull;
    }
    return *storage;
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
    return &storage()[static_cast<std::size_t>(index)];
}

void ArrayBase::add(Element element) {
    storage().push_back(std::move(element));
}
