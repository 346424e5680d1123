#pragma once

#include "core/Object.h"

#include <cstdint>

// One entry of a LineNumberTable: the source line that starts at a bytecode offset.
class LineNumberInfo : public Object {
public:
    LineNumberInfo(std::uint16_t start, std::uint16_t line) : startPc(start), lineNumber(line) {}

    std::uint16_t startPc;
    std::uint16_t lineNumber;
};
