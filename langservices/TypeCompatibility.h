#pragma once

#include "core/RefCount.h"
#include "core/String.h"
#include "symbols/ClassInfo.h"
#include "symbols/ModelNode.h"

namespace talvor {

class CodeUnit;
class SourceFileInfo;

// The rules by which type texts fit each other: a type text is a primitive keyword, a dotted or
// simple class name, "[]" per dimension; empty when unknown, and an unknown type fits everything.
// Overload choice (OverloadChoice.h) and the expression check (ExpressionTypeCheck.h) are built on
// them. Callers hold the database write mutex.

// The literal code that stands for a value of type short (the other codes are token types).
inline constexpr int kShortValueLiteral = 1000;
// Appended to a type text that only a narrowing conversion would make fit.
inline constexpr const char16_t* kLossOfPrecisionSuffix = u"\npossible loss of precision";

// A type text of these characters.
String typeTextOf(const char16_t* value);
// Whether the type text is `expected` (a null text is no text).
bool isTypeText(const String& value, const char16_t* expected);
// Whether the type text ends with `name` on a name boundary ("java.lang.String" and "String", not
// "MyString").
bool endsWithTypeName(const String& value, const char16_t* name);
// The class a type text names as seen from `context`; type arguments are not part of the name.
antlr_improved::RefCount<ClassInfo> classOfTypeText(CodeUnit* context, const String& typeText);
// Cuts the "[]" (or a variable arity's "...") suffixes off a type text; answers how many there were.
int cutDimensions(String& typeText);
// Whether a parameter of type text `parameter` accepts an argument of type text `argument`; with
// `boxing` also by boxing or unboxing the argument. The parameter's type is named where the method
// is declared (its type variables are the method's and its class's), the argument's where the call
// is written.
bool parameterAccepts(const String& parameter, CodeUnit* declaration, const String& argument,
                      CodeUnit* context, bool boxing = true);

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

// The type text of a conditional expression whose branches have these type texts ("null" for the
// null literal): a primitive and its box give the primitive, numeric types their promotion, null
// and a type that type (boxed), references the one the other is assignable to, else
// java.lang.Object. Empty (unknown) when a branch is unknown or a class cannot be resolved from
// `context`.
String conditionalResultType(const String& whenTrue, const String& whenFalse, CodeUnit* context);

} // namespace talvor

// The checks built on these rules, for the callers that reach them through this header.
#include "langservices/ExpressionTypeCheck.h"
#include "langservices/OverloadChoice.h"
