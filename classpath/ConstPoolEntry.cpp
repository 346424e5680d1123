/*
 * Holds one constant pool entry as a typecode plus either a 64-bit value or a text, and gives it
 * out through accessors that check the typecode first. An entry is filled by read from a class
 * file, by store from a packed value or by setUTF from a ready text, and each of these resets the
 * old state through clear. A Utf8 entry filled by read keeps its raw bytes until text() is first
 * called, so getString, getPrimitiveTypeValue and toString all go through text().
 */
#include "classpath/ConstPoolEntry.h"

#include "classpath/PrimitiveTypeValue.h"
#include "core/TextConversions.h"
#include "core/Throwable.h"
#include "symbols/ModifiedUtf8.h"

#include <bit>
#include <locale>
#include <sstream>
#include <string>

namespace talvor {

namespace {

// Typecodes are written as decimal numbers: a tag taken from a hostile file may be any byte.
String typecodeMessage(const std::string& head, std::uint8_t typecode) {
    return String(head + std::to_string(static_cast<unsigned>(typecode)));
}

// The trailing space separates the name from the index that toString appends. Null marks a
// typecode that holds no indexes, and toString depends on it to reach its last branch.
const char* indexedEntryName(std::uint8_t typecode) {
    switch (typecode) {
    case ConstPoolEntry::kClass:
        return "CLASS ";
    case ConstPoolEntry::kString:
        return "STRING ";
    case ConstPoolEntry::kFieldref:
        return "FIELDREF ";
    case ConstPoolEntry::kMethodref:
        return "METHODREF ";
    case ConstPoolEntry::kInterfaceMethodref:
        return "INTERFACEMETHODREF ";
    case ConstPoolEntry::kNameAndType:
        return "NAMEANDTYPE ";
    case ConstPoolEntry::kMethodHandle:
        return "METHODHANDLE ";
    case ConstPoolEntry::kMethodType:
        return "METHODTYPE ";
    case ConstPoolEntry::kDynamic:
        return "DYNAMIC ";
    case ConstPoolEntry::kInvokeDynamic:
        return "INVOKEDYNAMIC ";
    case ConstPoolEntry::kModule:
        return "MODULE ";
    case ConstPoolEntry::kPackage:
        return "PACKAGE ";
    default:
        return nullptr;
    }
}

// The range test relies on the tags from Fieldref to NameAndType being consecutive, 9 to 12 in the
// class-file format.
bool hasSecondIndex(std::uint8_t typecode) {
    return (typecode >= ConstPoolEntry::kFieldref && typecode <= ConstPoolEntry::kNameAndType) ||
           typecode == ConstPoolEntry::kMethodHandle || typecode == ConstPoolEntry::kDynamic ||
           typecode == ConstPoolEntry::kInvokeDynamic;
}

} // namespace

ConstPoolEntry::ConstPoolEntry() : text_(NullString) {}

void ConstPoolEntry::clear() {
    typecode_ = kPlaceholder;
    undecoded_ = false;
    bytes_.clear();
    text_ = NullString;
    value_ = 0;
}

void ConstPoolEntry::store(std::uint8_t typecode, std::uint64_t value) {
    clear();
    typecode_ = typecode;
    value_ = value;
}

// The record is read before any member changes, so a failure in readRecord leaves the entry as it
// was. The Utf8 bytes are copied because the view does not own them.
void ConstPoolEntry::read(BytesReader& in) {
    std::string_view bytes;
    std::uint64_t value = 0;
    const std::uint8_t tag = readRecord(in, value, bytes);
    if (tag != kUtf8) {
        store(tag, value);
        return;
    }
    clear();
    typecode_ = kUtf8;
    bytes_.assign(bytes);
    undecoded_ = true;
}

void ConstPoolEntry::throwUnreadableTag(std::uint8_t tag) {
    if (tag == kUnicode)
        throw new ClassFileParseException(String("Not support to read Unicode string in classfile"));
    throw new ClassFileParseException(typecodeMessage("Unknown constant pool tag: ", tag));
}

// The entry is cleared before the null check, so a refused null leaves it a placeholder, not with
// its former content.
void ConstPoolEntry::setUTF(const String& text) {
    clear();
    if (text == NullString)
        throw new ConstPoolEntryError(String("ConstPoolEntry.setUTF called with null string"));
    typecode_ = kUtf8;
    text_ = text;
}

// Must never return: getPrimitiveTypeValue has no return after calling it.
void ConstPoolEntry::throwAccessorError(const char* accessor, std::uint8_t typecode) {
    throw new ConstPoolEntryError(
        typecodeMessage(std::string(accessor) + " called on ConstPoolEntry with typecode ", typecode));
}

// Decodes at most once per read, changing members although it is const. The flag drops only after
// decoding succeeds, so a decode that throws can be tried again from the same bytes.
const String& ConstPoolEntry::text() const {
    if (undecoded_) {
        text_ = String(decodeModifiedUtf8(bytes_));
        undecoded_ = false;
        // Swapping with an empty string gives the buffer back, where clear() may keep its
        // capacity.
        std::string().swap(bytes_);
    }
    return text_;
}

String ConstPoolEntry::getString() const {
    if (typecode_ != kUtf8 && typecode_ != kUnicode)
        throwAccessorError("getString()", typecode_);
    return text();
}

std::uint16_t ConstPoolEntry::getStringIndex() const {
    if (typecode_ != kString)
        throwAccessorError("getStringIndex()", typecode_);
    return firstIndex();
}

std::uint16_t ConstPoolEntry::getClassNameIndex() const {
    if (typecode_ != kClass)
        throwAccessorError("getClassNameIndex()", typecode_);
    return firstIndex();
}

// Numbers are handed over as their raw bits, without conversion; a text goes over as UTF-8.
antlr_improved::RefCount<PrimitiveTypeValue> ConstPoolEntry::getPrimitiveTypeValue() const {
    switch (typecode_) {
    case kUtf8:
    case kUnicode:
        return new PrimitiveTypeValue(PrimitiveTypeValue::kText, 0, cstringToUtf8(text().value()));
    case kInteger:
        return new PrimitiveTypeValue(PrimitiveTypeValue::kInt, value_);
    case kFloat:
        return new PrimitiveTypeValue(PrimitiveTypeValue::kFloat, value_);
    case kLong:
        return new PrimitiveTypeValue(PrimitiveTypeValue::kLong, value_);
    case kDouble:
        return new PrimitiveTypeValue(PrimitiveTypeValue::kDouble, value_);
    default:
        throwAccessorError("getPrimitiveTypeValue()", typecode_);
    }
}

// Takes the low 32 bits and reads them as signed: the stored value 0xFFFFFFFE gives -2.
std::int32_t ConstPoolEntry::intValue() const noexcept {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value_));
}

std::int64_t ConstPoolEntry::longValue() const noexcept {
    return static_cast<std::int64_t>(value_);
}

// Reinterprets the low 32 bits, not their numeric value: 0x3F800000 gives 1.0.
float ConstPoolEntry::floatValue() const noexcept {
    return std::bit_cast<float>(static_cast<std::uint32_t>(value_));
}

double ConstPoolEntry::doubleValue() const noexcept {
    return std::bit_cast<double>(value_);
}

String ConstPoolEntry::toString() const {
    std::ostringstream out;
    // Keeps the global locale from adding digit grouping or another decimal sign to the numbers.
    out.imbue(std::locale::classic());
    switch (typecode_) {
    case kUtf8:
        out << "UTF \"" << stringToStdString(text()) << '"';
        break;
    case kUnicode:
        out << "UNICODE \"" << stringToStdString(text()) << '"';
        break;
    case kInteger:
        out << "INT " << intValue();
        break;
    case kFloat:
        out << "FLOAT " << floatValue();
        break;
    case kLong:
        out << "LONG " << longValue();
        break;
    case kDouble:
        out << "DOUBLE " << doubleValue();
        break;
    default:
        if (const char* name = indexedEntryName(typecode_)) {
            out << name << firstIndex();
            // ConstPool packs the first index in the low 16 bits and the second above it, so a
            // NameAndType with indexes 5 and 7 has the value 0x70005 and prints as NAMEANDTYPE 5
            // 7.
            if (hasSecondIndex(typecode_))
                out << ' ' << secondIndex();
        } else {
            // Placeholders end here too. The cast makes the stream print a number, since a uint8_t
            // would come out as a character.
            out << "Unknown typecode " << static_cast<unsigned>(typecode_);
        }
        break;
    }
    return String(out.str());
}

antlr_improved::RefCount<Object> ConstPoolEntry::clone() const {
    return new ConstPoolEntry(*this);
}

} // namespace talvor
