#pragma once

#include <optional>

namespace talvor {

class TextModel;

// The Comment and Uncomment commands of the language views on a styled text: line comments ("//")
// and block comments ("/*" "*/") in Java and script code, "<!--" "-->" in markup, "/*" "*/" in CSS;
// the HTML and JSP views choose by the styles at the range's ends. Each answers the selection after
// the edit, or nothing when it changed nothing. A range ending at the start of a line after the
// range's first line ends at the previous line's end, whatever the line ends are.
class CommentEdits {
public:
    struct Range {
        int start = 0;
        int end = 0;
        bool operator==(const Range&) const = default;
    };
    using Result = std::optional<Range>;

    // Java: line comments over whole lines, else a block comment; nothing inside a comment (documentation
    // comments too), nor a block comment around a "*/".
    static Result javaComment(TextModel& text, Range selection);
    // Java: a block comment's delimiters around the range, else the lines' line comments; a
    // documentation comment stays.
    static Result javaUncomment(TextModel& text, Range selection);
    static Result cssComment(TextModel& text, Range selection);
    // CSS: the two delimiters go in two undo steps.
    static Result cssUncomment(TextModel& text, Range selection);
    static Result xmlComment(TextModel& text, Range selection);
    static Result xmlUncomment(TextModel& text, Range selection);
    static Result htmlComment(TextModel& text, Range selection);
    static Result htmlUncomment(TextModel& text, Range selection);
    static Result jspComment(TextModel& text, Range selection);
    static Result jspUncomment(TextModel& text, Range selection);

    // The delimiter near `position` ("/*" or "*/" with `markup` false, "<!--" or "-->" with it true):
    // the position of its "/", "<" or ">" found first, -1 when none.
    static int findCommentDelimiter(const TextModel& text, int position, bool opening, bool markup);
    // Every line of the range starts with a blank or a tab (an empty line does not).
    static bool linesAllIndented(const TextModel& text, int first, int last);
    // "//" at the line's indentation or start; a line of only blanks is left alone.
    static bool insertLineComment(TextModel& text, int line, bool atIndentation);
    // Removes the "//" at the line's start or indentation; false when there is none.
    static bool removeLineComment(TextModel& text, int line);

    // The Java view's comment test (styles 1 and 2, and the documentation comment's 3, 15, 17 and 18),
    // the markup views' (9, 42, 43, 57, 58).
    static bool isJavaCommentAt(const TextModel& text, int position);
    static bool isMarkupCommentAt(const TextModel& text, int position);
};

} // namespace talvor
