#pragma once

#include "core/Object.h"
#include "core/String.h"
#include "symbols/TypeSpec.h"

namespace talvor {

// One generic argument of a type written in source: a type, or the wildcard "?" with an optional
// "extends" or "super" bound.
class TypeArgument : public Object {
public:
    TypeArgument();
    ~TypeArgument() override;

    // "?" or the type's text, then the bound: " extends Number", " super T".
    String sourceText() const;

    TypeSpec type;
    String wildcard = NullString;  // "?" for a wildcard
    String boundKind = NullString; // "extends" or "super" when bounded
    TypeSpec boundType;
    String boundWildcard = NullString; // "?" when the bound is itself a wildcard
};

} // namespace talvor
