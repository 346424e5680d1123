#pragma once

#include "symbols/ClassInfo.h"

namespace talvor {

// An enum: extends java.lang.Enum and carries the enum modifier bit.
class EnumInfo : public ClassInfo {
public:
    EnumInfo();

    LSymbol* newInstance() const override;

    // Adds the implicit "values()" and "valueOf(java.lang.String)" when the method table lacks
    // them, so repeated calls and enums read from class files (which have both) add nothing. They
    // are never merged: the next re-read of the enum removes them.
    void addImplicitMembers();

    static const QualifiedName& javaLangEnum();
};

} // namespace talvor
