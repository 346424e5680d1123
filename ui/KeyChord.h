#pragma once

#include <optional>
#include <string>
#include <string_view>

// A key with its modifiers as the command table writes it ("Ctrl+Shift+N", "F7", "Alt+,",
// "Ctrl+PgDn"). Headless, so that tests check the table's keys without a display.
namespace talvor {

struct KeyChord {
    enum Modifier : unsigned { kCtrl = 1, kShift = 2, kAlt = 4 };
    enum NamedKey : int {
        kF1 = 0x100, // kF1 + n - 1 for Fn, n up to 24
        kDelete = 0x200,
        kInsert,
        kHome,
        kEnd,
        kPageUp,
        kPageDown,
        kUp,
        kDown,
        kLeft,
        kRight,
        kTab,
        kEnter,
        kEscape,
        kSpace,
        kBackspace,
    };

    unsigned modifiers = 0;
    int key = 0; // an upper-case ASCII letter, digit or punctuation, or a NamedKey

    bool operator==(const KeyChord&) const = default;
    auto operator<=>(const KeyChord&) const = default;

    // Nothing when the text names no key or an unknown modifier.
    static std::optional<KeyChord> parse(std::string_view text);
    // The canonical text: modifiers in the order Ctrl, Alt, Shift.
    std::string toString() const;
};

} // namespace talvor
