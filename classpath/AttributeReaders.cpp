#include "classpath/AttributeReaders.h"

#include "classpath/BytesReader.h"
#include "classpath/ConstPool.h"
#include "classpath/InnerClassInfo.h"
#include "core/LogLine.h"
#include "core/Throwable.h"
#include "symbols/InternedPoolText.h"

#include <string>
#include <vector>

namespace talvor {

namespace {

// A table of `count` entries of `entrySize` bytes must fit in what is left of the body, so that no
// array is sized from a count the bytes do not back.
void requireBodyBytes(const BytesReader& body, std::uint64_t count, std::uint64_t entrySize) {
    if (body.remaining() < count * entrySize)
        throw new ClassFileParseException(String(BytesReader::kTruncated));
}

// A u2 count and that many entries of `entrySize` bytes, each made by readEntry (a new record).
template <class ReadEntry>
ArrayBase readTable(BytesReader& body, std::uint64_t entrySize, ReadEntry readEntry) {
    const std::uint16_t count = body.readU2();
    requireBodyBytes(body, count, entrySize);
    ArrayBase table = ArrayBase::withSize(count);
    for (std::int32_t i = 0; i < count; ++i)
        *table.elementAddress(i) = readEntry();
    return table;
}

} // namespace

void skipAttribute(std::uint32_t name, Throwable* failure) {
    const String text = name == kUnreadAttributeName ? NullString : InternedPoolText::textOf(name);
    TLOG_INFO(talvor::logcat::ClassFileReader, "Attribute " << stringToStdString(text) << " skipped: "
                                                            << stringToStdString(failure->getMessage()));
    delete failure;
}

void readAttribute(const ConstPool& pool, BytesReader& in, const AttributeInterpreter& interpret) {
    readAttributeByNumber(pool, in, [&](std::uint32_t name, std::uint32_t length, BytesReader& body) {
        interpret(InternedPoolText::textOf(name), length, body);
    });
}

antlr_improved::RefCount<AttributeInfo> readOtherAttribute(const String& name, std::uint32_t length,
                                                           BytesReader& body) {
    return AttributeInfo::make(name, body.readBytes(length));
}

namespace {

// The parts of the Code attribute being read on this thread (Code attributes do not nest), kept
// for the next one so that their buffers are reused.
thread_local CodeInfo::Parts codeParts;
// A LocalVariableTable being read: it replaces the parts' one only when it was read whole.
thread_local std::vector<LocalVariableList::Record> localVariablesRead;

std::uint32_t classNumberOrNull(const ConstPool& pool, std::uint16_t classIndex) {
    return classIndex == 0 ? CodeInfo::kNullText : pool.getClassNameNumber(classIndex);
}

void readCodeAttribute(const ConstPool& pool, BytesReader& in, CodeInfo::Parts& code) {
    static const std::uint32_t lineNumberTable = InternedPoolText::idOf(u"LineNumberTable");
    static const std::uint32_t localVariableTable = InternedPoolText::idOf(u"LocalVariableTable");
    readAttributeByNumber(pool, in, [&](std::uint32_t name, std::uint32_t length, BytesReader& body) {
        if (name == lineNumberTable) {
            code.lineNumbers = readLineNumberTable(body);
            code.hasLineNumbers = true;
        } else if (name == localVariableTable) {
            readLocalVariableTable(pool, body, localVariablesRead);
            code.localVariables.swap(localVariablesRead);
            code.hasLocalVariables = true;
        } else {
            code.others.emplace_back(name, body.readBytes(length));
        }
    });
}

// Reads the whole attribute into the thread's parts.
CodeInfo::Parts& readCodeParts(BytesReader& body, const ConstPool& pool) {
    CodeInfo::Parts& parts = codeParts;
    parts.clear();
    parts.maxStack = body.readU2();
    parts.maxLocals = body.readU2();
    parts.code = body.readBytes(body.readU4());

    const std::uint16_t handlerCount = body.readU2();
    requireBodyBytes(body, handlerCount, 8);
    parts.handlers.resize(handlerCount);
    for (CodeInfo::HandlerRecord& handler : parts.handlers) {
        handler.startPc = body.readU2();
        handler.endPc = body.readU2();
        handler.handlerPc = body.readU2();
        handler.catchType = classNumberOrNull(pool, body.readU2());
    }

    const std::uint16_t attributeCount = body.readU2();
    for (std::uint16_t i = 0; i < attributeCount; ++i)
        readCodeAttribute(pool, body, parts);
    return parts;
}

} // namespace

antlr_improved::RefCount<CodeInfo> readCodeLocals(BytesReader& body, const ConstPool& pool) {
    CodeInfo::Parts& parts = readCodeParts(body, pool);
    if (parts.localVariables.empty())
        return {};
    parts.code = {};
    parts.handlers.clear();
    parts.lineNumbers = {};
    parts.hasLineNumbers = false;
    parts.others.clear();
    return CodeInfo::make(parts);
}

bool holdsLocalVariables(BytesReader& body, const ConstPool& pool) {
    static const std::uint32_t localVariableTable = InternedPoolText::idOf(u"LocalVariableTable");
    body.readU4(); // max_stack, max_locals
    body.readBytes(body.readU4());
    const std::uint16_t handlerCount = body.readU2();
    requireBodyBytes(body, handlerCount, 8);
    body.readBytes(8U * handlerCount);
    bool holds = false;
    for (std::uint16_t count = body.readU2(); count > 0; --count) {
        readAttributeByNumber(pool, body, [&](std::uint32_t name, std::uint32_t, BytesReader& table) {
            if (name == localVariableTable && table.readU2() > 0)
                holds = true;
        });
    }
    return holds;
}

std::string_view readLineNumberTable(BytesReader& body) {
    const std::uint16_t count = body.readU2();
    requireBodyBytes(body, count, 4);
    return body.readBytes(4U * count);
}

void readLocalVariableTable(const ConstPool& pool, BytesReader& body,
                            std::vector<LocalVariableList::Record>& records) {
    const std::uint16_t count = body.readU2();
    requireBodyBytes(body, count, 10);
    records.resize(count);
    for (LocalVariableList::Record& record : records) {
        record.startPc = body.readU2();
        record.length = body.readU2();
        const std::uint16_t nameIndex = body.readU2();
        const std::uint16_t descriptorIndex = body.readU2();
        record.slot = body.readU2();
        record.name = pool.getTextNumber(nameIndex);
        record.descriptor = pool.getTextNumber(descriptorIndex);
    }
}

ArrayBase readInnerClasses(const ConstPool& pool, BytesReader& body) {
    return readTable(body, 8, [&] {
        const std::uint32_t inner = classNumberOrNull(pool, body.readU2());
        const std::uint32_t outer = classNumberOrNull(pool, body.readU2());
        const std::uint16_t simpleIndex = body.readU2();
        const std::uint32_t simple =
            simpleIndex == 0 ? InnerClassInfo::kNullText : pool.getTextNumber(simpleIndex);
        return new InnerClassInfo(inner, outer, simple, body.readU2());
    });
}

} // namespace talvor
