#include "editing/WordRestyler.h"

#include "editing/TextModel.h"

#include <algorithm>
#include <string>

namespace talvor {

WordRestyler::WordRestyler(int wordStyle, int keywordStyle, std::string_view words)
    : wordStyle_(wordStyle), keywordStyle_(keywordStyle), words_(words) {}

int WordRestyler::restyle(TextModel& text, int start, int end) const {
    start = std::clamp(start, 0, text.length());
    end = std::clamp(end, start, text.length());
    // Whole runs: a range may begin or end inside a word.
    while (start > 0 && text.styleAt(start - 1) == wordStyle_)
        --start;
    while (end < text.length() && text.styleAt(end) == wordStyle_)
        ++end;
    int changed = 0;
    for (int p = start; p < end;) {
        if (text.styleAt(p) != wordStyle_) {
            ++p;
            continue;
        }
        int runEnd = p;
        while (runEnd < end && text.styleAt(runEnd) == wordStyle_)
            ++runEnd;
        if (words_.contains(text.characters().substr(static_cast<std::size_t>(p),
                                                     static_cast<std::size_t>(runEnd - p)))) {
            text.setStyles(
                p, std::string(static_cast<std::size_t>(runEnd - p), static_cast<char>(keywordStyle_)));
            ++changed;
        }
        p = runEnd;
    }
    return changed;
}

} // namespace talvor
