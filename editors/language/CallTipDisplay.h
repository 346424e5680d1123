#pragma once

#include <functional>
#include <string_view>

class TextModel;

namespace talvor {

// The view side of call tips: which parameter the caret is at, which part of the tip's page to
// highlight, turning pages, and whether the tip stays when the caret moves.
class CallTipDisplay {
public:
    using IsCodeStyle = std::function<bool(int style)>;

    // The number of top-level commas between the open parenthesis and the caret, in code only.
    static int parameterIndex(const TextModel& text, int openParen, int caret, const IsCodeStyle& isCode);
    // The span of parameter `index` in a page's text ("name(type a, type b)"): from after the "("
    // (or after the comma before it) to its comma or the text's last character; false when the page
    // has no such parameter (the tip is then shown without a highlight).
    static bool highlightSpan(std::string_view page, int index, int& start, int& end);
    // Page numbers from 1, wrapping round.
    static int previousPage(int page, int count) { return page <= 1 ? count : page - 1; }
    static int nextPage(int page, int count) { return page >= count ? 1 : page + 1; }

    enum class Move { Refresh, Cancel };
    // After the caret moved: `close` is the matching ")" of the open parenthesis, -1 when it has
    // none. Inside the argument list the tip stays; a code ";", "{" or "}" between the open
    // parenthesis and the caret of an unclosed list ends it.
    static Move afterCaretMove(const TextModel& text, int openParen, int caret, int close,
                               const IsCodeStyle& isCode);
};

} // namespace talvor
