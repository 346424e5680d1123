/*
 * Keeps a line range from 1 to maximum_ and a starting line inside it. The prompt, the parser and
 * the range message all read the same maximum_, so the limit shown is the limit checked.
 */
#include "ui/GotoLineRequest.h"

#include "core/ResourceStrings.h"
#include "resources/StringTable.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

namespace talvor {

namespace {

constexpr unsigned kPrompt = resources::IDS_PLEASE_ENTER_LINE_NUMBER_1;
constexpr unsigned kRange = resources::IDS_PLEASE_ENTER_AN_INTEGER_BETWEEN;

} // namespace

GotoLineRequest::GotoLineRequest(int line, int lineCount) : maximum_(std::max(lineCount, 1)) {
    line_ = std::clamp(line, 1, maximum_);
}

std::string GotoLineRequest::prompt() const {
    // The text carries a printf "%d"; it is filled here rather than handed to printf.
    std::string text = loadResourceString(kPrompt);
    auto at = text.find("%d");
    if (at != std::string::npos)
        text.replace(at, 2, std::to_string(maximum_));
    return text;
}

std::optional<int> GotoLineRequest::parse(std::string_view text) const {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    // from_chars accepts a minus sign but no plus, so one leading plus is dropped here.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Comparing end with the end of the text refuses "12a", where from_chars succeeds after two
    // digits; a number too large for int arrives as an error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    if (value < 1 || value > maximum_)
        return std::nullopt;
    return value;
}

std::string GotoLineRequest::rangeMessage() const {
    return formatResourceString(kRange, {"1", std::to_string(maximum_)});
}

} // namespace talvor
