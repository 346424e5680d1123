#pragma once

#include "core/Object.h"
#include "core/String.h"
#include "symbols/TypeSpec.h"

#include <cstdint>
#include <vector>

// The LocalVariableTable of a class-file method, kept compact: one allocation per table, the texts
// share the class file's constant-pool strings, and a type is read from its descriptor only when
// it is shown.
class LocalVariableList : public Object {
public:
    struct Entry {
        std::uint16_t startPc = 0;
        std::uint16_t length = 0;
        std::uint16_t slot = 0;
        String name;
        String descriptor;
    };

    void reserve(std::size_t count) { entries_.reserve(count); }
    void add(Entry entry) { entries_.push_back(std::move(entry)); }
    std::int32_t size() const { return static_cast<std::int32_t>(entries_.size()); }
    // An index outside the list throws std::out_of_range.
    const Entry& at(std::int32_t index) const;
    // Kind none when the descriptor cannot be read.
    TypeSpec typeAt(std::int32_t index) const;
    // The type's source text, then a blank and the name when the name is not null.
    String entryText(std::int32_t index) const;

private:
    std::vector<Entry> entries_;
};
