#pragma once

#include "dialogs/OptionsPageValues.h"

#include <optional>
#include <string>

// The number edits of the Options pages: an integer typed with an optional sign, pulled into the
// edit's range; anything else is refused with the range in the message.
namespace talvor {

class ClampedNumber {
public:
    // The clamped value; nothing when the text holds no integer (blanks around it are allowed).
    static std::optional<int> parse(const std::string& text, int low, int high);
    // The refusal for a text parse() does not take; nothing when it takes it.
    static std::optional<OptionsRefusal> check(const std::string& text, int low, int high);
};

} // namespace talvor
