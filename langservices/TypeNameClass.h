#pragma once

#include "core/RefCount.h"
#include "symbols/ClassInfo.h"
#include "symbols/QualifiedName.h"

namespace talvor {

class CodeUnit;

// The class a type name written at `context` stands for. A type variable stands for its first
// bound, else for java.lang.Object: the type its values have after erasure, which is also what the
// class files' descriptors say. Empty when the name names no class. Callers hold the write mutex.
antlr_improved::RefCount<ClassInfo> classOfTypeName(CodeUnit* context, const QualifiedName& name);

// The class a symbol is, also through a placeholder standing for one; null for other symbols.
ClassInfo* classOfSymbol(LSymbol* symbol);

// The first bound of a type parameter's bounds text ("Comparable<T> & Serializable" gives
// "Comparable"), without type arguments; empty when there is none.
String firstBoundName(const String& bounds);

} // namespace talvor
