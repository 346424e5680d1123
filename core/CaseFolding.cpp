#include "core/CaseFolding.h"

#include <locale.h>
#include <wctype.h>

namespace talvor {

namespace {

// The C library's Unicode character classes, whatever locale the program runs in.
locale_t unicodeLocale() {
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}

// The character starting at `at` and the length of its bytes; a byte that starts no valid
// sequence stands for itself with length 1 (returned as 0x110000 + byte so that it folds to itself).
char32_t decode(std::string_view text, std::size_t at, std::size_t& length) {
    const auto lead = static_cast<unsigned char>(text[at]);
    length = 1;
    if (lead < 0x80)
        return lead;
    std::size_t count = 0;
    char32_t value = 0;
    if ((lead & 0xE0) == 0xC0) {
        count = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        count = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        count = 4;
        value = lead & 0x07;
    } else {
        return 0x110000 + lead;
    }
    if (at + count > text.size())
        return 0x110000 + lead;
    for (std::size_t i = 1; i < count; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return 0x110000 + lead;
        value = (value << 6) | (next & 0x3F);
    }
    // Over-long forms and surrogates are no characters.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[count] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0x110000 + lead;
    length = count;
    return value;
}

void encode(char32_t value, std::string& out) {
    if (value >= 0x110000) {
        out += static_cast<char>(value - 0x110000);
    } else if (value < 0x80) {
        out += static_cast<char>(value);
    } else if (value < 0x800) {
        out += static_cast<char>(0xC0 | (value >> 6));
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else if (value < 0x10000) {
        out += static_cast<char>(0xE0 | (value >> 12));
        out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (value >> 18));
        out += static_cast<char>(0x80 | ((value >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    }
}

bool isAsciiOnly(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

} // namespace

char32_t CaseFolding::fold(char32_t character) {
    if (character < 0x80)
        return character >= 'A' && character <= 'Z' ? character + ('a' - 'A') : character;
    const locale_t locale = unicodeLocale();
    if (locale == static_cast<locale_t>(nullptr) || character > 0x10FFFF)
        return character;
    // Lower of upper: the folding of the cased letters that have a single-character one (ς and σ
    // both give σ through Σ, ẞ gives ß). The Turkish dotless and dotted I stay themselves, as the
    // folding keeps them apart from i.
    if (character == 0x130 || character == 0x131)
        return character;
    const auto upper = static_cast<char32_t>(towupper_l(static_cast<wint_t>(character), locale));
    return static_cast<char32_t>(towlower_l(static_cast<wint_t>(upper), locale));
}

std::string CaseFolding::fold(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    if (isAsciiOnly(utf8)) {
        for (const char c : utf8)
            out += c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
        return out;
    }
    for (std::size_t at = 0; at < utf8.size();) {
        std::size_t length = 1;
        const char32_t character = decode(utf8, at, length);
        encode(character >= 0x110000 ? character : fold(character), out);
        at += length;
    }
    return out;
}

bool CaseFolding::equal(std::string_view a, std::string_view b) {
    return fold(a) == fold(b);
}

bool CaseFolding::startsWith(std::string_view text, std::string_view prefix) {
    return fold(text).starts_with(fold(prefix));
}

bool CaseFolding::contains(std::string_view text, std::string_view part) {
    return fold(text).find(fold(part)) != std::string::npos;
}

} // namespace talvor
