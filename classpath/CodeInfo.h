#pragma once

#include "classpath/AttributeInfo.h"
#include "core/Object.h"
#include "core/RefCount.h"
#include "core/String.h"
#include "symbols/LocalVariableList.h"
#include "symbols/MethodCode.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A method's Code attribute: its limits, bytecode, exception table and the attributes inside it.
// Its method owns it alone. A kept JDK holds hundreds of thousands of them and nothing in the
// model reads their bytes, so the bytecode, the handlers, the line numbers and the other
// attributes stay in one block of their class-file bytes and become records only when asked for;
// the texts (a handler's class, an attribute's name), whose constant pool is dropped once the class
// is read, are numbers of the process's shared class-file texts inside the block.
class CodeInfo : public MethodCode {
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

    // What a reader collects before the record is made; a reader may keep one and reuse it.
    struct Parts {
        std::uint16_t maxStack = 0;
        std::uint16_t maxLocals = 0;
        std::string code;
        std::vector<Handler> handlers;
        // A later table replaces an earlier one, as in the file.
        std::vector<LineNumber> lineNumbers;
        bool hasLineNumbers = false;
        antlr_improved::RefCount<LocalVariableList> localVariables;
        // The other attributes in file order: the first `otherCount` of `others`.
        std::vector<std::pair<String, std::string>> others;
        std::size_t otherCount = 0;

        void clear();
        void addOther(const String& name, std::string_view body);
    };

    // The record and its block in one allocation.
    static antlr_improved::RefCount<CodeInfo> make(const Parts& parts);
    CodeInfo(const CodeInfo&) = delete;
    CodeInfo& operator=(const CodeInfo&) = delete;
    ~CodeInfo() override;
    // Pairs with make's allocation, which is larger than the object.
    static void operator delete(void* memory) { ::operator delete(memory); }

    std::vector<std::uint8_t> bytecode() const;
    std::vector<Handler> exceptionTable() const;
    // Absent until a LineNumberTable is read.
    std::optional<std::vector<LineNumber>> lineNumbers() const;
    // New records over copies of the bodies, in file order.
    std::vector<antlr_improved::RefCount<AttributeInfo>> otherAttributes() const;

    std::uint16_t maxStack;
    std::uint16_t maxLocals;

private:
    CodeInfo(const Parts& parts, std::size_t blockLength);
    static std::size_t blockLength(const Parts& parts);

    std::string_view part(std::size_t offset, std::size_t length) const;
    const char* block() const { return reinterpret_cast<const char*>(this + 1); }

    // Right after the object, in its allocation: the code; per handler its pcs and the number of its catch
    // type's name (InternedPoolText, or kNullText), 10 bytes; per line number 4 bytes; then per other
    // attribute the number of its name, its length and its body. All numbers big-endian, as in the class
    // file.
    std::uint32_t codeLength_ = 0;
    std::uint32_t otherOffset_ = 0;
    std::uint16_t handlerCount_ = 0;
    std::uint16_t lineCount_ = 0;
    std::uint16_t otherCount_ = 0;
    bool hasLines_ = false;
};
