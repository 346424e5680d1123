#pragma once

#include <string>
#include <string_view>

namespace talvor {

// The name checks of the wizards, run as the user types: a wizard's OK stays disabled while a name
// fails, so nothing is ever made from half a name.
class JavaNames {
public:
    // A reserved word of the language, the literals true, false and null included.
    static bool isKeyword(std::string_view word);
    // Letters, digits, '_' and '$' (bytes of non-ASCII letters pass), not starting with a digit, no
    // keyword.
    static bool isIdentifier(std::string_view name);
    // Identifiers joined by single dots ("java.util.Map"); no empty part.
    static bool isQualifiedName(std::string_view name);
    // A package name as the wizards take it: a qualified name; never a separator, "..", or a blank.
    static bool isPackageName(std::string_view name);
    // A name that stays one entry of its folder: not empty, ".", "..", no '/', no control character
    // and at most 255 bytes.
    static bool isSafeFileName(std::string_view name);
    // The part after the last dot.
    static std::string simpleName(std::string_view qualifiedName);
    // The part before the last dot; empty without one.
    static std::string packagePart(std::string_view qualifiedName);
};

} // namespace talvor
