#pragma once

#include <cstdint>
#include <string>

// Windows-style language ids (primary language in the low 10 bits, sub-language above) as the
// profile stores them, with their three-letter abbreviations and names.
namespace talvor {

// "DEU" for 0x0407; a primary language alone (0x0007) gives its default form's. Empty when unknown.
std::string getLanguageAbbreviation(std::uint16_t language);

// The language's own name ("Deutsch"), else its English name, else the id with " - ???" ("1234 - ???").
std::string getLanguageDisplayName(std::uint16_t language);

} // namespace talvor
