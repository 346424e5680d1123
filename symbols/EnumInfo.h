#pragma once

#include "symbols/ClassInfo.h"
#include "symbols/MethodInfo.h"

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
    // values() or valueOf(String) (its parameter named qualified or not): the methods every enum
    // has without declaring them. An overload such as valueOf(int) is none.
    static bool isImplicitMethod(const MethodInfo& method);
};

} // namespace talvor
