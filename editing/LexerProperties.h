#pragma once

#include <map>
#include <string>
#include <string_view>

namespace talvor {

// The named properties a lexer or folder reads ("fold", "fold.comment", ...), as texts.
class LexerProperties {
public:
    void set(std::string_view name, std::string_view value);
    // Reads "k=v,k=v"; answers false (changing nothing) when an item has no "=".
    bool setFromList(std::string_view list);
    std::string get(std::string_view name) const;
    // The value as an integer; `fallback` when unset or not a number.
    int getInt(std::string_view name, int fallback = 0) const;
    const std::map<std::string, std::string, std::less<>>& all() const { return values_; }

private:
    std::map<std::string, std::string, std::less<>> values_;
};

} // namespace talvor
