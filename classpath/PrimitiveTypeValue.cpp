/*
 * Keeps a constant as raw 64 bits plus a text, and reinterprets those bits on demand. The getters
 * don't check the kind; toString is what picks the getter that fits it.
 */
#include "classpath/PrimitiveTypeValue.h"

#include <bit>
#include <locale>
#include <sstream>
#include <utility>

namespace talvor {

// Number kinds use only the bits and kText only the text, so toString ignores the other one.
PrimitiveTypeValue::PrimitiveTypeValue(std::uint32_t kind, std::uint64_t bits, std::string utf8Text)
    : kind_(kind), text_(std::move(utf8Text)), value_(bits) {}

String PrimitiveTypeValue::toString() const {
    std::ostringstream text;
    text.imbue(std::locale::classic()); // a field's constant reads the same in every locale
    switch (kind_) {
    case kInt:
        text << getInt();
        break;
    case kLong:
        text << getLong();
        break;
    case kFloat:
        text << getFloat();
        break;
    case kDouble:
        text << getDouble();
        break;
    case kText:
        text << text_;
        break;
    default:
        break;
    }
    return String(text.str());
}

std::int8_t PrimitiveTypeValue::getByte() const {
    // Keeps the low eight bits, read as signed: 0xFF gives -1, 0x80 gives -128.
    return static_cast<std::int8_t>(value_ & 0xFFU);
}

std::int16_t PrimitiveTypeValue::getShort() const {
    return static_cast<std::int16_t>(value_ & 0xFFFFU);
}

char16_t PrimitiveTypeValue::getChar() const {
    return static_cast<char16_t>(value_ & 0xFFFFU);
}

bool PrimitiveTypeValue::getBoolean() const {
    // Tests the low 32 bits only, as getInt does.
    return getInt() != 0;
}

std::int32_t PrimitiveTypeValue::getInt() const {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value_));
}

std::int64_t PrimitiveTypeValue::getLong() const {
    return static_cast<std::int64_t>(value_);
}

float PrimitiveTypeValue::getFloat() const {
    // A bit copy, not a numeric conversion: 0x3F800000 gives 1.0f.
    return std::bit_cast<float>(static_cast<std::uint32_t>(value_));
}

double PrimitiveTypeValue::getDouble() const {
    return std::bit_cast<double>(value_);
}

std::string PrimitiveTypeValue::getText() const {
    return text_;
}

} // namespace talvor
