#pragma once

#include "langservices/GenericType.h"

#include <string>
#include <vector>

namespace talvor {

class ClassInfo;
class CodeUnit;
class LSymbol;
class MethodInfo;

// The generic declarations of classes and members, from source (the declared types, the class
// header's extends and implements clauses) and from class files (their Signature attributes), and
// how a member's type reads through the type arguments of the value it is reached from:
// `Map<K, Set<V>>.get(k)` gives `Set<V>`, `class A extends ArrayList<String>` makes `get` of an A
// give String. A method's own type variables take their bounds, except in a call's result type
// (calledResultType), where its arguments give them.
// Callers hold the database write mutex.

// The names of the class's type parameters, in declaration order.
std::vector<std::u16string> typeParameterNames(ClassInfo& cls);

// The bounds a source class declares for its type parameter at `index`, each with its type
// arguments, the class's own type variables in them held open (GenericType::openVariable): of
// `Node<N extends Node<N>>` Node with the argument N open. Empty for a class file's, and without bounds.
std::vector<GenericType> sourceTypeParameterBounds(ClassInfo& cls, int index);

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

// Of two redeclarations of one method in unrelated supertypes of `receiver`'s class, whether `a`'s
// result is more specific than `b`'s with the type variables the receiver binds (interface A {
// Object get(); } and G<T> { T get(); } through an H extends A, G<String>: G's String get()). Where
// a result cannot be read so, as their declared types say (returnsMoreSpecific).
bool resultMoreSpecificThrough(const GenericType& receiver, MethodInfo& a, MethodInfo& b);

// The types of a method's parameters read through `bindings` (the method's own type variables take
// their bounds); unknown where a type cannot be read.
std::vector<GenericType> memberParameterTypes(LSymbol& method, const GenericType::Bindings& bindings);

// The result type of a call of `method` with arguments of the types given (unknown where not known),
// the method's own type variables inferred from them as Java 5 does from a call's arguments: each
// takes the type standing at its place in the first argument that names it (a primitive boxed);
// those no argument names take their bounds. Class names resolve from `context`.
GenericType calledResultType(LSymbol& method, const GenericType::Bindings& bindings,
                             const std::vector<GenericType>& arguments, CodeUnit* context);

// The wrapper class of a primitive kind (Integer for int, Void for void), unknown for other kinds.
GenericType boxedType(int kind, CodeUnit* context);

// The Signature attribute's text of a symbol read from a class file, or empty.
String classFileSignature(LSymbol& symbol);

} // namespace talvor
