/*
 * Stores local variable entries as compact records and turns them back into texts and types on
 * request. Adding an entry swaps its strings for shared text numbers, and the readers go through
 * one checked lookup before resolving them. A list may begin as a view over foreign records; its
 * first append moves it to an array of its own.
 */
#include "symbols/LocalVariableList.h"

#include "symbols/InternedPoolText.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace talvor {

namespace {

// A null text gets its own number, so that a missing name can be told apart when it is read back.
std::uint32_t numberOf(const String& text) {
    return text.isNull() ? LocalVariableList::kNullText : InternedPoolText::idOf(text.value());
}

// Records pass their numbers straight to InternedPoolText, so both sides must agree on the null
// number.
static_assert(LocalVariableList::kNullText == InternedPoolText::kNullId);

} // namespace

void LocalVariableList::add(const Entry& entry) {
    append({entry.startPc, entry.length, entry.slot, numberOf(entry.name), numberOf(entry.descriptor)});
}

void LocalVariableList::reserve(std::size_t count) {
    if (count <= capacity_)
        return;
    if (count > UINT32_MAX)
        throw std::length_error("LocalVariableList::reserve");
    auto records = std::make_unique<Record[]>(count);
    if (size_ != 0)
        std::copy_n(records_, size_, records.get());
    // The copy has to come first: this assignment frees the previous array, which records_ may
    // still point into.
    owned_ = std::move(records);
    records_ = owned_.get();
    capacity_ = static_cast<std::uint32_t>(count);
}

void LocalVariableList::append(const Record& record) {
    // A list over records kept elsewhere copies them before it grows.
    if (size_ == capacity_ || !owned_)
        reserve(std::max<std::size_t>(4, std::size_t{size_} * 2));
    owned_[size_++] = record;
}

const LocalVariableList::Record& LocalVariableList::recordAt(std::int32_t index) const {
    // The index is signed, so a negative one is caught here before the cast would make it huge.
    if (index < 0 || index >= size())
        throw std::out_of_range("LocalVariableList::at");
    return records_[static_cast<std::size_t>(index)];
}

LocalVariableList::Entry LocalVariableList::at(std::int32_t index) const {
    const Record& record = recordAt(index);
    return {record.startPc, record.length, record.slot, InternedPoolText::textOrNullOf(record.name),
            InternedPoolText::textOrNullOf(record.descriptor)};
}

TypeSpec LocalVariableList::typeAt(std::int32_t index) const {
    return TypeSpec::fromFieldDescriptor(InternedPoolText::textOrNullOf(recordAt(index).descriptor));
}

String LocalVariableList::entryText(std::int32_t index) const {
    const Record& record = recordAt(index);
    String text = typeAt(index).toSourceString();
    // Descriptor "I" with the name "count" gives "int count"; with a null name just "int".
    if (record.name != kNullText)
        text += String(" ") + InternedPoolText::textOf(record.name);
    return text;
}

} // namespace talvor
