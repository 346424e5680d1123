#pragma once

#include "symbols/CommonInfo.h"

namespace talvor {

// A generic type parameter of a class or method; registered in the global table by its declarer.
class TypeParameterInfo : public CommonInfo {
public:
    // A null name with empty text throws the String "uninitialized" failure.
    explicit TypeParameterInfo(const String& parameterName);
    ~TypeParameterInfo() override;

    // 4 (type) plus 128 (type parameter).
    unsigned getKind() const override;
    // A new parameter of the same name.
    LSymbol* newInstance() const override;
    // "T", or "T extends Comparable<T>".
    String getDisplayName() const override;
    // "<T extends Number>".
    String getQualifiedDeclarationText(bool withoutQualifier) const override;

    // The source text after "extends"; null without bounds.
    String bounds;
};

} // namespace talvor
