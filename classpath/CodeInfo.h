#pragma once

#include "classpath/AttributeInfo.h"
#include "classpath/SharedBytes.h"
#include "core/ArrayBase.h"
#include "core/Object.h"
#include "core/RefCount.h"

#include <cstdint>

// A method's Code attribute: its limits, bytecode, exception table and the attributes inside it.
// Its method owns it alone.
class CodeInfo : public Object {
public:
    // `handlers`: ExceptionInfo elements in file order.
    CodeInfo(std::uint16_t stack, std::uint16_t locals, const SharedBytes& code, const ArrayBase& handlers);

    void setBytecode(const SharedBytes& code) { bytecode = code; }
    void setExceptionTable(const ArrayBase& handlers) { exceptionTable = handlers; }
    void setLineNumbers(const ArrayBase& lines) { lineNumbers = lines; }
    void setLocalVariables(const ArrayBase& variables) { localVariables = variables; }
    void addOtherAttribute(const antlr_improved::RefCount<AttributeInfo>& attribute);

    std::uint16_t maxStack;
    std::uint16_t maxLocals;
    SharedBytes bytecode;
    ArrayBase exceptionTable;
    ArrayBase lineNumbers;    // LineNumberInfo; null until a LineNumberTable is read
    ArrayBase localVariables; // LocalVariableInfo; null until a LocalVariableTable is read
    ArrayBase otherAttributes;
};
