#pragma once

#include "editing/WordList.h"

#include <string_view>

namespace talvor {

class TextModel;

// Puts the keyword style of a page's client-side script (its <script> blocks) right after the stock
// markup lexer: that lexer colours the script and the server-side code with one keyword list, and
// takes a word with its dots ("this.value") as one word that no list holds. Here the script's own
// list decides, as in a .js file: each dotted part of a plain word that the list holds becomes a
// keyword, and a keyword that the list lacks (a word of the server's language) a plain word again.
class WordRestyler {
public:
    WordRestyler(int wordStyle, int keywordStyle, std::string_view words);

    // Restyles the runs of the two styles that touch [start, end); answers how many words it changed.
    int restyle(TextModel& text, int start, int end) const;

private:
    int restyleRun(TextModel& text, int start, int end) const;

    int wordStyle_;
    int keywordStyle_;
    WordList words_;
};

} // namespace talvor
