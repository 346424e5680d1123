#pragma once

#include "editing/FoldData.h"
#include "editing/TextModel.h"

#include <vector>

namespace talvor {

// The automatic indentation of Java text and of the script inside markup: a range of lines takes
// its indentation from the braces of the styled text, a line after a block comment lines up inside
// it (with a "*" on a new empty line), and a line break inside an unterminated string continues it
// (closed, "+", and opened again on the new line; an escape cut in two goes down whole, and a string
// whose member is taken is put in parentheses).
// Works on any text model whose styles are current; the caller styles before it asks.
class BraceAutoIndenter {
public:
    // Which styles mean what for one lexer family.
    struct StyleProfile {
        int styleMask = 0xFF;           // the bits of a style that are compared
        std::vector<int> commentStyles; // a line ending in one of these continues a comment
        int operatorStyle = 0;          // braces count only in this style
        int unterminatedStringStyle = 0;
        int stringStyle = 0; // a double-quoted string (0: none)
    };
    // The Java lexer: comments 1, 3, 17, 18 in the low five bits; operators 10; open strings 12;
    // strings 6.
    static StyleProfile javaProfile();
    // The server-side script of the hypertext lexer: comments 57-59, operators 65, open strings 66,
    // strings 63.
    static StyleProfile markupProfile();

    // `indentUnit` 0 takes the text's tab width; `folds` (may be null) gives fold starts of headers.
    BraceAutoIndenter(TextModel& text, StyleProfile profile, int indentUnit, bool useTabs,
                      const FoldData* folds = nullptr);

    // Re-indents lines first to last and answers where the caret goes (`caret` is where it was).
    int autoIndentLines(int firstLine, int lastLine, int caret);

    // The indentation of a line in columns, and setting it (only when it differs).
    int lineIndentation(int line) const;
    void setLineIndentation(int line, int indentation);
    // The position after a line's indentation.
    int indentPosition(int line) const;

private:
    int styleAt(int position) const;
    // Where an escape sequence of a string's text [contentStart, end) starts when the end cuts it
    // (a backslash alone, "\u" short of four digits, an octal escape that could go on); else `end`.
    int cutEscapeStart(int contentStart, int end) const;
    // The position of the quote that ends a string from `contentStart` on its line, -1 when none.
    int closingQuote(int contentStart) const;
    // The line ending at `lineEnd` in `endStyle` ends inside a string literal.
    bool opensString(int endStyle, int lineEnd) const;
    bool isCommentStyle(int style) const;

    TextModel& text_;
    StyleProfile profile_;
    int unit_;
    bool useTabs_;
    const FoldData* folds_;
};

} // namespace talvor
