#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Turns a pattern of the editor's own regular-expression dialect into a PCRE2 pattern with the same
// meaning. The dialect: "." and sets "[...]" "[^...]", the closures "*", "+" and "?" (a following "?"
// makes them lazy), groups "\(" "\)" (plain parentheses are literal), back references "\1" to "\9",
// word edges "\<" "\>", the classes "\d \w \s" and their negations, "\xHH", the escapes "\a \b \f \n
// \r \t \v" as control characters, "^" and "$" as anchors only at the pattern's ends (literal
// elsewhere), and no alternation or counted repeats ("|", "{", "}" are literal). Nothing but a line
// end's own escape matches a line end, so a match stays on one line.
namespace talvor {

class RegexTranslator {
public:
    struct Error {
        std::string message;
        std::size_t offset = 0; // in the pattern as written
    };

    // The PCRE2 pattern; nothing with the error when the pattern breaks the dialect's rules. With
    // `required`: the longest run of bytes every match contains, to look for before running the
    // pattern; empty when there is none or a match might cross a line end.
    static std::optional<std::string> translate(std::string_view pattern, Error* error = nullptr,
                                                std::string* required = nullptr);
    // A PCRE2 pattern that matches the text literally.
    static std::string literal(std::string_view text);
};

} // namespace talvor
