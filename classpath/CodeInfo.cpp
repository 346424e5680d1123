/*
 * Stores a method's code and its tables in one allocation: the object is followed by a block with
 * bytecode, exception handlers, line numbers, other attributes and local variables, in this order.
 * make encodes lines and locals first, since the block's length depends on them, and the
 * constructor copies the parts in. Readers find a part by stepping over the ones before it, so the
 * constructor and the offset methods must change together. Handlers and other attributes use
 * fixed-width numbers, lines and locals variable-length ones.
 */
#include "classpath/CodeInfo.h"

#include "core/NewWithTail.h"
#include "symbols/InternedPoolText.h"

#include <cstring>
#include <mutex>

namespace talvor {

namespace {

// Three 16-bit code positions and a 32-bit text id: 3 * 2 + 4.
constexpr std::size_t kHandlerBytes = 10;

// Ids from the block go to InternedPoolText unchanged, so both null markers must be the same
// number.
static_assert(CodeInfo::kNullText == InternedPoolText::kNullId);

void putU2(char*& at, std::uint16_t value) {
    at[0] = static_cast<char>(value >> 8);
    at[1] = static_cast<char>(value & 0xFFU);
    at += 2;
}

void putU4(char*& at, std::uint32_t value) {
    putU2(at, static_cast<std::uint16_t>(value >> 16));
    putU2(at, static_cast<std::uint16_t>(value & 0xFFFFU));
}

std::uint16_t getU2(const char* at) {
    // Plain char may be signed; without the casts a byte such as 0xFF would widen to -1 and spoil
    // the upper bits.
    return static_cast<std::uint16_t>((static_cast<unsigned char>(at[0]) << 8) |
                                      static_cast<unsigned char>(at[1]));
}

std::uint32_t getU4(const char* at) {
    return (static_cast<std::uint32_t>(getU2(at)) << 16) | getU2(at + 2);
}

// A difference of two 16-bit numbers, small ones of either sign as small numbers.
std::uint32_t zigzag(std::int32_t difference) {
    // 3 becomes 6 and -1 becomes 1, so a small step backwards also fits in one byte of putVarint.
    return (static_cast<std::uint32_t>(difference) << 1) ^ static_cast<std::uint32_t>(difference >> 31);
}

std::int32_t unzigzag(std::uint32_t value) {
    return static_cast<std::int32_t>(value >> 1) ^ -static_cast<std::int32_t>(value & 1U);
}

// Seven bits a byte, low bits first; the high bit marks a byte that more follow.
void putVarint(char*& at, std::uint32_t value) {
    // 300 is written as 0xAC 0x02: its low seven bits, 44, with the high bit set, then 300 >> 7 =
    // 2.
    while (value >= 0x80U) {
        *at++ = static_cast<char>((value & 0x7FU) | 0x80U);
        value >>= 7;
    }
    *at++ = static_cast<char>(value);
}

std::uint32_t readVarint(const unsigned char*& at) {
    std::uint32_t value = 0;
    // Stops only at a byte without the high bit, so the pointer must stand at the start of a
    // number that putVarint wrote.
    for (unsigned shift = 0;; shift += 7) {
        const std::uint32_t byte = *at++;
        value |= (byte & 0x7FU) << shift;
        if ((byte & 0x80U) == 0)
            return value;
    }
}

} // namespace

void CodeInfo::encodeLines(std::string_view entries, std::string& out) {
    // A difference of two 16-bit numbers takes at most 3 bytes.
    out.resize(entries.size() / 4 * 6);
    char* to = out.data();
    std::int32_t pc = 0;
    std::int32_t line = 0;
    // The pairs (0, 10), (5, 12), (9, 11) give the differences 0, 10, 5, 2, 4, -1 and, after
    // zigzag, the six bytes 0, 20, 10, 4, 8, 1 instead of twelve.
    for (std::size_t at = 0; at + 4 <= entries.size(); at += 4) {
        const std::int32_t nextPc = getU2(entries.data() + at);
        const std::int32_t nextLine = getU2(entries.data() + at + 2);
        putVarint(to, zigzag(nextPc - pc));
        putVarint(to, zigzag(nextLine - line));
        pc = nextPc;
        line = nextLine;
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
}

void CodeInfo::encodeLocals(const std::vector<LocalVariableList::Record>& records, std::string& out) {
    // Three 16-bit numbers and two 32-bit ones take at most 3 * 3 + 2 * 5 bytes.
    out.resize(records.size() * 19);
    char* to = out.data();
    for (const LocalVariableList::Record& record : records) {
        putVarint(to, record.startPc);
        putVarint(to, record.length);
        putVarint(to, record.slot);
        // Plus one, so that kNullText takes one byte.
        putVarint(to, record.name + 1U);
        putVarint(to, record.descriptor + 1U);
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
}

void CodeInfo::Parts::clear() {
    maxStack = 0;
    maxLocals = 0;
    code = {};
    handlers.clear();
    lineNumbers = {};
    // Both flags must fall back as well, or a method without a table would seem to have an empty
    // one.
    hasLineNumbers = false;
    localVariables.clear();
    hasLocalVariables = false;
    others.clear();
}

std::size_t CodeInfo::blockLength(const Parts& parts, std::size_t linesLength, std::size_t localsLength) {
    std::size_t length =
        parts.code.size() + kHandlerBytes * parts.handlers.size() + linesLength + localsLength;
    // A 4-byte name id and a 4-byte length precede each body. The sum must match what the
    // constructor writes, or it would run past the allocation.
    for (const auto& other : parts.others)
        length += 8 + other.second.size();
    return length;
}

antlr_improved::RefCount<CodeInfo> CodeInfo::make(const Parts& parts) {
    // Reused: line numbers and local variables are encoded before the block's length is known.
    thread_local std::string lines;
    thread_local std::string locals;
    encodeLines(parts.lineNumbers, lines);
    encodeLocals(parts.localVariables, locals);
    const std::size_t length = blockLength(parts, lines.size(), locals.size());
    return antlr_improved::RefCount<CodeInfo>(
        newWithTail<CodeInfo>(length, parts, std::string_view(lines), std::string_view(locals), length));
}

// The object must be allocated with blockLength bytes behind it, as make does. Counts are narrowed
// to 16 bits, so no list may exceed 65535 entries.
CodeInfo::CodeInfo(const Parts& parts, std::string_view lines, std::string_view locals,
                   std::size_t blockLength)
    : localCount_(static_cast<std::uint16_t>(parts.localVariables.size())),
      handlerCount_(static_cast<std::uint16_t>(parts.handlers.size())),
      lineCount_(static_cast<std::uint16_t>(parts.lineNumbers.size() / 4)),
      otherCount_(static_cast<std::uint16_t>(parts.others.size())), hasLines_(parts.hasLineNumbers),
      hasLocals_(parts.hasLocalVariables), maxStack(parts.maxStack), maxLocals(parts.maxLocals) {
    codeLength_ = static_cast<std::uint32_t>(parts.code.size());
    if (blockLength == 0)
        return;
    char* at = reinterpret_cast<char*>(this + 1);
    // memcpy must not be given a null pointer even for zero bytes, and an empty view may hold one;
    // hence this test and those below.
    if (!parts.code.empty()) {
        std::memcpy(at, parts.code.data(), parts.code.size());
        at += parts.code.size();
    }
    for (const HandlerRecord& handler : parts.handlers) {
        putU2(at, handler.startPc);
        putU2(at, handler.endPc);
        putU2(at, handler.handlerPc);
        putU4(at, handler.catchType);
    }
    if (!lines.empty()) {
        std::memcpy(at, lines.data(), lines.size());
        at += lines.size();
    }
    for (const auto& [name, body] : parts.others) {
        putU4(at, name);
        putU4(at, static_cast<std::uint32_t>(body.size()));
        if (!body.empty()) {
            std::memcpy(at, body.data(), body.size());
            at += body.size();
        }
    }
    if (!locals.empty())
        std::memcpy(at, locals.data(), locals.size());
}

// The length of the encoded lines is not stored, so they are read past, two numbers per line. With
// 20 code bytes, one handler and 6 bytes of lines the result is 20 + 10 + 6 = 36.
std::size_t CodeInfo::othersOffset() const {
    const std::size_t linesOffset = codeLength_ + kHandlerBytes * std::size_t{handlerCount_};
    const auto* start = reinterpret_cast<const unsigned char*>(block() + linesOffset);
    const unsigned char* at = start;
    for (std::uint16_t i = 0; i < lineCount_; ++i) {
        readVarint(at);
        readVarint(at);
    }
    return linesOffset + static_cast<std::size_t>(at - start);
}

// Steps over each attribute by its stored length, which lies 4 bytes after the start of its name
// id.
std::size_t CodeInfo::localsOffset() const {
    std::size_t offset = othersOffset();
    for (std::uint16_t i = 0; i < otherCount_; ++i)
        offset += 8 + getU4(block() + offset + 4);
    return offset;
}

CodeInfo::~CodeInfo() = default;

const LocalVariableList* CodeInfo::localVariableList() const {
    if (!hasLocals_)
        return nullptr;
    // Readers may ask at once under the read lock; the list is made once, and asked for rarely
    // (a class's declaration text), so one lock for all records is enough.
    static std::mutex making;
    std::lock_guard<std::mutex> holder(making);
    if (!localVariables) {
        auto* list = new LocalVariableList();
        // Stored before it is filled; other callers do not see it half full, as the lock is held
        // until the return.
        const_cast<CodeInfo*>(this)->localVariables = list;
        list->reserve(localCount_);
        const auto* at = reinterpret_cast<const unsigned char*>(block() + localsOffset());
        for (std::uint16_t i = 0; i < localCount_; ++i) {
            const auto startPc = static_cast<std::uint16_t>(readVarint(at));
            const auto length = static_cast<std::uint16_t>(readVarint(at));
            const auto slot = static_cast<std::uint16_t>(readVarint(at));
            // Read in a statement of its own: the order in which a call's arguments are evaluated
            // is not fixed, and the name comes before the descriptor in the block. The subtraction
            // undoes the one added in encodeLocals.
            const std::uint32_t name = readVarint(at) - 1U;
            list->add(startPc, length, slot, name, readVarint(at) - 1U);
        }
    }
    return localVariables.get();
}

std::string_view CodeInfo::part(std::size_t offset, std::size_t length) const {
    // A zero length gives an empty view without touching the block, which does not exist when all
    // parts are empty.
    return length == 0 ? std::string_view() : std::string_view(block() + offset, length);
}

std::vector<std::uint8_t> CodeInfo::bytecode() const {
    const std::string_view code = part(0, codeLength_);
    return std::vector<std::uint8_t>(code.begin(), code.end());
}

std::vector<CodeInfo::Handler> CodeInfo::exceptionTable() const {
    if (handlerCount_ == 0)
        return {};
    std::vector<Handler> handlers(handlerCount_);
    const char* at = block() + codeLength_;
    for (std::uint16_t i = 0; i < handlerCount_; ++i, at += kHandlerBytes) {
        handlers[i].startPc = getU2(at);
        handlers[i].endPc = getU2(at + 2);
        handlers[i].handlerPc = getU2(at + 4);
        handlers[i].catchTypeName = InternedPoolText::textOrNullOf(getU4(at + 6));
    }
    return handlers;
}

std::optional<std::vector<CodeInfo::LineNumber>> CodeInfo::lineNumbers() const {
    // No table gives nullopt and a table without entries an empty vector, so callers can tell the
    // two apart.
    if (!hasLines_)
        return std::nullopt;
    if (lineCount_ == 0)
        return std::vector<LineNumber>();
    std::vector<LineNumber> lines(lineCount_);
    const auto* at = reinterpret_cast<const unsigned char*>(block() + codeLength_ +
                                                            kHandlerBytes * std::size_t{handlerCount_});
    std::uint16_t pc = 0;
    std::uint16_t line = 0;
    for (LineNumber& entry : lines) {
        pc = static_cast<std::uint16_t>(pc + unzigzag(readVarint(at)));
        line = static_cast<std::uint16_t>(line + unzigzag(readVarint(at)));
        entry.startPc = pc;
        entry.lineNumber = line;
    }
    return lines;
}

std::vector<antlr_improved::RefCount<AttributeInfo>> CodeInfo::otherAttributes() const {
    std::vector<antlr_improved::RefCount<AttributeInfo>> attributes;
    if (otherCount_ == 0)
        return attributes;
    attributes.reserve(otherCount_);
    std::size_t offset = othersOffset();
    for (std::uint16_t i = 0; i < otherCount_; ++i) {
        const char* at = block() + offset;
        const std::uint32_t length = getU4(at + 4);
        attributes.emplace_back(
            AttributeInfo::make(InternedPoolText::textOrNullOf(getU4(at)), part(offset + 8, length)));
        // Moves past the name id, the length and the body to the next attribute.
        offset += 8 + length;
    }
    return attributes;
}

} // namespace talvor
