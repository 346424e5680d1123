#pragma once

#include "editing/WordList.h"

#include <string_view>

namespace talvor {

class TextModel;

// Gives keyword style to words a stock lexer leaves as plain words. The markup lexer colours the
// script of a page (its client-side <script> blocks) and the server-side code with one keyword
// list; when the two are different languages, the words of the client-side one that the list lacks
// are put right here, in the client-side styles only.
class WordRestyler {
public:
    WordRestyler(int wordStyle, int keywordStyle, std::string_view words);

    // Restyles the runs of the word style that touch [start, end) and spell a listed word; answers
    // how many it changed.
    int restyle(TextModel& text, int start, int end) const;

private:
    int wordStyle_;
    int keywordStyle_;
    WordList words_;
};

} // namespace talvor
