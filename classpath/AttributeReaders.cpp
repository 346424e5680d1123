#include "classpath/AttributeReaders.h"

#include "classpath/BytesReader.h"
#include "classpath/ConstPool.h"
#include "classpath/InnerClassInfo.h"
#include "core/LogLine.h"
#include "core/Throwable.h"

#include <memory>
#include <streambuf>
#include <string>
#include <vector>

namespace {

// A table of `count` entries of `entrySize` bytes must fit in what is left of the in-memory body, so
// that no array is sized from a count the bytes do not back.
void requireBodyBytes(std::istream& body, std::uint64_t count, std::uint64_t entrySize) {
    const std::streamsize available = body.rdbuf()->in_avail();
    if (available < 0 || static_cast<std::uint64_t>(available) < count * entrySize)
        throw new ClassFileParseException(String(BytesReader::kTruncated));
}

void skipAttribute(const String& name, Throwable* failure) {
    TLOG_INFO(talvor::logcat::ClassFileReader, "Attribute " << stringToStdString(name) << " skipped: "
                                                            << stringToStdString(failure->getMessage()));
    delete failure;
}

String classNameOrNull(const ConstPool& pool, std::uint16_t classIndex) {
    return classIndex == 0 ? NullString : pool.getClassName(classIndex);
}

// A u2 count and that many entries of `entrySize` bytes, each made by readEntry (a new record).
template <class ReadEntry>
ArrayBase readTable(std::istream& body, std::uint64_t entrySize, ReadEntry readEntry) {
    const std::uint16_t count = BytesReader::readU2(body);
    requireBodyBytes(body, count, entrySize);
    ArrayBase table = ArrayBase::withSize(count);
    for (std::int32_t i = 0; i < count; ++i)
        *table.elementAddress(i) = readEntry();
    return table;
}

// A stream over an attribute's body in memory. Making a std::istream sets up its locale, which cost
// more than most attributes take to read: each nesting level (a Code attribute holds attributes)
// keeps one per thread and reuses it, together with the body's bytes.
class BodyBuffer : public std::streambuf {
public:
    void show(std::string& bytes) { setg(bytes.data(), bytes.data(), bytes.data() + bytes.size()); }
};

struct BodyStream {
    std::string bytes;
    BodyBuffer buffer;
    std::istream stream{&buffer};
};

thread_local std::vector<std::unique_ptr<BodyStream>> bodyStreams;
thread_local std::size_t bodyDepth = 0;

// The body stream of the next nesting level while it lives.
class BodyLevel {
public:
    BodyLevel() {
        if (bodyStreams.size() <= bodyDepth)
            bodyStreams.push_back(std::make_unique<BodyStream>());
        body_ = bodyStreams[bodyDepth].get();
        ++bodyDepth;
    }
    ~BodyLevel() { --bodyDepth; }
    BodyLevel(const BodyLevel&) = delete;
    BodyLevel& operator=(const BodyLevel&) = delete;

    BodyStream& body() { return *body_; }

private:
    BodyStream* body_;
};

} // namespace

void readAttribute(const ConstPool& pool, std::istream& in, const AttributeInterpreter& interpret) {
    const std::uint16_t nameIndex = BytesReader::readU2(in);
    const std::uint32_t length = BytesReader::readU4(in);
    BodyLevel level;
    BodyStream& reused = level.body();
    BytesReader::readBytes(in, reused.bytes, length);
    reused.buffer.show(reused.bytes);
    std::istream& body = reused.stream;
    body.clear();
    String name = NullString;
    try {
        name = pool.getString(nameIndex);
        interpret(name, length, body);
    } catch (ConstPoolEntryError* failure) {
        skipAttribute(name, failure);
    } catch (ClassFileParseException* failure) {
        skipAttribute(name, failure);
    }
}

antlr_improved::RefCount<AttributeInfo> readOtherAttribute(const String& name, std::uint32_t length,
                                                           std::istream& body) {
    std::string bytes;
    BytesReader::readBytes(body, bytes, length);
    return new AttributeInfo(name, makeSharedBytes(bytes));
}

namespace {

// The parts of the Code attribute being read on this thread (Code attributes do not nest), kept
// for the next one so that their buffers are reused.
thread_local CodeInfo::Parts codeParts;

void readCodeAttribute(const ConstPool& pool, std::istream& in, CodeInfo::Parts& code) {
    readAttribute(pool, in, [&](const String& name, std::uint32_t length, std::istream& body) {
        if (name.value() == u"LineNumberTable") {
            code.lineNumbers = readLineNumberTable(body);
            code.hasLineNumbers = true;
        } else if (name.value() == u"LocalVariableTable") {
            code.localVariables = readLocalVariableTable(pool, body);
        } else {
            thread_local std::string bytes;
            BytesReader::readBytes(body, bytes, length);
            code.addOther(name, bytes);
        }
    });
}

} // namespace

antlr_improved::RefCount<CodeInfo> readCode(std::istream& body, const ConstPool& pool) {
    CodeInfo::Parts& parts = codeParts;
    parts.clear();
    parts.maxStack = BytesReader::readU2(body);
    parts.maxLocals = BytesReader::readU2(body);
    BytesReader::readBytes(body, parts.code, BytesReader::readU4(body));

    const std::uint16_t handlerCount = BytesReader::readU2(body);
    requireBodyBytes(body, handlerCount, 8);
    parts.handlers.resize(handlerCount);
    for (CodeInfo::Handler& handler : parts.handlers) {
        handler.startPc = BytesReader::readU2(body);
        handler.endPc = BytesReader::readU2(body);
        handler.handlerPc = BytesReader::readU2(body);
        handler.catchTypeName = classNameOrNull(pool, BytesReader::readU2(body));
    }

    const std::uint16_t attributeCount = BytesReader::readU2(body);
    for (std::uint16_t i = 0; i < attributeCount; ++i)
        readCodeAttribute(pool, body, parts);
    antlr_improved::RefCount<CodeInfo> result(new CodeInfo(parts));
    parts.localVariables.reset();
    return result;
}

std::vector<CodeInfo::LineNumber> readLineNumberTable(std::istream& body) {
    const std::uint16_t count = BytesReader::readU2(body);
    requireBodyBytes(body, count, 4);
    std::vector<CodeInfo::LineNumber> lines(count);
    for (CodeInfo::LineNumber& line : lines) {
        line.startPc = BytesReader::readU2(body);
        line.lineNumber = BytesReader::readU2(body);
    }
    return lines;
}

antlr_improved::RefCount<LocalVariableList> readLocalVariableTable(const ConstPool& pool,
                                                                   std::istream& body) {
    const std::uint16_t count = BytesReader::readU2(body);
    requireBodyBytes(body, count, 10);
    antlr_improved::RefCount<LocalVariableList> table(new LocalVariableList());
    table->reserve(count);
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::uint16_t startPc = BytesReader::readU2(body);
        const std::uint16_t length = BytesReader::readU2(body);
        const std::uint16_t nameIndex = BytesReader::readU2(body);
        const std::uint16_t descriptorIndex = BytesReader::readU2(body);
        const std::uint16_t slot = BytesReader::readU2(body);
        table->add(startPc, length, slot, pool.getTextNumber(nameIndex), pool.getTextNumber(descriptorIndex));
    }
    return table;
}

ArrayBase readInnerClasses(const ConstPool& pool, std::istream& body) {
    return readTable(body, 8, [&] {
        const String inner = classNameOrNull(pool, BytesReader::readU2(body));
        const String outer = classNameOrNull(pool, BytesReader::readU2(body));
        const std::uint16_t simpleIndex = BytesReader::readU2(body);
        const String simple = simpleIndex == 0 ? NullString : pool.getString(simpleIndex);
        return new InnerClassInfo(inner, outer, simple, BytesReader::readU2(body));
    });
}
