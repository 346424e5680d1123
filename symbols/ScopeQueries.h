#pragma once

#include "core/ArrayBase.h"
#include "core/RefCount.h"

namespace talvor {

class CodeUnit;
class CodeUnitBase;
class LSymbol;
class SymbolsTable;

// Position and nesting questions about scopes. Callers hold the database write lock.

// `b` is `a` or one of `a`'s owners.
bool isSameOrInside(const CodeUnitBase* a, const CodeUnitBase* b);
// One of the symbol's owners is a statement: the symbol is local to a method body.
bool isInsideStatement(const CodeUnitBase& symbol);
// The symbol when the position lies in its span (both ends included), else empty. A field's span is
// its name; other declarations run from their position to the end of their extent.
antlr_improved::RefCount<LSymbol> extentContains(int line, int column,
                                                 const antlr_improved::RefCount<LSymbol>& symbol);
// start < (line, column) <= end on the unit's extent; a unit without an extent holds nothing.
bool isInsideExtent(const CodeUnit& unit, int line, int column);
// The first symbol of the table (table order) that contains the position; does not descend.
LSymbol* findInnermostInTable(SymbolsTable& table, int line, int column, bool withFields);
// The same over an array of statement blocks; null for a null array.
CodeUnit* findInnermostInBlocks(const ArrayBase& blocks, int line, int column, bool withFields);

} // namespace talvor
