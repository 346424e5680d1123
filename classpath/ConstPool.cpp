#include "classpath/ConstPool.h"

#include "core/Throwable.h"

#include <string>

ConstPool::ConstPool() : entries(ArrayBase::newStorage()) {
    entries.add(antlr_improved::RefCount<Object>(new ConstPoolEntry()));
}

void ConstPool::read(std::istream& in) {
    const std::uint16_t count = readU2(in);
    for (std::uint32_t index = 1; index < count; ++index) {
        antlr_improved::RefCount<ConstPoolEntry> entry(new ConstPoolEntry());
        entry->read(in);
        addEntry(entry);
        const std::uint8_t typecode = entry->getTypecode();
        if (typecode == ConstPoolEntry::kLong || typecode == ConstPoolEntry::kDouble)
            ++index; // its placeholder fills that index
    }
}

std::uint16_t ConstPool::addEntry(const antlr_improved::RefCount<ConstPoolEntry>& entry) {
    entries.add(antlr_improved::RefCount<Object>(entry));
    const auto index = static_cast<std::uint16_t>(entries.size() - 1);
    if (entry) {
        const std::uint8_t typecode = entry->getTypecode();
        if (typecode == ConstPoolEntry::kLong || typecode == ConstPoolEntry::kDouble)
            entries.add(antlr_improved::RefCount<Object>(new ConstPoolEntry()));
    }
    return index;
}

antlr_improved::RefCount<ConstPoolEntry> ConstPool::getEntry(std::uint16_t index) const {
    if (index >= entries.size()) {
        throw new ClassFileParseException(String("Constant pool index " + std::to_string(index) +
                                                 " out of range (pool size " +
                                                 std::to_string(entries.size()) + ")"));
    }
    return antlr_improved::RefCount<ConstPoolEntry>(entries.at(index));
}

String ConstPool::getClassName(std::uint16_t classIndex) const {
    return getEntry(getEntry(classIndex)->getClassNameIndex())->getString();
}
