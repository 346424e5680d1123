#pragma once

#include "core/Object.h"
#include "core/String.h"
#include "symbols/TypeSpec.h"

#include <cstdint>
#include <memory>

namespace talvor {

// The LocalVariableTable of a class-file method, kept compact: 16 bytes per entry with its texts as
// numbers of the shared class-file texts (InternedPoolText), and a type read from its descriptor only
// when it is shown. A list filled by hand owns its records; a read Code attribute keeps them in its
// own block and hands out a list that only looks at them.
class LocalVariableList : public Object {
public:
    // One entry as kept: texts as numbers of shared texts (kNullText for a null one).
    struct Record {
        std::uint16_t startPc = 0;
        std::uint16_t length = 0;
        std::uint16_t slot = 0;
        std::uint32_t name = 0;
        std::uint32_t descriptor = 0;
    };
    static constexpr std::uint32_t kNullText = 0xFFFFFFFFU;

    LocalVariableList() = default;
    // A list over `count` records that stay where they are for the life of the list.
    LocalVariableList(const Record* records, std::uint32_t count) : records_(records), size_(count) {}

    struct Entry {
        std::uint16_t startPc = 0;
        std::uint16_t length = 0;
        std::uint16_t slot = 0;
        String name;
        String descriptor;
    };

    void reserve(std::size_t count);
    void add(const Entry& entry);
    // An entry whose name and descriptor are given as numbers of shared texts (InternedPoolText).
    void add(std::uint16_t startPc, std::uint16_t length, std::uint16_t slot, std::uint32_t nameNumber,
             std::uint32_t descriptorNumber) {
        append({startPc, length, slot, nameNumber, descriptorNumber});
    }
    std::int32_t size() const { return static_cast<std::int32_t>(size_); }
    // An index outside the list throws std::out_of_range.
    Entry at(std::int32_t index) const;
    // Kind none when the descriptor cannot be read.
    TypeSpec typeAt(std::int32_t index) const;
    // The type's source text, then a blank and the name when the name is not null.
    String entryText(std::int32_t index) const;

private:
    const Record& recordAt(std::int32_t index) const;
    void append(const Record& record);

    // The owned records (capacity_ of them), or none for a list over records kept elsewhere.
    std::unique_ptr<Record[]> owned_;
    const Record* records_ = nullptr;
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = 0;
};

} // namespace talvor
