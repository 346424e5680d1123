#pragma once

#include "editors/search/TextMatcher.h"

#include <string>
#include <string_view>
#include <vector>

// Replace All's change to one text: the span from the first match's start to the last match's end
// rewritten at once, with every match in it replaced. One edit whatever the number of matches, so
// that the text moves its contents once, not once per match.
namespace talvor {

class TextModel;

class ReplacementEdit {
public:
    explicit ReplacementEdit(std::string replacement) : replacement_(std::move(replacement)) {}

    // The next match of `oldText`, after the ones added before.
    void addMatch(std::string_view oldText, const MatchSpan& match);

    bool empty() const { return matches_.empty(); }
    int count() const { return static_cast<int>(matches_.size()); }
    // The span [start, end) of the old text and what it becomes.
    int start() const { return matches_.empty() ? 0 : static_cast<int>(matches_.front().start); }
    int end() const { return matches_.empty() ? 0 : static_cast<int>(matches_.back().end); }
    const std::string& text() const { return text_; }
    // The last replacement in the new text.
    MatchSpan lastReplacement() const;

    // The edit as one undo step. `keptLineStarts` (ascending) are the starts of lines that carry
    // marks of their own (bookmarks): the text is rewritten in pieces that take none of those lines
    // out (unless a match spans its start), so that each stays, with its marks, where its text goes.
    void apply(TextModel& model, const std::vector<int>& keptLineStarts = {}) const;

private:
    // Where match `index`'s replacement starts in `text_`.
    std::size_t newOffset(std::size_t index) const;

    std::string replacement_;
    std::string text_;
    std::vector<MatchSpan> matches_;
    // The bytes matched up to and including each match.
    std::vector<std::size_t> matchedThrough_;
};

} // namespace talvor
