/*
 * Translates between key text and a modifier mask with a key code. parse strips modifier words one
 * by one and hands the rest to keyOf, which tries a single character, then a function key, then
 * kNames; toString goes the other way through the same table. Characters lie below 0x100, function
 * keys start there and the other named keys at 0x200, so the code's range tells which kind it is.
 */
#include "ui/KeyChord.h"

#include <array>
#include <cctype>
#include <utility>

namespace talvor {

namespace {

// Order matters where two names share a key: parse takes either, but toString writes the first
// match, so "Delete" comes back as "Del". A new alias belongs after the spelling to be written.
constexpr std::array<std::pair<std::string_view, int>, 19> kNames{{
    {"Del", KeyChord::kDelete},        {"Delete", KeyChord::kDelete},  {"Ins", KeyChord::kInsert},
    {"Insert", KeyChord::kInsert},     {"Home", KeyChord::kHome},      {"End", KeyChord::kEnd},
    {"PgUp", KeyChord::kPageUp},       {"PgDn", KeyChord::kPageDown},  {"Up", KeyChord::kUp},
    {"Down", KeyChord::kDown},         {"Left", KeyChord::kLeft},      {"Right", KeyChord::kRight},
    {"Tab", KeyChord::kTab},           {"Enter", KeyChord::kEnter},    {"Esc", KeyChord::kEscape},
    {"Space", KeyChord::kSpace},       {"Back", KeyChord::kBackspace}, {"PageUp", KeyChord::kPageUp},
    {"PageDown", KeyChord::kPageDown},
}};

// Ignores case; the casts matter because tolower is undefined for a negative char other than EOF.
bool sameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::optional<int> keyOf(std::string_view name) {
    if (name.size() == 1) {
        unsigned char c = static_cast<unsigned char>(name[0]);
        // isgraph leaves out the blank, which is written by its name "Space".
        if (std::isgraph(c))
            return std::toupper(c);
        return std::nullopt;
    }
    // A longer name starting with F is settled in this branch and never reaches kNames, so an
    // entry there starting with F would not be found.
    if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
        int number = 0;
        for (char c : name.substr(1)) {
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return std::nullopt;
            number = number * 10 + (c - '0');
            // Checked after each digit, so a long run of digits cannot overflow; F25 is refused
            // here and F0 below.
            if (number > 24)
                return std::nullopt;
        }
        if (number >= 1)
            return KeyChord::kF1 + number - 1;
        return std::nullopt;
    }
    for (const auto& [text, key] : kNames) {
        if (sameText(name, text))
            return key;
    }
    return std::nullopt;
}

} // namespace

std::optional<KeyChord> KeyChord::parse(std::string_view text) {
    KeyChord chord;
    // "Ctrl++" names the plus key: the last part is the key, whatever it holds.
    while (true) {
        std::size_t plus = text.find('+');
        // A plus in last place is the key, not a separator: "Ctrl++" loses "Ctrl+" in the first
        // round, and the second stops with "+" left for keyOf.
        if (plus == std::string_view::npos || plus + 1 == text.size())
            break;
        std::string_view part = text.substr(0, plus);
        if (sameText(part, "Ctrl"))
            chord.modifiers |= kCtrl;
        else if (sameText(part, "Shift"))
            chord.modifiers |= kShift;
        else if (sameText(part, "Alt"))
            chord.modifiers |= kAlt;
        else
            return std::nullopt;
        text.remove_prefix(plus + 1);
    }
    auto key = keyOf(text);
    if (!key)
        return std::nullopt;
    chord.key = *key;
    return chord;
}

// parse takes modifiers in any order and any case, so "shift+ctrl+n" comes back as "Ctrl+Shift+N".
std::string KeyChord::toString() const {
    std::string text;
    if (modifiers & kCtrl)
        text += "Ctrl+";
    if (modifiers & kAlt)
        text += "Alt+";
    if (modifiers & kShift)
        text += "Shift+";
    // F7 is stored as 0x106, which gives 6 + 1 = 7.
    if (key >= kF1 && key < kF1 + 24)
        return text + "F" + std::to_string(key - kF1 + 1);
    if (key < 0x100)
        return text + static_cast<char>(key);
    for (const auto& [name, named] : kNames) {
        if (named == key)
            return text + std::string(name);
    }
    return text + "?";
}

} // namespace talvor
