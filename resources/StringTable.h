#pragma once

#include <cstdint>
#include <span>

namespace talvor {

// The string table built into the program. Entries are added in StringTable.inc only.
namespace resources {

enum StringId : unsigned {
#define TALVOR_STRING(name, id, text) name = id,
#include "resources/StringTable.inc"
#undef TALVOR_STRING
};

struct StringResource {
    unsigned id;
    const char* text; // UTF-8
};

// The language of the built-in texts, as a Windows-style language id (English, United States).
inline constexpr std::uint16_t kBuiltinLanguage = 0x0409;

// Every built-in entry, ascending by id.
std::span<const StringResource> builtinStrings();

// The built-in text of the id; nullptr when the table has none.
const char* findBuiltinString(unsigned id);

} // namespace resources

} // namespace talvor
