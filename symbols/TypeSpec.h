#pragma once

#include "core/Object.h"
#include "core/RefCount.h"
#include "core/String.h"
#include "symbols/QualifiedName.h"

#include "symbols/ModelNode.h"

#include <string_view>
#include <vector>

namespace talvor {

class TypeArgument;

// A described Java type: the type of a field, parameter or variable, a method's result, the type an
// expression evaluates to. A plain value; copies share the type-argument objects.
class TypeSpec {
public:
    enum Kind : int {
        Void = 0,
        Boolean = 1,
        Byte = 2,
        Char = 3,
        Short = 4,
        Int = 5,
        Float = 6,
        Long = 7,
        Double = 8,
        None = 9,
        Reference = 10,
    };

    using ArgumentRef = antlr_improved::RefCount<TypeArgument>;

    // Kind none: no type, or one that could not be read.
    TypeSpec();
    explicit TypeSpec(int kind);
    TypeSpec(const TypeSpec& other);
    TypeSpec(TypeSpec&& other) noexcept;
    TypeSpec& operator=(const TypeSpec& other);
    TypeSpec& operator=(TypeSpec&& other) noexcept;
    ~TypeSpec();

    // A reference type named by `name`.
    static TypeSpec fromNameParts(const QualifiedName& name);

    // Reads one field type of a class-file descriptor at `position` (advanced past it); `result` is
    // written only on success. Generic signatures are not read.
    static bool parseDescriptor(int& position, int end, const String& descriptor, TypeSpec& result);
    static bool parseDescriptor(int& position, int end, std::u16string_view descriptor, TypeSpec& result);
    // Kind none when the descriptor cannot be read; text after the first type is ignored.
    static TypeSpec fromFieldDescriptor(const String& descriptor);
    static TypeSpec fromFieldDescriptor(std::u16string_view descriptor);
    // Appends the parameters to `parameters`; a text without '(' is a bare return type. Parameters
    // read before a failure stay appended.
    static bool parseMethodDescriptor(const String& descriptor, std::vector<TypeSpec>& parameters,
                                      TypeSpec& returnType, bool& beganWithParenthesis);
    static bool parseMethodDescriptor(std::u16string_view descriptor, std::vector<TypeSpec>& parameters,
                                      TypeSpec& returnType, bool& beganWithParenthesis);

    // From a declaration's TYPE node, or with `nodeIsType` from the type node itself.
    static TypeSpec fromTypeNode(const NodeRef& node, bool nodeIsType);
    // One source word: a primitive keyword or a dotted reference name; anything else is kind none.
    static TypeSpec fromString(const String& text);

    // Declarations compare types by kind, and by dimensions and name where the kind has them
    // (type arguments are not compared).
    bool declaresSameType(const TypeSpec& other) const;

    String toSourceString() const;
    String sourceString() const;
    // "<A, B>", or empty without type arguments.
    String typeArgumentsText() const;
    static String defaultValueText(int kind);

    // Kind of a descriptor base letter; kind none for any other character.
    static int descriptorKind(char16_t letter);
    // Kind of a primitive keyword token; kind none for any other token type.
    static int primitiveKindOfToken(int tokenType);

    int kind() const { return kind_; }
    int dimensions() const { return dimensions_; }
    const QualifiedName& name() const { return name_; }
    const ArgumentRef& firstArgument() const { return arguments_ ? arguments_->first : noArgument(); }
    const ArgumentRef& secondArgument() const { return arguments_ ? arguments_->second : noArgument(); }

    void setKind(int kind) { kind_ = kind; }
    void setDimensions(int dimensions) { dimensions_ = dimensions; }
    void setName(const QualifiedName& name) { name_ = name; }
    void setFirstArgument(const ArgumentRef& argument);
    void setSecondArgument(const ArgumentRef& argument);

private:
    int kind_ = None;
    int dimensions_ = 0;
    QualifiedName name_;
    // Type arguments are rare (source types with generics): both sit behind one counted pointer
    // that copies share, and setting one makes a new pair. A JDK's members hold hundreds of
    // thousands of types.
    struct Arguments : public Object {
        ArgumentRef first;
        ArgumentRef second;
    };
    static const ArgumentRef& noArgument();
    antlr_improved::RefCount<Arguments> arguments_;
};

// "[]" repeated `count` times; empty for 0.
String arraySuffix(int count);

} // namespace talvor
