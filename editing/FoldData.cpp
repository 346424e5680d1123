/*
 * Holds one row of fold data per line in a vector that grows when a setter reaches past its end.
 * Getters go through find, which answers null outside the rows, and then fall back to defaults;
 * setters turn negative lines away before they call grow. Within a row, entries are matched by
 * depth, which ties a block's end to its header. textChanged shifts the stored positions and then
 * adds or drops rows, so it has to be told of each text change in order for the data to keep
 * fitting the text. lastChild reads no row and works from the text's levels alone.
 */
#include "editing/FoldData.h"

#include "editing/FoldKind.h"
#include "editing/TextModel.h"

#include <algorithm>
#include <utility>

namespace talvor {

namespace {
const std::vector<FoldEnd> kNoEnds;
} // namespace

const FoldData::LineFold* FoldData::find(int line) const {
    if (line < 0 || line >= lineCount())
        return nullptr;
    return &lines_[static_cast<std::size_t>(line)];
}

// Growing may reallocate the rows, so a reference or pointer into them, including one from
// foldEnds, must not be kept across a call that can grow the store.
FoldData::LineFold& FoldData::grow(int line) {
    if (line >= lineCount())
        lines_.resize(static_cast<std::size_t>(line) + 1);
    return lines_[static_cast<std::size_t>(line)];
}

int FoldData::foldStart(int line) const {
    const LineFold* fold = find(line);
    return fold ? fold->start : -1;
}

int FoldData::setFoldStart(int line, int position) {
    if (line < 0)
        return -1;
    return std::exchange(grow(line).start, position);
}

int FoldData::foldKind(int line) const {
    const LineFold* fold = find(line);
    return fold ? fold->kind : 0;
}

int FoldData::setFoldKind(int line, int kind) {
    if (line < 0)
        return 0;
    return std::exchange(grow(line).kind, kind);
}

int FoldData::foldEnd(int line, int depth) const {
    for (const FoldEnd& end : foldEnds(line))
        if (end.depth == depth)
            return end.end;
    return -1;
}

void FoldData::setFoldEnd(int line, int position, int depth) {
    if (line < 0)
        return;
    std::vector<FoldEnd>& ends = grow(line).ends;
    for (FoldEnd& end : ends)
        if (end.depth == depth) {
            // The open flag is left alone, so moving the end of a collapsed block does not mark it
            // open.
            end.end = position;
            return;
        }
    ends.push_back(FoldEnd{depth, position, true});
}

const std::vector<FoldEnd>& FoldData::foldEnds(int line) const {
    const LineFold* fold = find(line);
    return fold ? fold->ends : kNoEnds;
}

void FoldData::replaceFoldEnds(int line, const std::vector<FoldEnd>& ends) {
    // Clearing a line that has no ends stops here, so it never adds rows.
    if (line < 0 || (ends.empty() && foldEnds(line).empty()))
        return;
    std::vector<FoldEnd>& stored = grow(line).ends;
    // Built in a copy because the old open flags are still read from the stored ends; a depth new
    // to the line keeps the flag it came with.
    std::vector<FoldEnd> next = ends;
    for (FoldEnd& end : next)
        for (const FoldEnd& old : stored)
            if (old.depth == end.depth)
                end.open = old.open;
    stored = std::move(next);
}

void FoldData::markFoldEnd(int line, int depth, bool open) {
    if (line < 0 || line >= lineCount())
        return;
    for (FoldEnd& end : lines_[static_cast<std::size_t>(line)].ends)
        if (end.depth == depth)
            end.open = open;
}

int FoldData::foldDepthAt(int line, int position) const {
    const std::vector<FoldEnd>& ends = foldEnds(line);
    // Position plays no part in this pass: a collapsed entry of depth 1 ending at 40 gives 1 even
    // for position 10.
    for (auto it = ends.rbegin(); it != ends.rend(); ++it)
        if (!it->open && it->depth < 100)
            return it->depth;
    // With open entries (depth 1, end 40) and (depth 0, end 45), position 42 skips the second and
    // gives 1, while position 50 gives 0.
    for (auto it = ends.rbegin(); it != ends.rend(); ++it)
        if (it->end >= 1 && it->end <= position && it->depth != -1)
            return it->depth;
    return -1;
}

int FoldData::lastChild(const TextModel& text, int line, int level) {
    if (level == -1)
        level = FoldLevel::number(text.foldLevel(line));
    const int last = text.lineCount() - 1;
    int child = line + 1;
    // Blank lines never stop the search, whatever their level. The step back after the loop leaves
    // the last line passed, which is the header itself when nothing below is deeper.
    while (child <= last) {
        const int childLevel = text.foldLevel(child);
        if ((childLevel & FoldLevel::kWhiteFlag) == 0 && FoldLevel::number(childLevel) <= level)
            break;
        ++child;
    }
    --child;
    const auto white = [&](int at) { return (text.foldLevel(at) & FoldLevel::kWhiteFlag) != 0; };
    if (child == last) {
        // Blank lines that end the text close no block: nothing follows them for the block to reach,
        // and a collapsed block must not hide the text's end.
        while (child > line && white(child))
            --child;
    } else if (child > line && level > FoldLevel::number(text.foldLevel(child + 1)) && white(child)) {
        // A blank line that ends the block belongs to the enclosing one, as in the stock search.
        --child;
    }
    return child;
}

void FoldData::textChanged(const TextChange& change) {
    const int delta = change.inserted ? change.length : -change.length;
    const int changeEnd = change.position + (change.inserted ? 0 : change.length);
    // Deleting 5 characters at 10 moves 12 to 10 and 20 to 15; inserting 5 at 10 moves a position
    // of exactly 10 to 15.
    auto move = [&](int& position) {
        if (position < change.position)
            return;
        if (change.inserted)
            position += delta;
        else if (position < changeEnd)
            position = change.position;
        else
            position += delta;
    };
    // A row holds positions on its own line, so the rows before the changed line stay as they are.
    const auto first = static_cast<std::size_t>(std::clamp(change.line, 0, lineCount()));
    for (auto it = lines_.begin() + static_cast<std::ptrdiff_t>(first); it != lines_.end(); ++it) {
        LineFold& fold = *it;
        if (fold.start >= 0)
            move(fold.start);
        for (FoldEnd& end : fold.ends)
            if (end.end >= 0)
                move(end.end);
    }
    // Rows past the stored ones already read as defaults, so a change below them needs no row
    // work.
    if (change.line + 1 > lineCount())
        return;
    const auto at = lines_.begin() + change.line + 1;
    if (change.linesAdded > 0)
        lines_.insert(at, static_cast<std::size_t>(change.linesAdded), LineFold{});
    else if (change.linesAdded < 0)
        lines_.erase(at, at + std::min<std::ptrdiff_t>(-change.linesAdded, lines_.end() - at));
}

bool FoldData::operator==(const FoldData& other) const {
    // Trailing default rows are not data.
    auto used = [](const std::vector<LineFold>& lines) {
        std::size_t n = lines.size();
        while (n > 0 && lines[n - 1] == LineFold{})
            --n;
        return n;
    };
    const std::size_t n = used(lines_);
    return n == used(other.lines_) &&
           std::equal(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(n), other.lines_.begin());
}

} // namespace talvor
