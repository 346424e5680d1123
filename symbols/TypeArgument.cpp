/*
 * Builds a type argument's source text, taking a null string as an absent part.
 */
#include "symbols/TypeArgument.h"

namespace talvor {

TypeArgument::TypeArgument() = default;
TypeArgument::~TypeArgument() = default;

String TypeArgument::sourceText() const {
    String text = wildcard.isNull() ? type.toSourceString() : wildcard;
    // Wildcard ?, kind super and bound T give "? super T".
    if (!boundKind.isNull()) {
        text += String(" ") + boundKind + String(" ");
        text += boundWildcard.isNull() ? boundType.toSourceString() : boundWildcard;
    }
    return text;
}

} // namespace talvor
