#pragma once

#include "classpath/BytesReader.h"
#include "classpath/ConstPoolEntry.h"
#include "core/Object.h"
#include "core/RefCount.h"
#include "core/String.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace talvor {

// The constant pool of one class file. Element i is the entry of pool index i: element 0 and the slot
// after each Long or Double are placeholders, so the file's indexes address the elements directly.
// A read pool keeps its entries as plain records beside one buffer of all Utf8 bytes (a JDK has
// millions of entries, read and dropped with their class); an entry object is made only when
// getEntry asks for it.
class ConstPool : public Object {
public:
    // A pool holding only the placeholder element 0.
    ConstPool();
    ~ConstPool() override;

    // Reads constant_pool_count and the entries. Failures (see ConstPoolEntry::read) propagate; the
    // entries read before the failure stay in the pool.
    void read(BytesReader& in);

    // Appends the entry (and a placeholder after a Long or Double); answers the entry's index.
    std::uint16_t addEntry(const antlr_improved::RefCount<ConstPoolEntry>& entry);

    // The entry at a pool index. An index the pool does not hold is malformed input: a new
    // ClassFileParseException (by pointer), never a read outside the pool.
    antlr_improved::RefCount<ConstPoolEntry> getEntry(std::uint16_t index) const;

    // getEntry(index)->getString() without an entry object: the Utf8 text, decoded on the first
    // request and shared with every equal text of other class files (InternedPoolText).
    String getString(std::uint16_t index) const;
    // The number of getString's text among the shared texts (InternedPoolText). Inline: a text
    // asked for again (a local variable's name, a class named twice) is answered here.
    std::uint32_t getTextNumber(std::uint16_t index) const {
        if (index < textNumbers_.size() && textNumbers_[index] != kUndecoded)
            return textNumbers_[index];
        return findTextNumber(index);
    }
    // The same text as getString, decoded anew and shared with nothing: for texts that are parsed
    // and dropped (descriptors), which would only fill the shared texts.
    String getUnsharedString(std::uint16_t index) const;
    // The same text in `buffer` (or in the shared text once decoded), valid while both are: for
    // texts that are only parsed.
    std::u16string_view getUnsharedText(std::uint16_t index, std::u16string& buffer) const;
    // getUnsharedString(index).toStdString(): the text in UTF-8, which for ASCII (nearly every text of
    // a class file) is the entry's own bytes.
    std::string getUtf8Text(std::uint16_t index) const;
    // The modified UTF-8 bytes of a Utf8 entry read from the file, valid while the pool is; false
    // for any other element (one that addEntry gave among them), whose text getUnsharedText gives.
    bool getOwnUtf8Bytes(std::uint16_t index, std::string_view& bytes) const {
        const Record& record = recordAt(index);
        if (!hasOwnBytes(record))
            return false;
        bytes = utf8Of(record);
        return true;
    }
    // getEntry(index)->getTypecode() without an entry object.
    std::uint8_t getTypecode(std::uint16_t index) const;

    // The text of the Utf8 entry that the Class entry at `classIndex` names (an internal name with '/').
    String getClassName(std::uint16_t classIndex) const;
    // The number of getClassName's text among the shared texts (InternedPoolText).
    std::uint32_t getClassNameNumber(std::uint16_t classIndex) const;
    // The same through getUnsharedString: for a name that is split or converted and then dropped.
    String getUnsharedClassName(std::uint16_t classIndex) const;

    // Number of elements, placeholder 0 included (the file's constant_pool_count once read).
    std::int32_t size() const { return static_cast<std::int32_t>(records_.size()); }

private:
    struct Record {
        // A number's bits, an entry's indexes, or a Utf8 text's offset in utf8_ (low 32 bits) and
        // length (high 32 bits).
        std::uint64_t value = 0;
        std::uint8_t typecode = ConstPoolEntry::kPlaceholder;
        // Set when addEntry gave the element: entries_ holds it (perhaps null).
        bool added = false;
    };

    // Inline: every text and class name the reader asks for comes through here.
    const Record& recordAt(std::uint16_t index) const {
        if (index >= records_.size())
            throwOutOfRange(index);
        return records_[index];
    }
    [[noreturn]] void throwOutOfRange(std::uint16_t index) const;
    // Whether the element is a Utf8 entry read from the file, whose text its bytes give (whether or
    // not it has a shared text's number too).
    static bool hasOwnBytes(const Record& record) {
        return !record.added && record.typecode == ConstPoolEntry::kUtf8;
    }
    // A Utf8 record's bytes.
    std::string_view utf8Of(const Record& record) const {
        const auto offset = static_cast<std::size_t>(record.value & 0xFFFFFFFFU);
        const auto length = static_cast<std::size_t>(record.value >> 32);
        return std::string_view(utf8_).substr(offset, length);
    }
    std::uint16_t classNameIndex(std::uint16_t classIndex) const;
    // getTextNumber for a text not numbered yet.
    std::uint32_t findTextNumber(std::uint16_t index) const;
    void append(std::uint8_t typecode, std::uint64_t value);

    std::vector<Record> records_;
    std::string utf8_;
    // Per element, once any text is asked for: the number of its shared text, or kUndecoded.
    static constexpr std::uint32_t kUndecoded = 0xFFFFFFFFU;
    mutable std::vector<std::uint32_t> textNumbers_;
    // Per element, once any entry object is asked for or added.
    mutable std::vector<antlr_improved::RefCount<ConstPoolEntry>> entries_;
};

} // namespace talvor
