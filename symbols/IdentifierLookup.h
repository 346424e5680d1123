#pragma once

#include "core/RefCount.h"
#include "core/String.h"
#include "symbols/CodeUnit.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace talvor {

class LSymbol;
class MethodInfo;
class SymbolResultSet;

// Finding the declaration a simple name denotes from a unit at a position. The unit's lookup
// scopes are listed nearest first (the statement blocks outward, the method, the class with its
// supertypes, each outer class with its supertypes, the single imports, the file's package, the
// on-demand imports, java.lang last); each scope is asked for its declarations of the name, and
// the nearest scope that admits one gives the answer.
//
// Kind masks: 1 field or variable, 2 method, 4 type, and for types 16 interface, 32 annotation,
// 64 enum, 128 type parameter; a request with 8 inverts the type sub-kind bits (4 + 8 + 16: a type
// that is not an interface).
// Access flags: 4 the members of the class of the starting unit (with its supertypes) only; the
// exact value 5 requires the starting unit to be that class; 1 and 8 do not change a lookup.

// One candidate found through a lookup scope.
struct LookupMatch {
    antlr_improved::RefCount<LSymbol> symbol;
    int order = 0;
    std::uint8_t staticContext = 0;
};

// The lookup-scope list of `scope` for the access flags; with `includeOuter` false only the
// starting unit's own level, with it java.lang last. Callers hold the write mutex.
CodeUnit::LookupScopeList buildLookupScopes(CodeUnit* scope, int accessFlags, bool includeOuter);

// Every admitted candidate of the name, in increasing order. With `firstOnly` the search stops at
// the first. Callers hold the write mutex.
void searchLookupScopes(int accessFlags, std::vector<LookupMatch>& matches, CodeUnit* scope, int line,
                        int column, const String& name, unsigned kinds, bool includeOuter,
                        bool firstOnly = false);

// The declaration the name denotes, or empty. With `results`, every overload of a method found
// (an override hiding the method it overrides), or the symbol found, is also put there. An
// instance member reached through a static context answers empty. Takes the write mutex.
// Of redeclarations of one method met in unrelated supertypes, whether `a`'s result is more specific
// than `b`'s as the value they are reached through sees them (its type arguments bound).
using ResultOrder = std::function<bool(MethodInfo& a, MethodInfo& b)>;

// `moreSpecific` (may be null: returnsMoreSpecific) orders redeclarations by their results.
antlr_improved::RefCount<LSymbol> lookupIdentifierInScopes(int accessFlags, SymbolResultSet* results,
                                                           CodeUnit* scope, int line, int column,
                                                           const String& name, unsigned kinds,
                                                           bool includeOuter,
                                                           const ResultOrder* moreSpecific = nullptr);
// lookupIdentifierInScopes without a result set.
antlr_improved::RefCount<LSymbol> lookupIdentifier(unsigned kinds, CodeUnit* scope, int line, int column,
                                                   int accessFlags, bool includeOuter, const String& name);

// Of two declarations of one signature, whether `a`'s result type may stand for `b`'s: the same
// type, or a subtype of it (a class read as seen from each method's class). Callers hold the write
// mutex.
bool returnsSubtypeOf(MethodInfo& a, MethodInfo& b);
// Whether a call that meets both in unrelated supertypes binds `a` rather than `b` for its result:
// `a`'s result type is a proper subtype of `b`'s (javac binds the most specific return type).
bool returnsMoreSpecific(MethodInfo& a, MethodInfo& b);

// Whether a candidate of kind `kind` answers the request `kinds`; `unresolvedStub` for a class
// stub whose class is not read yet (its sub-kinds are unknown).
bool kindAdmits(unsigned kinds, unsigned kind, bool unresolvedStub);
// Declare-before-use: a local variable, or a field used by a field of the same class, is not
// visible at a position before its declaration (line 0: no position, always visible).
bool isVisibleAtPosition(const CodeUnit* scope, const LSymbol& symbol, int line, int column);

} // namespace talvor
