#pragma once

#include "editing/WordList.h"

namespace talvor {

class TextModel;

// Mends where the stock markup lexer ends a page's client-side script too early: it takes "</script"
// inside a "//" comment for the script's end and colours what follows as markup, while the script
// (and the page's parser, so its outline) goes on to the first end tag outside a comment, a string or
// a regular expression. From such a false end to the true one the script is coloured here, in the
// lexer's script styles, its words by the script's keyword list.
class ScriptEndRestyler {
public:
    // The stock lexer's numbers of the client-side script's styles.
    struct Styles {
        int start;
        int plain;
        int comment;
        int commentLine;
        int commentDoc;
        int number;
        int word;
        int keyword;
        int doubleString;
        int singleString;
        int symbols;
        int stringEol;
        int regex;
    };

    ScriptEndRestyler(const Styles& styles, WordList words);

    // The stock lexer numbers the client-side script's styles in one run, its word style seventh:
    // start, plain, comment, line comment, doc comment, number, word, keyword, the two strings,
    // symbols, an open string, regular expression.
    static Styles stockStylesAround(int wordStyle);

    // Restyles every script that the lexer ended inside a line comment, up to `end` (the styled part);
    // answers how many it changed (none when the lexer's styles were mended already).
    int restyle(TextModel& text, int end) const;

private:
    // Colours the script from `from` (inside a line comment) up to its true end tag or `end`; answers
    // where it stopped, `changed` whether any style differed.
    int colourScript(TextModel& text, int from, int end, bool& changed) const;

    Styles styles_;
    WordList words_;
};

} // namespace talvor
