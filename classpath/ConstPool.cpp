#include "classpath/ConstPool.h"

#include "core/Throwable.h"
#include "symbols/InternedPoolText.h"
#include "symbols/ModifiedUtf8.h"

#include <algorithm>
#include <string>

namespace talvor {

ConstPool::ConstPool() {
    records_.emplace_back();
}

ConstPool::~ConstPool() = default;

namespace {

std::uint64_t bigEndian(const unsigned char* at, int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | at[i];
    return value;
}

// One entry as ConstPoolEntry::readRecord reads it, from bytes known to hold at least 9 (the
// longest entry but a Utf8 one), so without a check per number: the pools of a JDK hold some nine
// million entries. Its size, or 0 for what only readRecord reads or refuses (a Utf8 text longer
// than `available`, an unknown tag). A Utf8 entry's value is left for the caller.
std::size_t readRecordInPlace(const unsigned char* at, std::size_t available, std::uint8_t& typecode,
                              std::uint64_t& value) {
    typecode = at[0];
    switch (typecode) {
    case ConstPoolEntry::kUtf8: {
        const std::size_t length = bigEndian(at + 1, 2);
        return 3 + length <= available ? 3 + length : 0;
    }
    case ConstPoolEntry::kInteger:
    case ConstPoolEntry::kFloat:
        value = bigEndian(at + 1, 4);
        return 5;
    case ConstPoolEntry::kLong:
    case ConstPoolEntry::kDouble:
        value = bigEndian(at + 1, 8);
        return 9;
    case ConstPoolEntry::kClass:
    case ConstPoolEntry::kString:
    case ConstPoolEntry::kMethodType:
    case ConstPoolEntry::kModule:
    case ConstPoolEntry::kPackage:
        value = bigEndian(at + 1, 2);
        return 3;
    case ConstPoolEntry::kFieldref:
    case ConstPoolEntry::kMethodref:
    case ConstPoolEntry::kInterfaceMethodref:
    case ConstPoolEntry::kNameAndType:
    case ConstPoolEntry::kDynamic:
    case ConstPoolEntry::kInvokeDynamic:
        value = bigEndian(at + 1, 2) | (bigEndian(at + 3, 2) << 16);
        return 5;
    case ConstPoolEntry::kMethodHandle:
        value = at[1] | (bigEndian(at + 2, 2) << 16);
        return 4;
    default:
        return 0;
    }
}

} // namespace

void ConstPool::read(BytesReader& in) {
    const std::uint16_t count = in.readU2();
    // The records are made as placeholders first and filled in place: the file's entries are
    // millions across a JDK, and growing the vector by one each was a good part of their cost. One
    // more than the count: a Long or Double at the last index still gets its placeholder.
    const std::size_t first = records_.size();
    records_.resize(first + count);
    // The Utf8 bytes are kept as the pool's whole span of the file, copied once when it is read: a
    // Utf8 record's offset is where its bytes are in that span.
    const std::string_view rest = in.peekRest();
    const std::size_t base = utf8_.size();
    const auto* const begin = reinterpret_cast<const unsigned char*>(rest.data());
    // Read up to here; `in` is brought here before it reads itself, and at the end.
    std::size_t done = 0;
    const auto catchUp = [&] {
        in.readBytes(static_cast<std::uint32_t>(done - (rest.size() - in.remaining())));
    };
    std::size_t at = first;
    try {
        for (std::uint32_t index = 1; index < count; ++index) {
            std::uint64_t value = 0;
            std::uint8_t typecode = 0;
            const std::size_t available = rest.size() - done;
            const std::size_t size =
                available >= 9 ? readRecordInPlace(begin + done, available, typecode, value) : 0;
            if (size != 0) {
                if (typecode == ConstPoolEntry::kUtf8)
                    value = (base + done + 3) | (static_cast<std::uint64_t>(size - 3) << 32);
                done += size;
            } else {
                catchUp();
                std::string_view utf8;
                typecode = ConstPoolEntry::readRecord(in, value, utf8);
                if (typecode == ConstPoolEntry::kUtf8)
                    value = (base + static_cast<std::uint64_t>(utf8.data() - rest.data())) |
                            (static_cast<std::uint64_t>(utf8.size()) << 32);
                done = rest.size() - in.remaining();
            }
            Record& record = records_[at++];
            record.typecode = typecode;
            record.value = value;
            if (typecode == ConstPoolEntry::kLong || typecode == ConstPoolEntry::kDouble) {
                ++at; // its placeholder fills the next index
                ++index;
            }
        }
        catchUp();
    } catch (...) {
        records_.resize(at);
        utf8_.append(rest.substr(0, rest.size() - in.remaining()));
        throw;
    }
    records_.resize(at);
    utf8_.append(rest.substr(0, rest.size() - in.remaining()));
}

void ConstPool::append(std::uint8_t typecode, std::uint64_t value) {
    Record& record = records_.emplace_back();
    record.typecode = typecode;
    record.value = value;
    if (typecode == ConstPoolEntry::kLong || typecode == ConstPoolEntry::kDouble)
        records_.emplace_back();
}

std::uint16_t ConstPool::addEntry(const antlr_improved::RefCount<ConstPoolEntry>& entry) {
    const auto index = static_cast<std::uint16_t>(records_.size());
    append(entry ? entry->getTypecode() : ConstPoolEntry::kPlaceholder, 0);
    records_[index].added = true;
    entries_.resize(records_.size());
    entries_[index] = entry;
    return index;
}

void ConstPool::throwOutOfRange(std::uint16_t index) const {
    throw new ClassFileParseException(String("Constant pool index " + std::to_string(index) +
                                             " out of range (pool size " + std::to_string(records_.size()) +
                                             ")"));
}

antlr_improved::RefCount<ConstPoolEntry> ConstPool::getEntry(std::uint16_t index) const {
    const Record& record = recordAt(index);
    if (entries_.size() < records_.size())
        entries_.resize(records_.size());
    antlr_improved::RefCount<ConstPoolEntry>& entry = entries_[index];
    if (!entry && !record.added) {
        entry = new ConstPoolEntry();
        if (record.typecode == ConstPoolEntry::kUtf8)
            entry->setUTF(getString(index));
        else if (record.typecode != ConstPoolEntry::kPlaceholder)
            entry->store(record.typecode, record.value);
    }
    return entry;
}

String ConstPool::getString(std::uint16_t index) const {
    const Record& record = recordAt(index);
    if (record.added)
        return entries_[index]->getString();
    return InternedPoolText::textOf(getTextNumber(index));
}

std::uint32_t ConstPool::findTextNumber(std::uint16_t index) const {
    const Record& record = recordAt(index);
    if (record.added)
        return InternedPoolText::idOf(entries_[index]->getString().value());
    if (record.typecode != ConstPoolEntry::kUtf8)
        ConstPoolEntry::throwAccessorError("getString()", record.typecode);
    if (textNumbers_.size() < records_.size())
        textNumbers_.resize(records_.size(), kUndecoded);
    std::uint32_t& number = textNumbers_[index];
    if (number == kUndecoded)
        number = InternedPoolText::idOfModifiedUtf8(utf8Of(record));
    return number;
}

String ConstPool::getUnsharedString(std::uint16_t index) const {
    const Record& record = recordAt(index);
    if (!hasOwnBytes(record))
        return getString(index);
    return String(decodeModifiedUtf8(utf8Of(record)));
}

std::u16string_view ConstPool::getUnsharedText(std::uint16_t index, std::u16string& buffer) const {
    const Record& record = recordAt(index);
    if (!hasOwnBytes(record))
        buffer = getString(index).value();
    else
        decodeModifiedUtf8(utf8Of(record), buffer);
    return buffer;
}

std::string ConstPool::getUtf8Text(std::uint16_t index) const {
    const Record& record = recordAt(index);
    if (hasOwnBytes(record)) {
        const std::string_view bytes = utf8Of(record);
        if (std::all_of(bytes.begin(), bytes.end(),
                        [](char byte) { return static_cast<unsigned char>(byte) < 0x80U; }))
            return std::string(bytes);
    }
    return getUnsharedString(index).toStdString();
}

std::uint8_t ConstPool::getTypecode(std::uint16_t index) const {
    const Record& record = recordAt(index);
    if (record.added)
        return entries_[index]->getTypecode();
    return record.typecode;
}

String ConstPool::getClassName(std::uint16_t classIndex) const {
    return getString(classNameIndex(classIndex));
}

std::uint32_t ConstPool::getClassNameNumber(std::uint16_t classIndex) const {
    return getTextNumber(classNameIndex(classIndex));
}

String ConstPool::getUnsharedClassName(std::uint16_t classIndex) const {
    return getUnsharedString(classNameIndex(classIndex));
}

std::uint16_t ConstPool::classNameIndex(std::uint16_t classIndex) const {
    const Record& record = recordAt(classIndex);
    if (record.added)
        return entries_[classIndex]->getClassNameIndex();
    if (record.typecode != ConstPoolEntry::kClass)
        ConstPoolEntry::throwAccessorError("getClassNameIndex()", record.typecode);
    return static_cast<std::uint16_t>(record.value & 0xFFFFU);
}

} // namespace talvor
