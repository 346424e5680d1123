#pragma once

#include "dialogs/ClassSpec.h"
#include "dialogs/TypeLookup.h"

#include <string>
#include <vector>

namespace talvor {

// The text of a new class or interface: the wizard's template with its variables filled from the
// user's choices and the types the lookup knows. Lines end with "\n".
class ClassTemplateFill {
public:
    // The names must be Java names, Abstract and Final exclude each other, and a listed interface
    // must be known (its stubs and import come from it); false with the reason otherwise.
    static bool check(const ClassSpec& spec, TypeLookup& types, std::string* error);
    // The template with every variable of the class or interface kind replaced; "[$PACKAGE]", "[$IMPORT]" and
    // "[$MODIFIERS]" last, once the imports are known. False (and `text` untouched) when check fails.
    static bool expand(const std::string& templateText, const ClassSpec& spec, TypeLookup& types,
                       std::string& text, std::string* error);
    // The local time as the header comment shows it ("13-12-2026 05:13 PM").
    static std::string fileDateNow();
};

} // namespace talvor
