#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace talvor {

// The command line of a developer tool: flags ("--summary"), options with one value ("--tab 4")
// and the files or folders to work on; "--" ends the options, so a file may begin with "--".
class ToolArguments {
public:
    ToolArguments(std::set<std::string, std::less<>> flags, std::set<std::string, std::less<>> valuedOptions);

    // False on an unknown option, an option without its value, or no file at all.
    bool parse(int argc, const char* const* argv);

    bool has(std::string_view flag) const;
    std::optional<std::string> value(std::string_view option) const;
    // The option's value as a positive integer; `fallback` when the option is absent, nothing when
    // its value is not a positive integer.
    std::optional<int> positiveInt(std::string_view option, int fallback) const;
    const std::vector<std::string>& files() const { return files_; }

private:
    std::set<std::string, std::less<>> knownFlags_;
    std::set<std::string, std::less<>> knownValued_;
    std::set<std::string, std::less<>> flags_;
    std::map<std::string, std::string, std::less<>> values_;
    std::vector<std::string> files_;
};

} // namespace talvor
