#include "classpath/ExceptionInfo.h"

ExceptionInfo::ExceptionInfo(std::uint16_t start, std::uint16_t end, std::uint16_t handler,
                             const String& catchType)
    : startPc(start), endPc(end), handlerPc(handler), catchTypeName(catchType) {}
