#include "editors/search/ReplacementEdit.h"

#include "editing/TextModel.h"

#include <algorithm>

namespace talvor {

void ReplacementEdit::addMatch(std::string_view oldText, const MatchSpan& match) {
    ++count_;
    // Rewriting the same text would still be an edit: it would open the collapsed blocks it spans.
    if (oldText.substr(match.start, match.length()) == replacement_)
        return;
    const auto at = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(match.start) + growth_);
    lastReplacement_ = {at, at + replacement_.size()};
    if (!matches_.empty())
        text_.append(oldText.substr(matches_.back().end, match.start - matches_.back().end));
    text_.append(replacement_);
    matchedThrough_.push_back((matchedThrough_.empty() ? 0 : matchedThrough_.back()) + match.length());
    matches_.push_back(match);
    growth_ += static_cast<std::ptrdiff_t>(replacement_.size()) - static_cast<std::ptrdiff_t>(match.length());
}

std::size_t ReplacementEdit::newOffset(std::size_t index) const {
    const std::size_t matchedBefore = index == 0 ? 0 : matchedThrough_[index - 1];
    return matches_[index].start - matches_.front().start + index * replacement_.size() - matchedBefore;
}

void ReplacementEdit::apply(TextModel& model, const std::vector<int>& keptLineStarts,
                            const std::vector<std::pair<int, int>>& keptSpans,
                            const std::function<void(int from, int to)>& beforePieces) const {
    if (matches_.empty())
        return;
    // A run neither takes a kept line out nor runs on past its end: its text stays on its line, and
    // undo puts no line back in front of it either.
    std::vector<int> bounds;
    for (const int start : keptLineStarts) {
        bounds.push_back(start);
        const int line = model.lineFromPosition(start);
        if (line + 1 < model.lineCount())
            bounds.push_back(model.lineStart(line + 1));
    }
    std::sort(bounds.begin(), bounds.end());
    // Runs of matches [first, last]: a new run begins where such a line starts between two matches.
    // A new run also begins where a kept span lies wholly between two matches.
    std::vector<std::pair<std::size_t, std::size_t>> runs{{0, 0}};
    auto kept = bounds.begin();
    auto span = keptSpans.begin();
    for (std::size_t i = 1; i < matches_.size(); ++i) {
        const std::size_t previousEnd = matches_[i - 1].end;
        while (kept != bounds.end() && static_cast<std::size_t>(*kept) <= previousEnd)
            ++kept;
        while (span != keptSpans.end() && static_cast<std::size_t>(span->first) < previousEnd)
            ++span;
        const bool spanBetween =
            span != keptSpans.end() && static_cast<std::size_t>(span->second) <= matches_[i].start;
        if ((kept != bounds.end() && static_cast<std::size_t>(*kept) <= matches_[i].start) || spanBetween)
            runs.emplace_back(i, i);
        else
            runs.back().second = i;
    }
    if (beforePieces)
        for (const auto& [first, last] : runs)
            beforePieces(static_cast<int>(matches_[first].start), static_cast<int>(matches_[last].end));
    model.beginUndoGroup();
    // From the last run back: the runs before keep their positions. The new text goes in behind the
    // old before the old goes: text inserted at the start of a marked line would push its marks down
    // to the inserted text's last line.
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        const int from = static_cast<int>(matches_[run->first].start);
        const int to = static_cast<int>(matches_[run->second].end);
        const std::size_t textFrom = newOffset(run->first);
        const std::size_t textTo = newOffset(run->second) + replacement_.size();
        if (textTo > textFrom)
            model.insertText(to, std::string_view(text_).substr(textFrom, textTo - textFrom));
        if (to > from)
            model.deleteRange(from, to - from);
    }
    model.endUndoGroup();
}

} // namespace talvor
