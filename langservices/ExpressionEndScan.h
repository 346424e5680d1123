#pragma once

#include "editing/TextModel.h"

namespace talvor {

// The one backward scan of code assistance: over a Java text (the editor's, or a file's for the
// tools and tests) it tells where the expression before a "." or an argument list lies. Brackets in comments,
// strings and character literals are passed over where the text is styled.
class ExpressionEndScan {
public:
    struct Result {
        // Where the expression's node is looked for: the start of its last name, the closing ")" of a
        // parenthesised expression (a cast), or -1 when the text before the caret is no "." after an
        // expression.
        int position = -1;
        // The expression is parenthesised: its node is the construct that ends at `position`.
        bool parenthesised = false;
        // The name is that of a method called just before the ".".
        bool endsWithCall = false;
        // Index brackets between the name (or call) and the ".".
        int stepCount = 0;
    };

    // With `caret` just after a "." (a name prefix typed after it is allowed): the expression before
    // the ".". Only when `enabled` and `caret` is at least 1; otherwise the empty result.
    static Result findExpressionEnd(const TextModel& text, int caret, bool enabled);

    // Whether the name starting at `position` is a primitive type's keyword, or a name written with
    // empty brackets before a "." (an array type): only a class literal follows it.
    static bool namesTypeBeforeClassLiteral(const TextModel& text, int position);

    // Whether the argument list opening at `openParen` (or closing there, at a ")") belongs to a call
    // of a named method or constructor; `namePosition` receives the start of the name.
    static bool findCallName(const TextModel& text, int openParen, int* namePosition = nullptr);

    // The start of the identifier that ends just before `end`; `end` when none does.
    static int identifierStart(const TextModel& text, int end);
    static bool isIdentifierChar(char c);
};

} // namespace talvor
