#pragma once

#include <string>

namespace talvor {

// The plain-text replacements the wizards' templates use.
class TemplateText {
public:
    // Every occurrence of `variable`, left to right; a value containing the variable is not
    // replaced again.
    static void replaceAll(std::string& text, const std::string& variable, const std::string& value);
    // The text with "\r\n" made "\n": generated files end their lines the Linux way.
    static std::string unixLineEnds(std::string text);
    // The local time as a created file's header shows it ("13-12-2026 05:13 PM").
    static std::string dateNow();
};

} // namespace talvor
