#pragma once

#include "classpath/ClassFileOrigin.h"
#include "core/RefCount.h"

#include <istream>
#include <string_view>
#include <vector>

namespace talvor {

class ClassInfo;
class CodeInfo;
struct ParsedClassFile;

// Reads one class file from `in` (standing at its first byte) into the symbol model.
//
// `cls` in: the class an earlier read of the same file produced, or empty. The whole file is read
// into a fresh class first; only when that succeeded is it merged into `cls` (keeping its identity,
// its unchanged members' identity, and recording the changes in the current change set), or, when
// `cls` is empty, made into a new class there. A stream that does not begin with the class-file
// magic number leaves `cls` empty and throws nothing.
//
// Any failure throws a new ClassFileParseException (by pointer), or the ConstPoolEntryError of an
// entry of the wrong kind outside an attribute, and leaves `cls` untouched. Callers hold the
// database write lock.
//
// With an `origin` (the archive entry the stream reads) the methods' local-variable records are
// not read now: each method whose Code attribute holds some keeps a record that reads them from the
// entry when first asked for (ArchivedMethodCode).
void parseClassFile(std::istream& in, antlr_improved::RefCount<ClassInfo>& cls,
                    const ClassFileOrigin* origin = nullptr);

// The two halves of parseClassFile. Reading the file into a fresh class and its members touches
// nothing of the model, so it needs no lock (a bulk load reads while others use the model): false
// when the stream does not begin with the magic number. The merge into `cls` follows the rules
// above, under the database write lock; `parsed` is spent then, and dropped under that lock too.
bool readClassFileContents(std::istream& in, ParsedClassFile& parsed,
                           const ClassFileOrigin* origin = nullptr);
void mergeClassFileContents(ParsedClassFile& parsed, antlr_improved::RefCount<ClassInfo>& cls);

// The Code record of each method of the class file, in file order (compiler-made ones counted), as
// the reader keeps it without an origin; null for a method without local-variable records. Fails
// as parseClassFile does; nothing when the bytes are not a class file.
std::vector<antlr_improved::RefCount<CodeInfo>> readMethodCodeLocals(std::string_view classFile);

} // namespace talvor
