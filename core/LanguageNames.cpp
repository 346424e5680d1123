/*
 * Turns a Windows-style language id into an abbreviation or a name to show. Both public functions
 * go through lookUp, a binary search over one constant table, and differ only in the field they
 * take and in what they answer for an unknown id. The table is never changed, so no locking is
 * needed.
 */
#include "core/LanguageNames.h"

#include <algorithm>
#include <iterator>

namespace talvor {

namespace {

struct LanguageName {
    std::uint16_t id;
    const char* abbreviation;
    const char* nativeName;
    const char* englishName;
};

// Ascending by id.
constexpr LanguageName kLanguages[] = {
    {0x0401, "ARA", "العربية", "Arabic"},
    {0x0404, "CHT", "中文(繁體)", "Chinese (Traditional)"},
    {0x0405, "CSY", "čeština", "Czech"},
    {0x0406, "DAN", "dansk", "Danish"},
    {0x0407, "DEU", "Deutsch", "German"},
    {0x0408, "ELL", "Ελληνικά", "Greek"},
    {0x0409, "ENU", "English (United States)", "English (United States)"},
    {0x040A, "ESP", "español (tradicional)", "Spanish (Traditional Sort)"},
    {0x040B, "FIN", "suomi", "Finnish"},
    {0x040C, "FRA", "français", "French"},
    {0x040D, "HEB", "עברית", "Hebrew"},
    {0x040E, "HUN", "magyar", "Hungarian"},
    {0x0410, "ITA", "italiano", "Italian"},
    {0x0411, "JPN", "日本語", "Japanese"},
    {0x0412, "KOR", "한국어", "Korean"},
    {0x0413, "NLD", "Nederlands", "Dutch"},
    {0x0414, "NOR", "norsk (bokmål)", "Norwegian (Bokmål)"},
    {0x0415, "PLK", "polski", "Polish"},
    {0x0416, "PTB", "português (Brasil)", "Portuguese (Brazil)"},
    {0x0419, "RUS", "русский", "Russian"},
    {0x041D, "SVE", "svenska", "Swedish"},
    {0x041F, "TRK", "Türkçe", "Turkish"},
    {0x0422, "UKR", "українська", "Ukrainian"},
    {0x0804, "CHS", "中文(简体)", "Chinese (Simplified)"},
    {0x0807, "DES", "Deutsch (Schweiz)", "German (Switzerland)"},
    {0x0809, "ENG", "English (United Kingdom)", "English (United Kingdom)"},
    {0x080C, "FRB", "français (Belgique)", "French (Belgium)"},
    {0x0816, "PTG", "português (Portugal)", "Portuguese (Portugal)"},
    {0x0C07, "DEA", "Deutsch (Österreich)", "German (Austria)"},
    {0x0C0A, "ESN", "español", "Spanish"},
    {0x100C, "FRS", "français (Suisse)", "French (Switzerland)"},
};

// Works on its own copy of the id: 0x0007 has no sub-language bits, becomes 0x0407 and finds
// "DEU". Zero is left alone and matches no entry.
const LanguageName* lookUp(std::uint16_t language) {
    // A primary language alone stands for its default form (sub-language 1).
    if (language != 0 && (language >> 10) == 0)
        language = static_cast<std::uint16_t>(language | 0x0400);
    // The binary search relies on the table's ascending order; an entry added out of place could
    // make itself or others unfindable.
    auto found = std::lower_bound(std::begin(kLanguages), std::end(kLanguages), language,
                                  [](const LanguageName& entry, std::uint16_t id) { return entry.id < id; });
    // lower_bound gives the first entry not below the id, which need not be the id itself: 0x0402
    // lands on 0x0404 and must be turned down.
    return found != std::end(kLanguages) && found->id == language ? found : nullptr;
}

} // namespace

std::string getLanguageAbbreviation(std::uint16_t language) {
    const LanguageName* name = lookUp(language);
    return name ? name->abbreviation : "";
}

std::string getLanguageDisplayName(std::uint16_t language) {
    // An entry with an empty native name falls back to its English one.
    if (const LanguageName* name = lookUp(language))
        return *name->nativeName ? name->nativeName : name->englishName;
    return std::to_string(language) + " - ???";
}

} // namespace talvor
