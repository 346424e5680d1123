#pragma once

#include "editing/TextModel.h"

#include <functional>
#include <optional>
#include <string>

namespace talvor {

// The text side of call tips: the open parenthesis of the argument list around the caret, the
// parameter the caret is in, the span of that parameter in a tip page, and whether a tip follows a
// caret move or ends. Only characters in code styles count; the predicates are the view's.
class CallTipScanner {
public:
    struct StylePredicates {
        std::function<bool(int style)> isCode;
        std::function<bool(int style)> isOpenString;
    };
    // The Java lexer: code 0, 4, 5, 10, 11; open strings 12.
    static StylePredicates javaStyles();
    // Server-side script of the hypertext lexer: code 56, 60, 61, 65; open strings 51, 66.
    static StylePredicates jspStyles();

    // How far back the open parenthesis is looked for.
    static constexpr int kMaxSteps = 255;

    CallTipScanner(const TextModel& text, StylePredicates styles);

    // A typed "," opens a tip only in code (the style before or after the caret).
    bool commaInCode(int caret) const;
    // The "(" of the argument list the caret is in: nested lists are passed over; a code-styled
    // ";", "{" or "}", an open string or more than kMaxSteps characters give -1.
    int findOpenParen(int caret) const;
    // The number of the parameter the caret is in, from 0 (commas of nested calls do not count).
    int parameterIndex(int openParen, int caret) const;

    struct Span {
        int start = 0;
        int end = 0;
    };
    // The part of a tip page naming parameter `index`: after the "(" (or a ",") up to the next "," or
    // the last character; commas inside "<...>" or "(...)" of a parameter's type do not count.
    // Empty when the page has fewer parameters.
    static std::optional<Span> highlightSpan(const std::string& page, int index);

    enum class Follow { Refresh, Cancel };
    // After a caret move: the tip stays (and is refreshed) while the caret is inside the argument
    // list; it ends when the caret leaves it or crosses a statement end.
    Follow followCaret(int openParen, int caret) const;

    // Pages turn round: before 1 comes the last, after the last comes 1.
    static int previousPage(int page, int count);
    static int nextPage(int page, int count);

private:
    bool isCodeAt(int position) const;

    const TextModel& text_;
    StylePredicates styles_;
};

} // namespace talvor
