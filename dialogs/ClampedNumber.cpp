/*
 * Turns typed text into an integer inside a range, or into a refusal that names the range; check()
 * decides by calling parse(), so the two cannot disagree.
 */
#include "dialogs/ClampedNumber.h"

#include "resources/StringTable.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace talvor {

std::optional<int> ClampedNumber::parse(const std::string& text, int low, int high) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::nullopt;
    const std::size_t last = text.find_last_not_of(" \t");
    const std::string number = text.substr(first, last - first + 1);
    // One sign is skipped, so a lone "-" has no digits left and is refused, and "+-5" fails in the
    // loop below.
    std::size_t digits = (number[0] == '-' || number[0] == '+') ? 1 : 0;
    if (digits >= number.size())
        return std::nullopt;
    for (std::size_t i = digits; i < number.size(); ++i)
        if (number[i] < '0' || number[i] > '9')
            return std::nullopt;
    // strtoll leaves errno alone on success, so an earlier ERANGE would be taken for an overflow
    // here.
    errno = 0;
    long long value = std::strtoll(number.c_str(), nullptr, 10);
    if (errno == ERANGE)
        value = number[0] == '-' ? low : high;
    // With a range of 0 to 30, "45" gives 30 and "-3" gives 0.
    return static_cast<int>(std::clamp<long long>(value, low, high));
}

std::optional<OptionsRefusal> ClampedNumber::check(const std::string& text, int low, int high) {
    if (parse(text, low, high))
        return std::nullopt;
    return OptionsRefusal{resources::IDS_PLEASE_ENTER_AN_INTEGER_BETWEEN,
                          {std::to_string(low), std::to_string(high)}};
}

} // namespace talvor
