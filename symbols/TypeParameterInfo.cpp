/*
 * Presents a type parameter as a symbol with its display and declaration texts.
 */
#include "symbols/TypeParameterInfo.h"

namespace talvor {

TypeParameterInfo::TypeParameterInfo(const String& parameterName) {
    name = parameterName;
}

TypeParameterInfo::~TypeParameterInfo() = default;

unsigned TypeParameterInfo::getKind() const {
    return 4 | 128;
}

// Passes on the name alone; bounds is not copied.
LSymbol* TypeParameterInfo::newInstance() const {
    return new TypeParameterInfo(name);
}

String TypeParameterInfo::getDisplayName() const {
    if (bounds.isNull())
        return name;
    return name + String(" extends ") + bounds;
}

// Name T with bounds Number gives "<T extends Number>" after the modifiers.
String TypeParameterInfo::getQualifiedDeclarationText(bool) const {
    return getModifiersText(kWithoutAccess) + String("<") + getDisplayName() + String(">");
}

} // namespace talvor
