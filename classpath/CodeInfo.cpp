#include "classpath/CodeInfo.h"

CodeInfo::CodeInfo(std::uint16_t stack, std::uint16_t locals, std::vector<std::uint8_t> code,
                   std::vector<Handler> handlers)
    : maxStack(stack), maxLocals(locals), bytecode(std::move(code)), exceptionTable(std::move(handlers)) {}
