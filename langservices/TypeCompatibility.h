#pragma once

#include "core/RefCount.h"
#include "core/String.h"
#include "symbols/ClassInfo.h"

#include "symbols/ModelNode.h"

#include <vector>

namespace talvor {

class CodeUnit;
class MethodInfo;
class SourceFileInfo;

// The type checks behind overload choice: the static type of an argument expression as a type text
// (a primitive keyword, a dotted or simple class name, "[]" per dimension; empty when unknown, and
// an unknown type fits everything), and the rules by which such texts fit each other. What the walk
// finds wrong on the way goes to the file's diagnostics. Callers hold the database write mutex.

// The literal code that stands for a value of type short (the other codes are token types).
inline constexpr int kShortValueLiteral = 1000;
// Appended to a type text that only a narrowing conversion would make fit.
inline constexpr const char16_t* kLossOfPrecisionSuffix = u"\npossible loss of precision";

// One of "int", "double", "float", "short", "long", "boolean", "char", "byte", "void".
bool isPrimitiveTypeName(const String& text);
// "short" 1, "int" 2, "long" 3, "float" 4, "double" 5; every other text 0.
int numericWideningRank(const String& text);
// Two type texts match when eitherEndsWith (ClassInfo.h) holds: one ends with the other on a name
// boundary, and an empty text matches every text.

// The type of a literal of token type `literalCode` (or kShortValueLiteral) where a value of type
// `expected` is wanted: widened to it where that is allowed; with `narrowing`, a wider literal gets
// kLossOfPrecisionSuffix appended. A null literal and unknown codes leave `result` as given.
String literalResultType(int literalCode, const String& expected, String& result, bool narrowing);

// Whether a value of type `actual` may go where `expected` is wanted; `actual` may be rewritten to
// the type it is converted to. Without a target node nothing fits a known expected type.
bool fitsExpectedType(String& actual, SourceFileInfo& file, const NodeRef& target, const NodeRef& source,
                      const String& expected);

// The class that receives a value at `target`: the class it names, or for a field or variable the
// class `expected` names as seen from that field. Empty when none.
antlr_improved::RefCount<ClassInfo> targetClassOfNode(const NodeRef& target, SourceFileInfo& file,
                                                      const String& expected);
// The class of the value at `source`: a class itself, a method's result class, a field's type class.
antlr_improved::RefCount<ClassInfo> valueClassOfNode(const NodeRef& source, SourceFileInfo& file);

// The static type of `expression` where `expected` is wanted (also left in `result`). `parent`
// (may be empty) is where findings about the whole expression are placed; `target` (may be
// empty) the node that receives the value.
String checkExpressionTypes(SourceFileInfo& file, String& result, const NodeRef& parent,
                            const NodeRef& target, const NodeRef& expression, const String& expected);

// The type text of a conditional expression whose branches have these type texts ("null" for the
// null literal): a primitive and its box give the primitive, numeric types their promotion, null
// and a type that type (boxed), references the one the other is assignable to, else
// java.lang.Object. Empty (unknown) when a branch is unknown or a class cannot be resolved from
// `context`.
String conditionalResultType(const String& whenTrue, const String& whenFalse, CodeUnit* context);

// Whether a candidate method of the called name fits the call's arguments, in the compiler's three
// phases (fixed arity without boxing, with boxing, variable arity); the most specific of the first
// phase that has any is handed back in `chosen` when given. Without `chosen`, a call that fits
// none is reported.
bool checkNodeTypes(SourceFileInfo& file, const NodeRef& call,
                    antlr_improved::RefCount<MethodInfo>* chosen = nullptr);

// The type texts of the arguments of an argument list (ELIST), in order.
std::vector<String> argumentTypesOf(SourceFileInfo& file, const NodeRef& arguments);

// Of the candidates (methods of one name, or constructors of one class), the one the compiler
// binds for arguments of those types, as checkNodeTypes chooses; empty when none fits.
antlr_improved::RefCount<MethodInfo>
chooseOverload(std::vector<MethodInfo*> methods, const std::vector<String>& argumentTypes, CodeUnit* context);

} // namespace talvor
