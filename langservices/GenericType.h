#pragma once

#include "core/RefCount.h"
#include "core/String.h"
#include "symbols/ClassInfo.h"
#include "symbols/TypeSpec.h"

#include <string>
#include <utility>
#include <vector>

namespace talvor {

class CodeUnit;

// A type as member lookup needs it: a primitive, or a class with its type arguments, with array
// dimensions. Type variables do not stay: they are replaced by what a binding gives them, else by
// their bound (their erasure), so that a value of `List<Node>.get(0)` has the members of Node
// and one of `V` those of V's bound. Callers hold the database write mutex.
class GenericType {
public:
    using ClassRef = antlr_improved::RefCount<ClassInfo>;
    // What the type variables of a declaration stand for, by name.
    using Bindings = std::vector<std::pair<std::u16string, GenericType>>;

    // Kind none: unknown (an unknown type argument makes the argument's variable take its bound).
    GenericType() = default;

    // A declared type written at `context`, each type variable named in `bindings` replaced by its
    // binding; other names resolve as classOfTypeName resolves them.
    static GenericType fromTypeSpec(const TypeSpec& type, CodeUnit* context, const Bindings& bindings);
    // A class with no type arguments (raw, or seen from inside its own declaration).
    static GenericType ofClass(const ClassRef& cls);

    bool known() const { return kind != TypeSpec::None; }
    // A reference type that is not an array and whose class is known: it has members.
    bool isClassValue() const { return kind == TypeSpec::Reference && dimensions == 0 && cls; }
    // The type text the type checks use: "int", "java.util.List", "java.lang.String[]"; empty when
    // unknown.
    String typeText() const;
    // The type as tips show it, with its type arguments at every depth:
    // "java.util.List<java.lang.Integer>", "java.util.Collection<? extends E>"; empty when unknown.
    String displayText() const;

    // A method's own type variable held open while its type is inferred from a call's arguments:
    // kind Reference, no class, the variable's name here.
    static GenericType openVariable(const std::u16string& name);
    bool isOpenVariable() const { return !variable.empty(); }

    int kind = TypeSpec::None;
    int dimensions = 0;
    // Of `dimensions`, those a wildcard's bound gave (`List<? extends String[]>`'s get(0)): the compiler
    // takes such a value as a type variable with the bound's members (length), which is no array to
    // index, and whose clone() is Object's.
    int boundDimensions = 0;
    ClassRef cls;
    std::vector<GenericType> arguments;
    std::u16string variable;
    // As a type argument: what was written. A wildcard without bound or with a lower bound is an
    // unknown type (its lower bound, for the text, its only argument); one with an upper bound is
    // that bound.
    enum Wildcard { NoWildcard, AnyWildcard, ExtendsWildcard, SuperWildcard };
    Wildcard wildcard = NoWildcard;
    // The type variable this type stands in for by its bound (a method's own <T> read as Object):
    // the text names the variable.
    std::u16string boundOf;
};

// The binding of `name` in `bindings`, or null.
const GenericType* findBinding(const GenericType::Bindings& bindings, const std::u16string& name);

} // namespace talvor
