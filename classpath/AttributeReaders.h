#pragma once

#include "classpath/AttributeInfo.h"
#include "classpath/BytesReader.h"
#include "classpath/CodeInfo.h"
#include "classpath/ConstPool.h"
#include "core/ArrayBase.h"
#include "core/RefCount.h"
#include "core/String.h"
#include "core/Throwable.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace talvor {

// The readers of the attribute records, and the frame every attribute of a class file is read in.

// What an attribute's body means: called with the attribute's name, its length and a reader over
// exactly its body.
using AttributeInterpreter = std::function<void(const String& name, std::uint32_t length, BytesReader& body)>;

// Reads attribute_name_index, attribute_length and the body from `in`, so that `in` always goes on
// after the attribute, then lets `interpret` read the body. A body that does not match its kind (an
// index of the wrong kind or outside the pool, too few bytes) only skips the attribute: what the
// interpreter changed before stays. A class file that ends inside the attribute throws a new
// ClassFileParseException.
void readAttribute(const ConstPool& pool, BytesReader& in, const AttributeInterpreter& interpret);

// Logs the attribute whose body did not match its kind and deletes the failure; `name` is the
// number of its shared text, or kUnreadAttributeName.
void skipAttribute(std::uint32_t name, Throwable* failure);
inline constexpr std::uint32_t kUnreadAttributeName = 0xFFFFFFFFU;

// The same, with the name as the number of its shared text (InternedPoolText), so that readers
// tell the names they know apart by number: interpret(nameNumber, length, body).
template <class Interpret>
void readAttributeByNumber(const ConstPool& pool, BytesReader& in, Interpret&& interpret) {
    const std::uint16_t nameIndex = in.readU2();
    const std::uint32_t length = in.readU4();
    BytesReader body = in.part(length);
    std::uint32_t name = kUnreadAttributeName;
    try {
        name = pool.getTextNumber(nameIndex);
        interpret(name, length, body);
    } catch (ConstPoolEntryError* failure) {
        skipAttribute(name, failure);
    } catch (ClassFileParseException* failure) {
        skipAttribute(name, failure);
    }
}

// The body as raw bytes.
antlr_improved::RefCount<AttributeInfo> readOtherAttribute(const String& name, std::uint32_t length,
                                                           BytesReader& body);

// A Code attribute's body (limits, bytecode, exception table, then its own attributes; a
// LineNumberTable or LocalVariableTable that does not match its kind is skipped alone) as a class's
// method keeps it: only its local-variable records, which the class's declaration text shows; null
// without any. Nothing in the model reads a kept method's bytecode, handlers or line numbers, and a
// kept JDK has some 200,000 methods.
antlr_improved::RefCount<CodeInfo> readCodeLocals(BytesReader& body, const ConstPool& pool);
// Whether the attribute's body holds a LocalVariableTable with entries, without reading them: when
// readCodeLocals would keep records, this is true (when it is true, readCodeLocals may still find
// the table malformed and keep none). Reads the body to its end.
bool holdsLocalVariables(BytesReader& body, const ConstPool& pool);

// The tables, in file order; InnerClassInfo elements for the inner classes. The line numbers are
// the table's entries as in the file (4 bytes each); the local-variable records replace the content
// of `records`, whose buffer a reader reuses.
std::string_view readLineNumberTable(BytesReader& body);
void readLocalVariableTable(const ConstPool& pool, BytesReader& body,
                            std::vector<LocalVariableList::Record>& records);
ArrayBase readInnerClasses(const ConstPool& pool, BytesReader& body);

} // namespace talvor
