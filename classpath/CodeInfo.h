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

namespace talvor {

// A method's Code attribute: its limits, bytecode, exception table and the attributes inside it.
// Its method owns it alone. A kept JDK holds hundreds of thousands of them and little in the model
// reads their bytes, so the local-variable records, the bytecode, the handlers, the line numbers and
// the other attributes stay in one block behind the record, in its allocation, and become records
// only when asked for; the texts (a handler's class, an attribute's name, a variable's name and
// descriptor), whose constant pool is dropped once the class is read, are numbers of the process's
// shared class-file texts inside the block.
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
        bool operator==(const LineNumber&) const = default;
    };
    // A handler as read: its catch type as the number of a shared text (kNullText for none).
    struct HandlerRecord {
        std::uint16_t startPc = 0;
        std::uint16_t endPc = 0;
        std::uint16_t handlerPc = 0;
        std::uint32_t catchType = 0;
    };
    static constexpr std::uint32_t kNullText = LocalVariableList::kNullText;

    // What a reader collects before the record is made; a reader may keep one and reuse it. The
    // views look into the class file, which must stay until the record is made.
    struct Parts {
        std::uint16_t maxStack = 0;
        std::uint16_t maxLocals = 0;
        std::string_view code;
        std::vector<HandlerRecord> handlers;
        // A LineNumberTable's entries as in the file (big-endian startPc and line, 4 bytes each). A
        // later table replaces an earlier one, as in the file.
        std::string_view lineNumbers;
        bool hasLineNumbers = false;
        std::vector<LocalVariableList::Record> localVariables;
        bool hasLocalVariables = false;
        // The other attributes in file order: the number of the name's shared text and the body.
        std::vector<std::pair<std::uint32_t, std::string_view>> others;

        void clear();
    };

    // The record and its block in one allocation.
    static antlr_improved::RefCount<CodeInfo> make(const Parts& parts);
    CodeInfo(const CodeInfo&) = delete;
    CodeInfo& operator=(const CodeInfo&) = delete;
    ~CodeInfo() override;
    // Pairs with make's allocation, which is larger than the object.
    static void operator delete(void* memory) { ::operator delete(memory); }

    // A list over the records in the block, made on the first request.
    const LocalVariableList* localVariableList() const override;
    std::vector<std::uint8_t> bytecode() const;
    std::vector<Handler> exceptionTable() const;
    // Absent until a LineNumberTable is read.
    std::optional<std::vector<LineNumber>> lineNumbers() const;
    // New records over copies of the bodies, in file order.
    std::vector<antlr_improved::RefCount<AttributeInfo>> otherAttributes() const;

private:
    CodeInfo(const Parts& parts, std::string_view lines, std::string_view locals, std::size_t blockLength);
    template <class T, class... Args>
    friend T* newWithTail(std::size_t tailBytes, Args&&... args);
    static std::size_t blockLength(const Parts& parts, std::size_t linesLength, std::size_t localsLength);
    // A LineNumberTable's entries as they are kept in the block.
    static void encodeLines(std::string_view entries, std::string& out);
    // Local-variable records as they are kept in the block.
    static void encodeLocals(const std::vector<LocalVariableList::Record>& records, std::string& out);

    std::string_view part(std::size_t offset, std::size_t length) const;
    const char* block() const { return reinterpret_cast<const char*>(this + 1); }
    // Where the other attributes begin: past the line numbers.
    std::size_t othersOffset() const;
    // Where the local-variable records begin: past the other attributes.
    std::size_t localsOffset() const;

    // Right after the object, in its allocation: the code; per handler its pcs and the number of its
    // catch type's name (or kNullText), 10 bytes; the line numbers, each as the differences from the
    // one before (pc, then line) in the bytes of encodeLines, about 2 bytes an entry instead of 4;
    // per other attribute the number of its name, its length and its body; last the local-variable
    // records in the bytes of encodeLocals, about 9 bytes a record instead of 16 (the list made
    // on request holds them as records). Fixed-size numbers big-endian, as in the class file.
    std::uint16_t localCount_ = 0;
    std::uint16_t handlerCount_ = 0;
    std::uint16_t lineCount_ = 0;
    std::uint16_t otherCount_ = 0;
    bool hasLines_ = false;
    bool hasLocals_ = false;

public:
    // Last, in the tail of the fields above.
    std::uint16_t maxStack;
    std::uint16_t maxLocals;
};

} // namespace talvor
