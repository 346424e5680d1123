#pragma once

#include "editors/search/TextMatcher.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Replace All's change to one text: the span from the first match's start to the last match's end
// rewritten at once, with every match in it replaced. One edit whatever the number of matches, so
// that the text moves its contents once, not once per match.
namespace talvor {

class TextModel;

class ReplacementEdit {
public:
    explicit ReplacementEdit(std::string replacement) : replacement_(std::move(replacement)) {}

    // The next match of `oldText`, after the ones added before. A match that holds the replacement
    // already counts but is no part of the edit: it changes nothing.
    void addMatch(std::string_view oldText, const MatchSpan& match);

    bool empty() const { return count_ == 0; }
    int count() const { return count_; }
    // The span [start, end) of the old text that changes, and what it becomes.
    int start() const { return matches_.empty() ? 0 : static_cast<int>(matches_.front().start); }
    int end() const { return matches_.empty() ? 0 : static_cast<int>(matches_.back().end); }
    const std::string& text() const { return text_; }
    // Whether a match changes the text.
    bool changes() const { return !matches_.empty(); }
    // The last replacement that changes the text, in the new text.
    MatchSpan lastReplacement() const { return lastReplacement_; }

    // The edit as one undo step. `keptLineStarts` (ascending) are the starts of lines that carry
    // marks of their own (bookmarks): the text is rewritten in pieces that take none of those lines
    // out (unless a match spans its start), so that each stays, with its marks, where its text goes.
    // `keptSpans` (ascending) are text a piece leaves alone unless a match reaches into it (the
    // hidden text of collapsed blocks, which stay collapsed).
    // `beforePieces` (may be empty) hears every piece [from, to) of the old text before any is
    // rewritten.
    void apply(TextModel& model, const std::vector<int>& keptLineStarts = {},
               const std::vector<std::pair<int, int>>& keptSpans = {},
               const std::function<void(int from, int to)>& beforePieces = {}) const;

private:
    // Where match `index`'s replacement starts in `text_`.
    std::size_t newOffset(std::size_t index) const;

    std::string replacement_;
    std::string text_;
    int count_ = 0;
    // The bytes the changed matches added so far (fewer than none when they removed some).
    std::ptrdiff_t growth_ = 0;
    MatchSpan lastReplacement_;
    // The matches that change the text.
    std::vector<MatchSpan> matches_;
    // The bytes matched up to and including each match.
    std::vector<std::size_t> matchedThrough_;
};

} // namespace talvor
