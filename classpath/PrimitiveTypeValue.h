#pragma once

#include "core/Object.h"
#include "core/String.h"

#include <cstdint>
#include <string>

namespace talvor {

// The typed constant of a field's ConstantValue attribute. Single owner: the field that holds it.
class PrimitiveTypeValue : public Object {
public:
    // Kinds. 1, 2, 7 and 8 are kept free for further primitive kinds.
    static constexpr std::uint32_t kInt = 3;
    static constexpr std::uint32_t kLong = 4;
    static constexpr std::uint32_t kFloat = 5;
    static constexpr std::uint32_t kDouble = 6;
    static constexpr std::uint32_t kText = 254;

    PrimitiveTypeValue() = default;
    // `bits`: the 32-bit int, the 64-bit long, or the float or double bits; `utf8Text` for kText.
    PrimitiveTypeValue(std::uint32_t kind, std::uint64_t bits, std::string utf8Text = {});

    std::uint32_t getKind() const noexcept { return kind_; }

    // By kind: 3 signed decimal, 4 signed 64-bit decimal, 5 and 6 the general notation with six
    // significant digits (independent of the locale), 254 the text without quotes, other kinds empty.
    String toString() const override;

    // Each answers its part of the value's bits, whatever the kind.
    virtual std::int8_t getByte() const;
    virtual std::int16_t getShort() const;
    virtual char16_t getChar() const;
    virtual bool getBoolean() const;
    virtual std::int32_t getInt() const;
    virtual std::int64_t getLong() const;
    virtual float getFloat() const;
    virtual double getDouble() const;
    // The UTF-8 text of a string constant; empty for numbers.
    virtual std::string getText() const;

private:
    std::uint32_t kind_ = 0;
    std::string text_;
    std::uint64_t value_ = 0;
};

} // namespace talvor
