#pragma once

#include "langservices/GenericType.h"

#include <string>
#include <vector>

namespace talvor {

class ClassInfo;
class CodeUnit;
class LSymbol;

// The generic declarations of classes and members, from source (the declared types, the class
// header's extends and implements clauses) and from class files (their Signature attributes), and
// how a member's type reads through the type arguments of the value it is reached from:
// `Map<K, Set<V>>.get(k)` gives `Set<V>`, `class A extends ArrayList<String>` makes `get` of an A
// give String. A method's own type variables take their bounds (arguments are not inferred).
// Callers hold the database write mutex.

// The names of the class's type parameters, in declaration order.
std::vector<std::u16string> typeParameterNames(ClassInfo& cls);

// The direct supertypes of the class with their type arguments, its own type variables replaced as
// `own` says (an unbound one by its bound). Raw where the declaration gives no arguments.
std::vector<GenericType> directSupertypes(ClassInfo& cls, const GenericType::Bindings& own);

// What the type variables of `declaring` stand for when one of its members is reached through a
// value of type `receiver`, whose class is `declaring` or a subtype of it. Empty when the class is
// no supertype, or when nothing is bound.
GenericType::Bindings bindingsThrough(const GenericType& receiver, ClassInfo* declaring);

// The bindings for a member of `declaring` named without a qualifier at `scope`: those through the
// innermost enclosing class that is `declaring` or inherits from it.
GenericType::Bindings bindingsFromScope(CodeUnit* scope, ClassInfo* declaring);

// The type of a field's value or of a method's result read through `bindings`; unknown for other
// symbols.
GenericType memberValueType(LSymbol& member, const GenericType::Bindings& bindings);

// The types of a method's parameters read through `bindings` (the method's own type variables take
// their bounds); unknown where a type cannot be read.
std::vector<GenericType> memberParameterTypes(LSymbol& method, const GenericType::Bindings& bindings);

// The Signature attribute's text of a symbol read from a class file, or empty.
String classFileSignature(LSymbol& symbol);

} // namespace talvor
