#pragma once

#include "classpath/AttributeInfo.h"
#include "core/Object.h"
#include "core/RefCount.h"
#include "core/String.h"
#include "symbols/LocalVariableList.h"

#include <cstdint>
#include <optional>
#include <vector>

// A method's Code attribute: its limits, bytecode, exception table and the attributes inside it.
// Its method owns it alone. The tables are plain records inside it (a kept JDK holds hundreds of
// thousands of them), not an object each.
class CodeInfo : public Object {
public:
    // One entry of the exception table.
    struct Handler {
        std::uint16_t startPc = 0;
        std::uint16_t endPc = 0;
        std::uint16_t handlerPc = 0;
        // Internal name of the caught class (with '/'); NullString for a handler of every exception.
        String catchTypeName;
    };
    // One entry of a LineNumberTable: the source line that starts at a bytecode offset.
    struct LineNumber {
        std::uint16_t startPc = 0;
        std::uint16_t lineNumber = 0;
    };

    // `handlers` in file order.
    CodeInfo(std::uint16_t stack, std::uint16_t locals, std::vector<std::uint8_t> code,
             std::vector<Handler> handlers);

    void setLineNumbers(std::vector<LineNumber> lines) { lineNumbers = std::move(lines); }
    void setLocalVariables(const antlr_improved::RefCount<LocalVariableList>& variables) {
        localVariables = variables;
    }
    void addOtherAttribute(const antlr_improved::RefCount<AttributeInfo>& attribute) {
        otherAttributes.push_back(attribute);
    }

    std::uint16_t maxStack;
    std::uint16_t maxLocals;
    std::vector<std::uint8_t> bytecode;
    std::vector<Handler> exceptionTable;
    std::optional<std::vector<LineNumber>> lineNumbers;         // absent until a LineNumberTable is read
    antlr_improved::RefCount<LocalVariableList> localVariables; // empty until a LocalVariableTable is read
    std::vector<antlr_improved::RefCount<AttributeInfo>> otherAttributes;
};
