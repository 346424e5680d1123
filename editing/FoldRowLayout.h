#pragma once

#include "editing/FoldCaretRules.h"

#include <functional>
#include <string_view>
#include <vector>

namespace talvor {

class TextModel;

// The part of a collapsed header's row after the header's own text: the placeholder box standing at
// the fold start, then the block's tail, each run of one style right after the other. Pixels are x
// on the row, in whatever origin the box's left is given in.
class FoldRowLayout {
public:
    // The width of `text` drawn in `style`.
    using Measure = std::function<int(int style, std::string_view text)>;

    struct Run {
        int start = 0; // positions [start, end) of the tail, all in one style
        int end = 0;
        int style = 0;
        int left = 0;
        int right = 0;
    };

    // `tabWidth` is a tab stop's width in pixels, counted from `origin` (the text's left edge).
    FoldRowLayout(const TextModel& text, const FoldCaretRules::Block& block, int boxLeft, int boxWidth,
                  const Measure& measure, int tabWidth, int origin);

    int boxLeft() const { return boxLeft_; }
    int boxRight() const { return boxRight_; }
    const std::vector<Run>& runs() const { return runs_; }
    // Where the row's drawing ends: after the tail, else after the box.
    int right() const { return edges_.empty() ? boxRight_ : edges_.back().second; }

    // The x of a caret at `position`: the fold start at the box's left, a tail position at the left
    // edge of its character (the tail's end after the last one); -1 for any other position.
    int caretX(int position) const;
    // The position a click at x (at or right of the box's left) puts the caret at: the left half of
    // the box the fold start, its right half the tail's start (`after` when the block has no tail),
    // over the tail the nearest character boundary, beyond it the tail's end.
    int positionAt(int x, int after) const;

private:
    int foldStart_ = -1;
    int boxLeft_ = 0;
    int boxRight_ = 0;
    std::vector<Run> runs_;
    // Each caret position of the tail with its x, in order.
    std::vector<std::pair<int, int>> edges_;
};

} // namespace talvor
