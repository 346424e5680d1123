/*
 * Lays out the box and the tail once, in the constructor, and records the x of each caret position
 * as an edge. caretX and positionAt then only search those edges, so drawing, caret and clicks
 * agree. An empty edge list means the block has no tail.
 */
#include "editing/FoldRowLayout.h"

#include "editing/TextModel.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace talvor {

namespace {
bool continuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
} // namespace

FoldRowLayout::FoldRowLayout(const TextModel& text, const FoldCaretRules::Block& block, int boxLeft,
                             int boxWidth, const Measure& measure, int tabWidth, int origin)
    : foldStart_(block.foldStart), boxLeft_(boxLeft), boxRight_(boxLeft + std::max(0, boxWidth)) {
    if (block.tailStart < 0)
        return;
    int x = boxRight_;
    // This edge exists even for an empty tail, which still has one caret position.
    edges_.emplace_back(block.tailStart, x);
    for (int p = block.tailStart; p < block.tailEnd;) {
        const int style = text.styleAt(p);
        if (text.charAt(p) == '\t') {
            // A tab reaches the next tab stop, as the header's own tabs do.
            const int width = tabWidth > 0 ? tabWidth - (x - origin) % tabWidth : 0;
            runs_.push_back(Run{p, p + 1, style, x, x + width});
            x += width;
            edges_.emplace_back(++p, x);
            continue;
        }
        // A run of one style is measured from its start, so that its characters stand where the
        // run drawn whole puts them.
        Run run{p, p, style, x, x};
        // The first pass always succeeds, because p has just met the same conditions, so the outer
        // loop moves on.
        while (run.end < block.tailEnd && text.styleAt(run.end) == style && text.charAt(run.end) != '\t') {
            int next = run.end + 1;
            // Steps over a whole UTF-8 character, so no edge falls inside one.
            while (next < block.tailEnd && continuationByte(text.charAt(next)))
                ++next;
            run.end = next;
            run.right = run.left + std::max(0, measure(style, text.textRange(run.start, run.end)));
            edges_.emplace_back(run.end, run.right);
        }
        runs_.push_back(run);
        x = run.right;
        p = run.end;
    }
}

int FoldRowLayout::caretX(int position) const {
    if (position == foldStart_)
        return boxLeft_;
    for (const auto& [at, x] : edges_)
        if (at == position)
            return x;
    return -1;
}

int FoldRowLayout::positionAt(int x, int after) const {
    if (x < boxLeft_ + (boxRight_ - boxLeft_) / 2)
        return foldStart_;
    if (edges_.empty())
        return after;
    if (x <= boxRight_)
        return edges_.front().first;
    // On a tie min_element keeps the earlier edge: between edges at 140 and 148, x 144 gives the
    // first and 145 the second.
    const auto nearest = std::min_element(edges_.begin(), edges_.end(), [x](const auto& a, const auto& b) {
        return std::abs(a.second - x) < std::abs(b.second - x);
    });
    return nearest->first;
}

} // namespace talvor
