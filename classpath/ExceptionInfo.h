#pragma once

#include "core/Object.h"
#include "core/String.h"

#include <cstdint>

// One entry of a Code attribute's exception table.
class ExceptionInfo : public Object {
public:
    ExceptionInfo(std::uint16_t start, std::uint16_t end, std::uint16_t handler, const String& catchType);

    std::uint16_t startPc;
    std::uint16_t endPc;
    std::uint16_t handlerPc;
    // Internal name of the caught class (with '/'); NullString for a handler of every exception.
    String catchTypeName;
};
