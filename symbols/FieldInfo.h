#pragma once

#include "core/Object.h"
#include "symbols/CommonInfo.h"
#include "symbols/TypeSpec.h"

#include <memory>

namespace talvor {

// A field, an enum constant, a method parameter or a local variable.
class FieldInfo : public CommonInfo {
public:
    // A null name with empty text throws the String "uninitialized" failure.
    FieldInfo(const String& fieldName, const JavaModifiers& fieldModifiers, const TypeSpec& fieldType);
    ~FieldInfo() override;

    unsigned getKind() const override;
    bool isStaticScope() const override;
    // Also the types: kind, and dimensions and name where the kind has them (not the type arguments).
    bool equalsDeclaration(const LSymbol& other) const override;
    // Also the type and the initial value, which moves over from the re-read field.
    void copyFrom(LSymbol& other) override;
    void reset(const String& newName) override;
    LSymbol* newInstance() const override;
    String getModifiersText(int flags) const override;
    String getDisplayName() const override;
    // With the initial value, else the literal written.
    String getQualifiedDeclarationText(bool withoutQualifier) const override;
    String getDeclarationText(int flags) const override;

    // " = " and the initial value's text, or empty.
    String initialValueText() const;

    TypeSpec type;
    // A class file's constant or the initializer from source; its toString is the shown text.
    std::unique_ptr<Object> initialValue;
    // The literal a field that is no constant is initialised with, as written ("\"x\"", "-1", "null");
    // null when it has none. Only shown: such a field has no value the compiler could fold.
    String initializerText;
};

} // namespace talvor
