#pragma once

#include "classpath/BytesReader.h"
#include "classpath/ConstPoolEntry.h"
#include "core/ArrayBase.h"
#include "core/Object.h"
#include "core/RefCount.h"

#include <cstdint>
#include <istream>

// The constant pool of one class file. Element i is the entry of pool index i: element 0 and the slot
// after each Long or Double are placeholders, so the file's indexes address the elements directly.
class ConstPool : public Object, public BytesReader {
public:
    // A pool holding only the placeholder element 0.
    ConstPool();

    // Reads constant_pool_count and the entries. Failures (see ConstPoolEntry::read) propagate; the
    // entries read before the failure stay in the pool.
    void read(std::istream& in);

    // Appends the entry (and a placeholder after a Long or Double); answers the entry's index.
    std::uint16_t addEntry(const antlr_improved::RefCount<ConstPoolEntry>& entry);

    // The entry at a pool index. An index the pool does not hold is malformed input: a new
    // ClassFileParseException (by pointer), never a read outside the pool.
    antlr_improved::RefCount<ConstPoolEntry> getEntry(std::uint16_t index) const;

    // The text of the Utf8 entry that the Class entry at `classIndex` names (an internal name with '/').
    String getClassName(std::uint16_t classIndex) const;

    // Number of elements, placeholder 0 included (the file's constant_pool_count once read).
    std::int32_t size() const { return entries.size(); }

private:
    ArrayBase entries;
};
