/*
 * Gives the keywords and plain words of a script their two styles after the lexer has run.
 * restyle() first has ScriptEndRestyler go over the text up to the range's end, then widens the
 * range to whole words and hands each unbroken run of the two styles to restyleRun(), which looks
 * up its dotted parts one by one. The word pass steps over text in other styles.
 */
#include "editing/WordRestyler.h"

#include "editing/ScriptEndRestyler.h"
#include "editing/TextModel.h"

#include <algorithm>
#include <string>

namespace talvor {

namespace {

// Styles a run of the two styles: each dotted part as the list says, the dots as plain words.
int restyleRun(TextModel& text, int start, int end, const WordList& words, int wordStyle, int keywordStyle) {
    const std::string run(
        text.characters().substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
    int changed = 0;
    // In "this.x" starting at 10, the parts are 10 to 13 and 15, with the dot at 14. A dot at the
    // end of the run leaves an empty last part, which is skipped.
    for (std::size_t from = 0; from <= run.size();) {
        std::size_t to = run.find('.', from);
        if (to == std::string::npos)
            to = run.size();
        const int partStart = start + static_cast<int>(from);
        const int length = static_cast<int>(to - from);
        if (length > 0) {
            const int wanted =
                words.contains(std::string_view(run).substr(from, to - from)) ? keywordStyle : wordStyle;
            bool differs = false;
            for (int p = partStart; p < partStart + length && !differs; ++p)
                differs = text.styleAt(p) != wanted;
            // A part that already has its style is neither written nor counted.
            if (differs) {
                text.setStyles(partStart,
                               std::string(static_cast<std::size_t>(length), static_cast<char>(wanted)));
                ++changed;
            }
        }
        // The count is of words, so a corrected dot does not add to it.
        if (to < run.size() && text.styleAt(start + static_cast<int>(to)) != wordStyle)
            text.setStyles(start + static_cast<int>(to), std::string(1, static_cast<char>(wordStyle)));
        from = to + 1;
    }
    return changed;
}

} // namespace

WordRestyler::WordRestyler(int wordStyle, int keywordStyle, std::string_view words)
    : wordStyle_(wordStyle), keywordStyle_(keywordStyle), words_(words) {}

int WordRestyler::restyle(TextModel& text, int start, int end) const {
    start = std::clamp(start, 0, text.length());
    // Clamped from start, so a reversed range becomes empty instead of negative.
    end = std::clamp(end, start, text.length());
    // First the scripts the lexer ended too early, then the words.
    ScriptEndRestyler(ScriptEndRestyler::stockStylesAround(wordStyle_), words_).restyle(text, end);
    const auto ours = [this, &text](int position) {
        const int style = text.styleAt(position);
        return style == wordStyle_ || style == keywordStyle_;
    };
    // Whole words: a range may begin or end inside one.
    while (start > 0 && ours(start - 1))
        --start;
    while (end < text.length() && ours(end))
        ++end;
    int changed = 0;
    for (int p = start; p < end;) {
        if (!ours(p)) {
            ++p;
            continue;
        }
        int runEnd = p;
        while (runEnd < end && ours(runEnd))
            ++runEnd;
        changed += restyleRun(text, p, runEnd, words_, wordStyle_, keywordStyle_);
        p = runEnd;
    }
    return changed;
}

} // namespace talvor
