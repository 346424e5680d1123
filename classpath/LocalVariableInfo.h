#pragma once

#include "core/Object.h"
#include "core/String.h"
#include "symbols/TypeSpec.h"

#include <cstdint>

// One entry of a LocalVariableTable.
class LocalVariableInfo : public Object {
public:
    LocalVariableInfo(std::uint16_t start, std::uint16_t range, const String& variableName,
                      const TypeSpec& variableType, std::uint16_t variableSlot);

    // The type's source text, then a blank and the name when the name is not null.
    String toString() const override;

    std::uint16_t startPc;
    std::uint16_t length;
    std::uint16_t slot;
    String name;
    TypeSpec type;
};
