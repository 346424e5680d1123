#pragma once

namespace talvor {

class CodeUnit;
class SymbolResultSet;

// The names that can follow a symbol or be used inside a scope: the symbol's members with those it
// inherits and, with `includeOuter`, the members of every enclosing unit outward (locals and
// parameters before fields, fields before the package's classes; a nearer declaration keeps out a
// farther one it matches). Kind mask: 1 fields and variables, 2 methods, 4 types. Flags: 1 static
// members only; 4 the members of the symbol's class only (no enclosing units); 8 with 4, no types.
// (line, column) is the position the locals must be declared before; 0 and 0 for none.
// Constructors, class initializers and anonymous classes are never offered. Takes the write mutex.
// The unit may be a statement unit of a method body (the scope of a position there).
void collectVisibleMembers(CodeUnit* symbol, SymbolResultSet& result, int line, int column, unsigned kinds,
                           int flags, bool includeOuter);

} // namespace talvor
