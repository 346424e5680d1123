#pragma once

#include "editing/WordList.h"

#include <string_view>

namespace talvor {

class TextModel;

// Puts a page's client-side script (its <script> blocks) in the styles the script's own keyword list
// gives, after the stock markup lexer: it colours the script and the server's code by one list, takes
// "this.x" as one word, and ends the script at "</script" inside a line comment, where the page's
// parser (and so the outline) goes on. See ScriptEndRestyler for the last.
class WordRestyler {
public:
    WordRestyler(int wordStyle, int keywordStyle, std::string_view words);

    // Restyles the words of the script's word and keyword styles that touch [start, end), and the
    // scripts ended early up to `end`; answers how many words it changed.
    int restyle(TextModel& text, int start, int end) const;

private:
    int wordStyle_;
    int keywordStyle_;
    WordList words_;
};

} // namespace talvor
