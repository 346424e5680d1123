#pragma once

#include <map>
#include <string>
#include <string_view>

namespace talvor::platform {

// The text of an INI-style file: "key=value" lines grouped under "[section]" lines, the keys before
// the first section in the section named "". Lines starting with '#' or ';' are comments; a line
// that is neither is skipped. Values keep their blanks; '\', line feed and carriage return are
// written as "\\", "\n" and "\r", so that any text fits on its line.
class IniFile {
public:
    using Section = std::map<std::string, std::string, std::less<>>;

    static IniFile parse(std::string_view text);
    std::string serialize() const;

    // nullptr when the section has no such key.
    const std::string* find(std::string_view section, std::string_view key) const;
    // nullptr when there is no such section.
    const Section* section(std::string_view name) const;

    // Whether the name can be written and read back as the same section or key.
    static bool isStorableSection(std::string_view name);
    static bool isStorableKey(std::string_view name);

    // The caller checks the names first.
    void set(std::string_view section, std::string_view key, std::string_view value);
    void erase(std::string_view section, std::string_view key);

private:
    std::map<std::string, Section, std::less<>> sections_;
};

} // namespace talvor::platform
