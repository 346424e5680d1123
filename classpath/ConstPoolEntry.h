#pragma once

#include "classpath/BytesReader.h"
#include "core/Object.h"
#include "core/RefCount.h"
#include "core/String.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace talvor {

class PrimitiveTypeValue;

// One constant-pool entry of a class file. Numbers keep their bits; references to other entries keep
// their indexes (checked when followed, by ConstPool::getEntry).
class ConstPoolEntry : public Object {
public:
    // Typecodes: the tags of the class-file format, and 255 for a placeholder (element 0, and the
    // slot after a Long or Double).
    static constexpr std::uint8_t kUtf8 = 1;
    static constexpr std::uint8_t kUnicode = 2;
    static constexpr std::uint8_t kInteger = 3;
    static constexpr std::uint8_t kFloat = 4;
    static constexpr std::uint8_t kLong = 5;
    static constexpr std::uint8_t kDouble = 6;
    static constexpr std::uint8_t kClass = 7;
    static constexpr std::uint8_t kString = 8;
    static constexpr std::uint8_t kFieldref = 9;
    static constexpr std::uint8_t kMethodref = 10;
    static constexpr std::uint8_t kInterfaceMethodref = 11;
    static constexpr std::uint8_t kNameAndType = 12;
    // The later tags are read with their indexes so that current class files load; nothing else in
    // the program interprets them, and every accessor refuses them as it refuses a placeholder.
    static constexpr std::uint8_t kMethodHandle = 15;  // first: reference kind, second: reference index
    static constexpr std::uint8_t kMethodType = 16;    // first: descriptor index
    static constexpr std::uint8_t kDynamic = 17;       // first: bootstrap method, second: name and type
    static constexpr std::uint8_t kInvokeDynamic = 18; // as kDynamic
    static constexpr std::uint8_t kModule = 19;        // first: name index
    static constexpr std::uint8_t kPackage = 20;       // first: name index
    static constexpr std::uint8_t kPlaceholder = 255;

    // A placeholder: typecode 255, text NullString, value zero.
    ConstPoolEntry();
    ConstPoolEntry(const ConstPoolEntry& other) = default;

    // Back to a placeholder.
    void clear();
    // Reads one entry, its tag first. Throws a new ClassFileParseException for tag 2, for a tag the
    // format does not define, and for bytes that end inside the entry.
    void read(BytesReader& in);
    // Reads one entry as read does, without an entry object: answers its tag, with the number's
    // bits or the indexes in `value`; a Utf8 entry's bytes in `utf8` instead, where they are in `in`.
    // Inline: a JDK's class files have millions of entries, each read by this.
    static std::uint8_t readRecord(BytesReader& in, std::uint64_t& value, std::string_view& utf8);
    // The failure of an accessor called on an entry of `typecode`: a new ConstPoolEntryError.
    [[noreturn]] static void throwAccessorError(const char* accessor, std::uint8_t typecode);

    // Makes this a Utf8 entry. NullString throws a new ConstPoolEntryError (leaving a placeholder);
    // a null and empty String throws the String's own failure.
    void setUTF(const String& text);

    // Accessors: each throws a new ConstPoolEntryError naming itself and the typecode when this
    // entry is of another kind.
    String getString() const;                // Utf8 (and the refused Unicode)
    std::uint16_t getStringIndex() const;    // String
    std::uint16_t getClassNameIndex() const; // Class
    // A new value: Utf8 gives kind 254 with the UTF-8 text; Integer 3, Float 5, Long 4, Double 6.
    antlr_improved::RefCount<PrimitiveTypeValue> getPrimitiveTypeValue() const;

    std::uint8_t getTypecode() const noexcept { return typecode_; }
    std::uint16_t firstIndex() const noexcept { return static_cast<std::uint16_t>(value_ & 0xFFFFU); }
    std::uint16_t secondIndex() const noexcept {
        return static_cast<std::uint16_t>((value_ >> 16) & 0xFFFFU);
    }
    std::int32_t intValue() const noexcept;
    std::int64_t longValue() const noexcept;
    float floatValue() const noexcept;
    double doubleValue() const noexcept;

    // "UTF \"text\"", "INT 5", "METHODREF 9 12", ... and "Unknown typecode 255" for a placeholder.
    String toString() const override;
    antlr_improved::RefCount<Object> clone() const override;

private:
    friend class ConstPool;

    [[noreturn]] static void throwUnreadableTag(std::uint8_t tag);
    void store(std::uint8_t typecode, std::uint64_t value);
    // The Utf8 text, decoded on the first request.
    const String& text() const;

    std::uint8_t typecode_ = kPlaceholder;
    // A class file's Utf8 entry keeps its bytes until its text is asked for: most entries name
    // what other classes declare, and the reader never asks for them.
    mutable bool undecoded_ = false;
    mutable String text_;
    mutable std::string bytes_;
    std::uint64_t value_ = 0;
};

inline std::uint8_t ConstPoolEntry::readRecord(BytesReader& in, std::uint64_t& value,
                                               std::string_view& utf8) {
    const std::uint8_t tag = in.readU1();
    switch (tag) {
    case kUtf8:
        utf8 = in.readBytes(in.readU2());
        value = 0;
        return tag;
    case kInteger:
    case kFloat:
        value = in.readU4();
        return tag;
    case kLong:
    case kDouble:
        value = in.readU8();
        return tag;
    case kClass:
    case kString:
    case kMethodType:
    case kModule:
    case kPackage:
        value = in.readU2();
        return tag;
    case kFieldref:
    case kMethodref:
    case kInterfaceMethodref:
    case kNameAndType:
    case kDynamic:
    case kInvokeDynamic: {
        const std::uint64_t first = in.readU2();
        value = first | (static_cast<std::uint64_t>(in.readU2()) << 16);
        return tag;
    }
    case kMethodHandle: {
        const std::uint64_t referenceKind = in.readU1();
        value = referenceKind | (static_cast<std::uint64_t>(in.readU2()) << 16);
        return tag;
    }
    default:
        throwUnreadableTag(tag);
    }
}

} // namespace talvor
