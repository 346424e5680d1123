#pragma once

#include <optional>
#include <string>
#include <string_view>

// The go-to-line question: the prompt for a document of lineCount lines, and the typed line checked
// against 1 to lineCount.
namespace talvor {

class GotoLineRequest {
public:
    // line: the caret's line from 1; lineCount: the document's lines (at least 1).
    GotoLineRequest(int line, int lineCount);

    int line() const { return line_; }
    int maximum() const { return maximum_; }
    // "Please enter line number:(1 - N)".
    std::string prompt() const;
    // The line from 1 when the text is an integer in range (blanks around it allowed); else nothing.
    std::optional<int> parse(std::string_view text) const;
    // The message for text that parse refused.
    std::string rangeMessage() const;

private:
    int line_;
    int maximum_;
};

} // namespace talvor
