/*
 * Adds a type and an initializer to what CommonInfo compares, copies, resets and prints for a
 * symbol. The initializer has two forms: initialValue, shown through its toString, and
 * initializerText, which only getQualifiedDeclarationText prints, and only when there is no
 * initialValue. copyFrom takes the value object out of its source, which is left without one.
 */
#include "symbols/FieldInfo.h"

#include <utility>

namespace talvor {

FieldInfo::FieldInfo(const String& fieldName, const JavaModifiers& fieldModifiers, const TypeSpec& fieldType)
    : type(fieldType) {
    modifiers = fieldModifiers;
    name = fieldName;
}

FieldInfo::~FieldInfo() = default;

unsigned FieldInfo::getKind() const {
    return 1;
}

bool FieldInfo::isStaticScope() const {
    return false;
}

bool FieldInfo::equalsDeclaration(const LSymbol& other) const {
    const auto& field = dynamic_cast<const FieldInfo&>(other);
    return type.declaresSameType(field.type) && CommonInfo::equalsDeclaration(other);
}

void FieldInfo::copyFrom(LSymbol& other) {
    // A symbol that is no FieldInfo throws std::bad_cast here, before anything in this one has
    // changed.
    auto& field = dynamic_cast<FieldInfo&>(other);
    CommonInfo::copyFrom(other);
    type = field.type;
    // A re-parse must show the new initializer, not the one of the first read.
    initialValue = std::move(field.initialValue);
    initializerText = std::move(field.initializerText);
}

void FieldInfo::reset(const String& newName) {
    CommonInfo::reset(newName);
    type = TypeSpec(TypeSpec::None);
}

LSymbol* FieldInfo::newInstance() const {
    return new FieldInfo(makeEmptyString(), JavaModifiers(), TypeSpec(TypeSpec::None));
}

String FieldInfo::getModifiersText(int flags) const {
    String text = CommonInfo::getModifiersText(flags);
    text += type.toSourceString();
    // The space only separates type and name, so an unnamed parameter gives "int" without a
    // trailing blank.
    if (!name.isNull())
        text += String(" ");
    return text;
}

String FieldInfo::getDisplayName() const {
    if (name.isNull())
        return makeEmptyString();
    return CommonInfo::getDisplayName();
}

String FieldInfo::initialValueText() const {
    if (!initialValue)
        return makeEmptyString();
    return String(" = ") + initialValue->toString();
}

String FieldInfo::getQualifiedDeclarationText(bool withoutQualifier) const {
    const String head = LSymbol::getQualifiedDeclarationText(withoutQualifier);
    if (!initialValue && !initializerText.isNull())
        return head + String(" = ") + initializerText;
    return head + initialValueText();
}

String FieldInfo::getDeclarationText(int flags) const {
    // The base text is requested without its semicolon so the value can follow it: "int x", then "
    // = 5", then ";" unless the caller's flags leave that out.
    String text = LSymbol::getDeclarationText(flags | kWithoutSemicolon);
    text += initialValueText();
    if ((flags & kWithoutSemicolon) == 0)
        text += String(";");
    return text;
}

} // namespace talvor
