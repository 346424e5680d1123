/*
 * Sorts a command line into flags, option values and files, using the two sets of names given to
 * the constructor. parse() must run first, as the lookups only read what it stored.
 */
#include "tools/ToolArguments.h"

#include <charconv>
#include <utility>

namespace talvor {

ToolArguments::ToolArguments(std::set<std::string, std::less<>> flags,
                             std::set<std::string, std::less<>> valuedOptions)
    : knownFlags_(std::move(flags)), knownValued_(std::move(valuedOptions)) {}

bool ToolArguments::parse(int argc, const char* const* argv) {
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!options) {
            files_.emplace_back(arg);
        } else if (arg == "--") {
            // The end of the options: what follows is a file even when it looks like an option.
            options = false;
        } else if (knownFlags_.contains(arg)) {
            flags_.emplace(arg);
        } else if (knownValued_.contains(arg)) {
            // Takes the next argument whatever it looks like: "--tab --summary" stores "--summary"
            // as the value. A repeated option keeps its last value.
            if (++i == argc)
                return false;
            values_[std::string(arg)] = argv[i];
        } else if (arg.starts_with("--")) {
            // Only a double dash makes an unknown option; "-x" is taken as a file.
            return false;
        } else {
            files_.emplace_back(arg);
        }
    }
    return !files_.empty();
}

bool ToolArguments::has(std::string_view flag) const {
    return flags_.contains(flag);
}

std::optional<std::string> ToolArguments::value(std::string_view option) const {
    const auto found = values_.find(option);
    if (found == values_.end())
        return std::nullopt;
    return found->second;
}

std::optional<int> ToolArguments::positiveInt(std::string_view option, int fallback) const {
    const auto text = value(option);
    if (!text)
        return fallback;
    int number = 0;
    const char* end = text->data() + text->size();
    const auto [stop, error] = std::from_chars(text->data(), end, number);
    // Comparing stop with end rejects trailing text such as "4x"; overflow and empty text arrive
    // as an error.
    if (error != std::errc() || stop != end || number < 1)
        return std::nullopt;
    return number;
}

} // namespace talvor
