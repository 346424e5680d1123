#pragma once

#include "editing/FoldData.h"
#include "editing/TextModel.h"

#include <vector>

namespace talvor {

// The automatic indentation of Java text and of the script inside markup: a range of lines takes
// its indentation from the braces of the styled text, a line after a block comment lines up inside
// it (with a "*" on a new empty line), and a line break inside an unterminated string continues it.
// Works on any text model whose styles are current; the caller styles before it asks.
class BraceAutoIndenter {
public:
    // Which styles mean what for one lexer family.
    struct StyleProfile {
        int styleMask = 0xFF;           // the bits of a style that are compared
        std::vector<int> commentStyles; // a line ending in one of these continues a comment
        int operatorStyle = 0;          // braces count only in this style
        int unterminatedStringStyle = 0;
    };
    // The Java lexer: comments 1, 3, 17, 18 in the low five bits; operators 10; open strings 12.
    static StyleProfile javaProfile();
    // The server-side script of the hypertext lexer: comments 57-59, operators 65, open strings 66.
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
    bool isCommentStyle(int style) const;

    TextModel& text_;
    StyleProfile profile_;
    int unit_;
    bool useTabs_;
    const FoldData* folds_;
};

} // namespace talvor
