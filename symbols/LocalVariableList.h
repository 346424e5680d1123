#pragma once

#include "core/Object.h"
#include "core/String.h"
#include "symbols/TypeSpec.h"

#include <cstdint>
#include <memory>

// The LocalVariableTable of a class-file method, kept compact: one allocation per table, 16 bytes
// per entry with its texts as numbers of the shared class-file texts (InternedPoolText), and a type
// read from its descriptor only when it is shown.
class LocalVariableList : public Object {
public:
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
    struct Record {
        std::uint16_t startPc = 0;
        std::uint16_t length = 0;
        std::uint16_t slot = 0;
        std::uint32_t name = 0;
        std::uint32_t descriptor = 0;
    };

    const Record& recordAt(std::int32_t index) const;
    void append(const Record& record);

    // An array with its two counts instead of a vector: 32 bytes a list instead of 40, which puts
    // the list in a smaller allocation size; a kept JDK has hundreds of thousands of lists.
    std::unique_ptr<Record[]> records_;
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = 0;
};
